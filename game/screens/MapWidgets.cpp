/*
 * Shows a map through shared material scalars and moves marker widgets over it. On each tick
 * MapPanelWidget finishes a pending setup, advances a running fade and publishes the player's
 * position and zoom. MapMarkerWidget takes the map size once from the player's
 * TuningDisplayWidget, then on each tick turns its target's world position into an offset on the
 * map, from which Place sets or hides it. Both follow the character of the local player and keep
 * their last position values while there is none.
 */
#include "game/screens/MapWidgets.h"
#include "game/framework/NamedChildren.h"

#include <algorithm>
#include <cmath>

#include "game/central/CentralAccess.h"
#include "game/screens/TuningDisplayWidget.h"
#include "game/screens/TuningSubComponent.h"
#include "runtime/math/MathConstants.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/render/SharedMaterialParameters.h"
#include "runtime/render/TextureAsset.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/Panel.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/World.h"

namespace {

// The player's character when the world's first control is the local one and it controls a
// game character; null otherwise.
Pawn* TrackedCharacter(Widget* widget, LocalPlayerControl*& control) {
  // Written before the character test, so a caller that gets null back can still reach the display
  // through the control, as the marker's setup and removal do.
  control = GetLocalPlayerControl(widget);
  Pawn* character = GetLocalControlPawn(control);
  return IsGameCharacterObject(character) ? character : nullptr;
}

TuningDisplayWidget* DisplayOf(LocalPlayerControl* control) {
  TuningSubComponent* tuning = GetControlTuningComponent(control);
  return tuning ? CastObject<TuningDisplayWidget>(tuning->TuningObject.Get()) : nullptr;
}

}  // namespace

ImageWidget* MapPanelWidget::GetImage() {
  CachedNamedChild(this, Image, kImageName);
  return Image.Get();
}

Panel* MapPanelWidget::GetMarkerPanel() { return CastObject<Panel>(FindChildByName(NameValue(kMarkerPanelName))); }

void MapPanelWidget::SetFixedScalar(float value) { SetSharedMaterialScalar(NameValue(kFixedScalar), value); }

void MapPanelWidget::RunSetup() {
  SetSharedMaterialScalar(NameValue(kMapSizeScalar), MapSizeValue);
  ImageWidget* image = GetImage();
  MutableMaterial* material = image ? image->GetMutableMaterial() : nullptr;
  Material = WeakObjectRef(material);
  if (material) material->SetNamedTexture(NameValue(kTextureParameter), MapTexture.Get());
  SetSharedMaterialScalar(NameValue(kPanelScalarA), PanelValueA);
  SetSharedMaterialScalar(NameValue(kPanelScalarB), PanelValueB);
  SetupPending = 0;
}

void MapPanelWidget::StepFade() {
  // One step a frame, not scaled by time: down to 0, where the new texture goes in, then up.
  if (!FadeRising) {
    // With a FadeStep of 0.25 and a start at 1, four ticks lead down to 0, the fourth also
    // swapping the texture, and four more lead back up to 1. The swap happens at 0, between the
    // two halves.
    if (FadeValue > 0.0f) FadeValue -= FadeStep;
    if (FadeValue <= 0.0f) {
      FadeValue = 0.0f;
      ImageWidget* image = GetImage();
      MutableMaterial* material = image ? image->GetMutableMaterial() : nullptr;
      Material = WeakObjectRef(material);
      if (material) material->SetNamedTexture(NameValue(kTextureParameter), MapTexture.Get());
      FadeRising = 1;
    }
  } else {
    if (FadeValue < 1.0f) FadeValue += FadeStep;
    if (FadeValue >= 1.0f) {
      FadeValue = 1.0f;
      // FadeRising goes back to 0 so that the next fade begins with the way down. The final 1 is
      // still published below, after FadeActive has been cleared.
      FadeRising = 0;
      FadeActive = 0;
    }
  }
  SetSharedMaterialScalar(NameValue(kFadeScalar), FadeValue);
}

void MapPanelWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  UserWidget::Tick(geometry, deltaSeconds);
  if (SetupPending) RunSetup();
  if (FadeActive) StepFade();
  LocalPlayerControl* control = nullptr;
  if (Pawn* character = TrackedCharacter(this, control)) {
    PlayerLocation = character->GetLocation();
    SetSharedMaterialScalar(NameValue(kPlayerXScalar), PlayerLocation.x);
    SetSharedMaterialScalar(NameValue(kPlayerYScalar), PlayerLocation.y);
    if (TuningSubComponent* tuning = GetControlTuningComponent(control))
      SetSharedMaterialScalar(NameValue(kZoomScalar), tuning->TuningFloatD);
  }
}

ImageWidget* MapMarkerWidget::GetImage() {
  CachedNamedChild(this, Image, kImageName);
  return Image.Get();
}

// Relies on the Offset, Distance, Radius and height values Tick refreshes just before the call. In
// edge mode a distant marker is held at the rim and its visibility is left alone; otherwise it is
// hidden at or beyond the rim or outside the height band.
void MapMarkerWidget::Place() {
  // The bearing of the offset: the arc tangent of the negated offset, turned by half a circle.
  Angle = std::atan2(-Offset.Y, -Offset.X) * (180.0f / kPi) + 180.0f;
  const float radians = Angle * (kPi / 180.0f);
  // The rim is half the radius less a share of the whole radius: a Radius of 200 with a factor of,
  // say, 0.1 would give 100 - 20 = 80.
  const float edge = Radius * 0.5f - Radius * kEdgeFactor;
  auto along = [&](float distance) { return WidgetVector2{std::cos(radians) * distance, std::sin(radians) * distance}; };
  ImageWidget* image = GetImage();
  if (EdgeMode) {
    // std::clamp requires a low bound no greater than the high one, so a negative rim is raised to
    // 0, which puts the marker at the centre.
    Translation = along(std::clamp(Distance, 0.0f, std::max(edge, 0.0f)));
    SetVector2B(Translation);
    return;
  }
  // A difference exactly on a limit counts as outside: with limits of -100 and 100, a target 100
  // higher is hidden while one 99 higher may show.
  const bool outOfBand = !IgnoreHeight && (HeightDifference <= BandLow || HeightDifference >= BandHigh);
  if (Distance >= edge || outOfBand) {
    // Only the image child is hidden, and Translation keeps its old value until the marker is
    // shown again.
    if (image) image->SetVisibility(WidgetVisibility_Hidden);
    return;
  }
  if (image) image->SetVisibility(WidgetVisibility_Visible);
  Translation = along(std::clamp(Distance, 0.0f, Radius * 0.5f));
  SetVector2B(Translation);
}

void MapMarkerWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  UserWidget::Tick(geometry, deltaSeconds);
  LocalPlayerControl* control = nullptr;
  Pawn* character = TrackedCharacter(this, control);
  if (!SetupDone) {
    // Tried again on each tick until the display has a map panel. Tick reads MapSize only here, so
    // a later change of the display's size does not reach a marker already set up.
    if (TuningDisplayWidget* display = DisplayOf(control); display && display->MapPanel.Get()) {
      Zoom = display->ZoomValue;
      MapSize = display->MapSize;
      Image = nullptr;
      if (ImageWidget* image = GetImage())
        if (MutableMaterial* material = image->GetMutableMaterial())
          material->SetNamedTexture(NameValue(kTextureParameter), MarkerTexture.Get());
      SetupDone = 1;
    }
  }
  if (character) {
    if (TuningSubComponent* tuning = GetControlTuningComponent(control)) {
      Radius = tuning->TuningFloatC;
      Zoom = tuning->TuningFloatD;
      BandLow = tuning->TuningFloatA;
      BandHigh = tuning->TuningFloatB;
    }
    PlayerLocation = character->GetLocation();
    if (Actor* target = Target.Get()) {
      const Vector3 l = target->GetLocation();
      // A map of no size, radius or zoom has no scale: the offset stays as it was.
      if (Radius != 0.0f && MapSize != 0.0f && Zoom != 0.0f) {
        // With MapSize 1000, Radius 200 and Zoom 0.5 the scale is 1 / (5 * 0.5) = 0.4, so a target
        // 100 units away along x lands at an offset of 40. The y difference is negated, which
        // flips that axis on the map.
        const float s = 1.0f / ((MapSize / Radius) * Zoom);
        Offset = {(l.x - PlayerLocation.x) * s, -(l.y - PlayerLocation.y) * s};
        Distance = std::sqrt(Offset.X * Offset.X + Offset.Y * Offset.Y);
      }
      HeightDifference = l.z - PlayerLocation.z;
    }
    Place();
  }
  Actor* target = Target.Get();
  // A reference reads null once its object is marked for destruction.
  const bool ownerGone = !OwnerObject.IsEmpty() && !OwnerObject.Get();
  // An OwnerObject that was never set does not count as gone, so such a marker depends on its
  // target alone. Removal needs no character, but it does need the display and its panel; without
  // them the marker stays and the next tick tries again.
  if (!target || target->IsPendingKill() || ownerGone) {
    TuningDisplayWidget* display = DisplayOf(control);
    MapPanelWidget* panel = display ? display->MapPanel.Get() : nullptr;
    if (Panel* markers = panel ? panel->GetMarkerPanel() : nullptr) markers->RemoveChild(this);
  }
}

GW_DESCRIBE_CLASS(MapPanelWidget, d) {
  d.Member("FadeStep", &MapPanelWidget::FadeStep).Member("MapTexture", &MapPanelWidget::MapTexture);
  d.Function("SetFixedScalar", &MapPanelWidget::SetFixedScalar, {"Value"});
}
GW_DESCRIBE_CLASS(MapMarkerWidget, d) {
  d.Member("EdgeMode", &MapMarkerWidget::EdgeMode).Member("IgnoreHeight", &MapMarkerWidget::IgnoreHeight);
  d.Member("Target", &MapMarkerWidget::Target).Member("MarkerTexture", &MapMarkerWidget::MarkerTexture);
}
