/*
 * Moves items by steering forces: each is drawn to its target and pushed away from neighbours that
 * are too close. The field gathers the items once the tree is ready and gives each the full list.
 * Every frame it chooses a tint step or a new target per item, calls Step, and finally sorts by
 * render scale. Depth is the third coordinate of Position, and Step turns it into that scale,
 * which affects both the draw order and the radius used for separation.
 */
#include "game/framework/FloatingItems.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/framework/NamedChildren.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/TextureAsset.h"
#include "runtime/ui/ImageLeafWidget.h"
#include "runtime/ui/PanelSlot.h"

namespace {
// Shortens a vector but keeps its direction: (3, 4, 0) has length 5, so a limit of 2.5 gives (1.5,
// 2, 0). A limit under the minimum gives zero, which is how a MaxSeekForce of 0 ends all seeking.
Vector3 Limited(const Vector3& v, float limit) {
  if (limit < TunedPanelWidget::kMinimumForce) return Vector3::Zero();
  const float length = v.Length();
  return length > limit ? v * (limit / length) : v;
}

bool Near(const LinearColour& a, const LinearColour& b, float tolerance) {
  return std::fabs(a.R - b.R) <= tolerance && std::fabs(a.G - b.G) <= tolerance && std::fabs(a.B - b.B) <= tolerance &&
         std::fabs(a.A - b.A) <= tolerance;
}
}  // namespace

// The wanted velocity, MaxSeekForce long and aimed at the point, minus the present one. With a
// force of 10, a point straight along x and a velocity of 4 along x, the result is 6 along x. On
// the point itself there is no direction, so the force only brakes.
Vector3 TunedPanelWidget::SeekForceToward(const Vector3& point) const {
  const Vector3 toward = point - Position;
  const float length = toward.Length();
  if (length <= 0.0f) return -Velocity;
  return toward * (MaxSeekForce / length) - Velocity;
}

// Half the longer side, scaled: 100 by 60 at scale 0.5 gives 25. Items drawn smaller therefore
// keep less distance.
float TunedPanelWidget::GetRadius() const {
  const WidgetVector2 size = GetDesiredSize();
  return std::max(size.X, size.Y) * 0.5f * GetRenderScale().X;
}

// The push grows evenly from 0 at the edge of the combined radius r to MaxSeparationForce at
// distance 0; with r 40 and distance 10 it is three quarters of it. The average over the pushing
// neighbours is returned, so a crowd does not add up to a larger force.
Vector3 TunedPanelWidget::ComputeSeparation() {
  SeparationActive = false;
  Vector3 result;
  float weights = 0.0f;
  for (const WeakObjectPtr<TunedPanelWidget>& weak : Neighbours) {
    const TunedPanelWidget* other = weak.Get();
    // The list given out by the field contains the item itself, which must not push itself.
    if (!other || other == this) continue;
    SeparationActive = true;
    const Vector3 d = Position - other->Position;
    const float r = (other->GetRadius() + GetRadius()) * kRadiusFactor;
    const float distance = d.Length();
    // Also keeps a radius of 0 away from the division by r.
    if (r <= 0.0f || distance >= r) continue;
    // Two items on one point part along the fixed direction instead of dividing by 0.
    const Vector3 unit = distance < 1.0e-6f ? kFallbackDirection : d * (1.0f / distance);
    weights += 1.0f;
    result += unit * (MaxSeparationForce * (r - distance) / r);
  }
  SeparationActive = false;
  return weights > 0.0f ? result * (1.0f / weights) : result;
}

// Only the depth is random; across the screen the target is the anchor's position times
// PositionScale. Without an anchor the old target stays.
void TunedPanelWidget::RandomiseTarget() {
  const GameWidgetBase* anchor = AnchorSource.Get();
  if (!anchor) return;
  const float r = PlatformRandFraction();
  Target = {PositionScale * anchor->ScreenPosition.X, PositionScale * anchor->ScreenPosition.Y,
            DepthScale * (r * kDepthRandomScale + kDepthBase)};
}

// Covers a fraction of the remaining difference per call: from 0 towards 1 with fraction 0.5 it
// gives 0.5, then 0.75. Such steps would never quite arrive, so a result within the tolerance
// snaps to the colour, and later calls return early.
void TunedPanelWidget::TintToward(const LinearColour& colour, float fraction) {
  ImageLeafWidget* image = ItemImage.Get();
  if (!image || Near(image->Tint, colour, kTintTolerance)) return;
  const LinearColour& c = image->Tint;
  LinearColour next{c.R + (colour.R - c.R) * fraction, c.G + (colour.G - c.G) * fraction,
                    c.B + (colour.B - c.B) * fraction, c.A + (colour.A - c.A) * fraction};
  if (Near(next, colour, kTintTolerance)) next = colour;
  image->SetTint(next);
}

// The forces of the last step are damped before the new ones are added, so they fade instead of
// stopping at once. Limits apply after each sum, and Position changes only after the velocity has
// been limited and damped.
void TunedPanelWidget::Step(float dt) {
  SeekForce *= Damping;
  SeparationForce *= Damping * kSeparationDecay;
  SeekForce = Limited(SeekForce + SeekForceToward(Target), MaxSeekForce);
  SeparationForce = Limited(SeparationForce + ComputeSeparation(), MaxSeparationForce);
  LastAcceleration = SeekForce + SeparationForce;
  Velocity += LastAcceleration;
  if (StopAtTarget && Vector3::Distance(Position, Target) < kStopDistance) {
    // A seek limit of 0 is also the mark for being at rest, so the branch below takes over in this
    // same step.
    MaxSeekForce = 0.0f;
    Velocity = Vector3::Zero();
  }
  Velocity = Limited(Velocity, 2.0f * MaxSeekForce) * Damping;
  SwayTime += dt;
  if (MaxSeekForce <= 0.0f) {
    // At rest: toward home with the idle sway; without an anchor the item stays where it is.
    if (const GameWidgetBase* anchor = AnchorSource.Get()) {
      const float homeX = anchor->ScreenPosition.X + std::sin(SwayTime * kSwayRate) * kSwayX;
      const float homeY = anchor->ScreenPosition.Y + std::cos(SwayTime * kSwayRate) * kSwayY;
      // Moves by the share dt of the remaining gap: 100 away with dt 0.02 moves 2, slowing down as
      // it nears home.
      Position.x += (homeX - Position.x) * dt;
      Position.y += (homeY - Position.y) * dt;
    }
    Position.z += (Target.z - Position.z) * dt;
  } else {
    Position += Velocity * dt;
  }
  // Undoes the scaling used for the target; a scale of 0 counts as 1 to avoid dividing by it.
  // Depth 50 with a DepthScale of 100 gives a render scale of 0.5, while a DepthScale of 0 gives
  // scale 0.
  const float scale = PositionScale != 0.0f ? PositionScale : 1.0f;
  SetVector2B({Position.x / scale * kScreenFactor, Position.y / scale * kScreenFactor});
  const float depth = DepthScale != 0.0f ? Position.z / DepthScale : 0.0f;
  SetRenderScale({depth, depth});
}

void FloatingItemField::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  ForEachDescendant([this](Widget* visited) {
    auto* item = CastObject<TunedPanelWidget>(visited);
    if (!item) return;
    item->ItemSlot = CastObject<FreePlacementSlot>(item->GetSlot());
    item->ItemImage = CastObject<ImageLeafWidget>(item->FindChildByName(NameValue(FloatingItemBase::kImageName)));
    Items.Add(item);
  });
  // A second pass is needed because the list is complete only after the whole tree was visited;
  // each item receives its own copy of the references or the list as assigned here.
  for (const WeakObjectPtr<TunedPanelWidget>& item : Items)
    if (item.Get()) item->Neighbours = Items;
  // The fourth item starts as the current one (the first when there are fewer).
  if (Items.Num() > 0) CurrentItem = Items[std::min(3, Items.Num() - 1)].Get();
}

// The current item is highlighted and gets no new target here. Another item that has reached its
// target spends this frame choosing the next one and is not tinted. Sorting waits until all items
// have stepped, because Step sets the scales it compares.
void FloatingItemField::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  GameWidgetBase::Tick(geometry, deltaSeconds);
  for (const WeakObjectPtr<TunedPanelWidget>& weak : Items) {
    TunedPanelWidget* item = weak.Get();
    if (!item) continue;
    if (item == CurrentItem.Get()) {
      item->TintToward(kHighlightColour, deltaSeconds);
    } else if (Vector3::Distance(item->Position, item->Target) < TunedPanelWidget::kStopDistance) {
      item->RandomiseTarget();
    } else {
      item->TintToward(kNormalColour, deltaSeconds);
    }
    item->Step(deltaSeconds);
  }
  SortDrawOrder();
}

// Larger items get the higher order and so lie in front. The stable sort keeps items of equal
// scale in list order, so they do not swap places between frames.
void FloatingItemField::SortDrawOrder() {
  std::vector<TunedPanelWidget*> sorted;
  for (const WeakObjectPtr<TunedPanelWidget>& weak : Items)
    if (TunedPanelWidget* item = weak.Get()) sorted.push_back(item);
  std::stable_sort(sorted.begin(), sorted.end(), [](const TunedPanelWidget* a, const TunedPanelWidget* b) {
    return a->GetRenderScale().X < b->GetRenderScale().X;
  });
  for (size_t i = 0; i < sorted.size(); ++i)
    if (FreePlacementSlot* slot = sorted[i]->ItemSlot.Get()) slot->SetZOrder(static_cast<int32_t>(i));
}

// The lowest score wins: distance plus a penalty for leaving the direction. For a direction of
// length 1 the penalty factor is 0 straight ahead, 1 sideways and 4 behind. The current item is
// returned when no other scores below the ceiling, and null only when there is no current item.
TunedPanelWidget* FloatingItemField::FindItemInDirection(WidgetVector2 direction) const {
  TunedPanelWidget* current = CurrentItem.Get();
  if (!current) return nullptr;
  TunedPanelWidget* best = current;
  float bestScore = kScoreCeiling;
  const WidgetVector2 from = current->GetRenderTranslation();
  for (const WeakObjectPtr<TunedPanelWidget>& weak : Items) {
    TunedPanelWidget* candidate = weak.Get();
    if (!candidate || candidate == current) continue;
    const WidgetVector2 to = candidate->GetRenderTranslation();
    const float dx = to.X - from.X, dy = to.Y - from.Y;
    const float squared = dx * dx + dy * dy;
    const float length = std::sqrt(squared);
    // Items almost on one point have no usable direction; they count as sideways, which also
    // avoids dividing by 0.
    const float dot = squared < kMinimumDistanceSquared ? 0.0f : (direction.X * dx + direction.Y * dy) / length;
    const float score = (1.0f - dot) * (1.0f - dot) * kDirectionWeight + length;
    if (score < bestScore) {
      bestScore = score;
      best = candidate;
    }
  }
  return best;
}

// Item and lock state are stored even when nothing can be drawn; an item that is not a texture
// leaves the old picture. White is set for an unlocked item to clear an earlier locked tint.
void FloatingItemBase::OnShowItem(ObjectBase* item, bool locked, int32_t) {
  ShownItem = item;
  ShownLocked = locked;
  ImageLeafWidget* image = CachedNamedChild(this, ItemImage, kImageName);
  auto* texture = CastObject<TextureAsset>(item);
  if (!image || !texture) return;
  image->SetTexture(texture);
  image->SetTint(locked ? kLockedTint : LinearColour{1.0f, 1.0f, 1.0f, 1.0f});
}

GW_DESCRIBE_CLASS(FloatingItemBase, d) {
  d.Member("ShownItem", &FloatingItemBase::ShownItem).Member("ShownLocked", &FloatingItemBase::ShownLocked);
  d.Event(FloatingItemBase::ShowItemEvent, &FloatingItemBase::OnShowItem);
}
GW_DESCRIBE_CLASS(TunedPanelBase, d) { (void)d; }
GW_DESCRIBE_CLASS(TunedPanelWidget, d) {
  d.Member("Caption", &TunedPanelWidget::Caption)
      .Member("Damping", &TunedPanelWidget::Damping)
      .Member("MaxSeekForce", &TunedPanelWidget::MaxSeekForce)
      .Member("MaxSeparationForce", &TunedPanelWidget::MaxSeparationForce)
      .Member("StopAtTarget", &TunedPanelWidget::StopAtTarget)
      .Member("DepthScale", &TunedPanelWidget::DepthScale)
      .Member("PositionScale", &TunedPanelWidget::PositionScale);
}
GW_DESCRIBE_CLASS(FloatingItemField, d) { (void)d; }
