/*
 * Turns the centres of two nodes into the position, length and angle of a bar, and separately
 * eases a material scalar toward a target. Placement happens only when UpdatePlacement is called,
 * so it has to be called again after a node moves; the glide advances by itself in Tick.
 */
#include "game/screens/WidgetVariantK.h"

#include <algorithm>
#include <cmath>

#include "game/framework/NamedChildren.h"

#include "game/screens/UnlockNode.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/Panel.h"
#include "runtime/ui/PanelSlot.h"

void WidgetVariantK::UpdatePlacement() {
  UnlockNode* parent = ParentEnd.Get();
  UnlockNode* child = ChildEnd.Get();
  if (!parent || !child) return;
  auto* slot = CastObject<FreePlacementSlot>(GetSlot());
  if (!slot) return;
  // The ends are measured from the panel's origin, the space the slot's position is in: the
  // connector's own origin moves with every placement, so measuring from it would drift.
  const Widget* panel = slot->GetPanel();
  const WidgetVector2 origin = panel ? panel->GetCachedGeometry().Position : GetCachedGeometry().Position;
  // Absolute offsets are divided by the scale to get slot units, so 300 at scale 1.5 becomes 200;
  // a zero scale counts as 1 to avoid dividing by it.
  const float scale = GetFloatA() != 0.0f ? GetFloatA() : 1.0f;
  auto local = [&](WidgetVector2 absolute) {
    return WidgetVector2{(absolute.X - origin.X) / scale, (absolute.Y - origin.Y) / scale};
  };
  const WidgetVector2 from = local(parent->GetAbsoluteCentre());
  const WidgetVector2 to = local(child->GetAbsoluteCentre());
  const float dx = to.X - from.X, dy = to.Y - from.Y;
  const float length = std::sqrt(dx * dx + dy * dy);
  float angle = 0.0f;
  // An offset of (30, 40) gives length 50 and an angle of about 53.13 degrees. Ends that coincide
  // keep angle 0, which avoids dividing by a zero length.
  if (dx * dx + dy * dy > kEpsilon) angle = std::atan2(dy / length, dx / length) * (180.0f / 3.14159265f);
  // Pivot and alignment share the left middle, so the bar turns about the parent's centre and its
  // far end lands on the child's.
  SetRenderPivot({0.0f, 0.5f});
  slot->SetAlignment({0.0f, 0.5f});
  slot->SetPosition(from);
  slot->SetSize({length, kThickness});
  SetRenderAngle(angle);
}

void WidgetVariantK::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  GameWidgetBase::Tick(geometry, deltaSeconds);
  if (std::fabs(GlideTarget - GlideValue) <= kGlideEpsilon) return;
  ImageWidget* image = CachedNamedChild(this, Image, kImageChildName);
  // The image's own material instance, made on first use, so every connector glides apart.
  MutableMaterial* material = image ? image->GetMutableMaterial() : nullptr;
  // GlideValue has not moved yet, so without a material the glide waits and tries again next
  // frame.
  if (!material) return;
  const float step = deltaSeconds * GlideRate;
  if (GlideTarget > GlideValue) {
    // At the default rate of 0.6 a frame of 0.1 s adds 0.06, and the clamp stops 0.97 at a target
    // of 1 instead of 1.03.
    GlideValue = std::clamp(GlideValue + step, 0.0f, GlideTarget);
    material->SetNamedScalar(NameValue(kRiseParameterName), GlideValue);
  } else {
    GlideValue = std::min(std::max(GlideValue - step, GlideTarget), 1.0f);
    material->SetNamedScalar(NameValue(kFallParameterName), GlideValue);
  }
}

GW_DESCRIBE_CLASS(WidgetVariantK, d) {
  d.Member("ParentEnd", &WidgetVariantK::ParentEnd)
      .Member("ChildEnd", &WidgetVariantK::ChildEnd)
      .Member("Lit", &WidgetVariantK::Lit)
      .Member("GlideRate", &WidgetVariantK::GlideRate)
      .Member("GlideValue", &WidgetVariantK::GlideValue)
      .Member("GlideTarget", &WidgetVariantK::GlideTarget);
  d.Function("UpdatePlacement", &WidgetVariantK::UpdatePlacement);
}
