/*
 * Points another actor's scene capture at the zone's own render target while a player character is
 * inside. Start of play binds the overlaps, creates the target at screen size and feeds it to a
 * mutable material. Entering places the capture part from the player's view point and switches it
 * on; leaving switches it off. The placing happens once per entry, as the zone does not tick. The
 * Last fields keep the most recent view and capture pose between these calls.
 */
#include "game/library/ViewCaptureZone.h"

#include "game/central/CentralAccess.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/render/RenderTarget.h"
#include "runtime/render/SceneCapturePart.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/ShapeComponent.h"
#include "runtime/world/World.h"

namespace {

// The render target's clear colour (our choice: opaque black).
constexpr LinearColour kCaptureClearColour{0.0f, 0.0f, 0.0f, 1.0f};
// The creation flag bit the zone clears on its target.
constexpr uint32_t kTargetCreationFlag = 0x1;

}  // namespace

ViewCaptureZone::ViewCaptureZone() {
  primaryTick.canEverTick = false;
  Volume = CreateDefaultSubobject<BoxVolume>(NameValue("Volume"));
  AssignRootComponent(Volume);
  Volume->SetBoxExtent(Vector3(kCaptureZoneHalfSize, kCaptureZoneHalfSize, kCaptureZoneHalfSize));
  // Overlap on all channels lets actors pass through the box while still raising the begin and end
  // events that drive the capture.
  Volume->SetResponseToAllChannels(CollisionResponse::Overlap);
}

SceneCapturePart* ViewCaptureZone::GetCapturePart() const {
  // Looked up on each call, so an owner that is gone or has no capture part gives null, which
  // callers must check.
  Actor* owner = CaptureOwner.Get();
  return owner ? owner->FirstComponentOfClass<SceneCapturePart>() : nullptr;
}

void ViewCaptureZone::OnStartPlay() {
  Actor::OnStartPlay();
  AddWeakMember(Volume->onBeginOverlap, this, &ViewCaptureZone::OnEnter);
  AddWeakMember(Volume->onEndOverlap, this, &ViewCaptureZone::OnLeave);
  // Both stay 0 without a world or local player control, and the target is then initialised at 0
  // by 0. The size is read only here, so a later change of screen size is not followed.
  int32_t width = 0, height = 0;
  if (World* world = GetWorld())
    if (PlayerControl* control = world->GetFirstLocalPlayerControl()) control->ScreenSize(width, height);
  CaptureTarget = CreateObject<RenderTarget>(this, NameValue(kTargetName));
  // The flag, format word and clear colour are set ahead of InitSizeFormat so that they are in
  // place when it runs.
  CaptureTarget->CreationFlags &= ~kTargetCreationFlag;
  CaptureTarget->FormatWord = 0;
  CaptureTarget->ClearColour = kCaptureClearColour;
  CaptureTarget->InitSizeFormat(width, height, kTargetFormat, false);
  CaptureTarget->Refresh(true);
  DisplayMaterial = MaterialVariant::CreateMutable(BaseMaterial.Get(), this);
  DisplayMaterial->SetNamedTexture(NameValue(kTextureParameter), CaptureTarget);
  // Gives the Last fields a starting pose, which OnEnter falls back on for the rotation when no
  // view point can be read.
  if (const SceneCapturePart* capture = GetCapturePart()) {
    LastCapturePoint = capture->GetWorldLocation();
    LastViewRotation = capture->GetWorldRotation();
  }
  DisplayMaterial->SetNamedScalar(NameValue(kParamAName), ParamA);
  DisplayMaterial->SetNamedScalar(NameValue(kParamBName), ParamB);
  // The shrunk box keeps whatever order the margin gives it: a margin above the half extent
  // leaves min above max.
  const Vector3 origin = Volume->GetWorldLocation();
  const Vector3 extent = Volume->GetScaledBoxExtent();
  const Vector3 margin(Margin, Margin, Margin);
  // With the origin at 0, a half extent of 300 and a margin of 50, each axis runs from -250 to
  // 250; a margin of 400 gives 100 to -100. The box is computed once and does not follow a zone
  // that moves later.
  InnerBox.Min = origin - extent + margin;
  InnerBox.Max = origin + extent - margin;
  InnerBox.Valid = 1;
}

void ViewCaptureZone::OnEnter(ShapeComponent*, Actor* other, ShapeComponent*) {
  if (!IsPlayerControlled(other) || !IsPlayerCharacterBaseObject(other)) return;
  // Stored before the capture part is looked up, so the visitor is known even when there is
  // nothing to capture with.
  Visitor = other;
  SceneCapturePart* capture = GetCapturePart();
  if (!capture) return;
  Rotation viewRotation;
  // The rotation goes through a local variable, so a failed query leaves LastViewRotation as it
  // was.
  if (GetCharacterViewPoint(other, LastViewPoint, viewRotation)) LastViewRotation = viewRotation;
  Vector3 offset = LastViewPoint - GetLocation();
  // Only the horizontal offset is used: a view at (120, 40, 170) and a zone at (100, 0, 0) give
  // (20, 40, 0). The offset is relative to the capture part's parent, while the rotation below is
  // set in world space.
  offset.z = 0.0f;
  capture->SetRelativeLocation(offset);
  capture->SetWorldRotation(LastViewRotation.Normalized());
  // Assigned before the switch goes on, so that the capture has the zone's target from its start.
  capture->Target = CaptureTarget;
  capture->SetCaptureSwitch(true);
  LastCapturePoint = capture->GetWorldLocation();
}

void ViewCaptureZone::OnLeave(ShapeComponent*, Actor* other, ShapeComponent*) {
  // A wider test than on entry: any player-controlled actor that leaves ends the capture and
  // clears Visitor. The capture part keeps its target and pose.
  if (!IsPlayerControlled(other)) return;
  if (SceneCapturePart* capture = GetCapturePart()) capture->SetCaptureSwitch(false);
  Visitor = nullptr;
}

GW_DESCRIBE_CLASS(ViewCaptureZone, d) {
  d.Member("CaptureOwner", &ViewCaptureZone::CaptureOwner)
      .Member("Margin", &ViewCaptureZone::Margin)
      .Member("ParamA", &ViewCaptureZone::ParamA)
      .Member("ParamB", &ViewCaptureZone::ParamB)
      .Member("BaseMaterial", &ViewCaptureZone::BaseMaterial)
      .Member("Display", &ViewCaptureZone::Display)
      .Member("CaptureTarget", &ViewCaptureZone::CaptureTarget)
      .Member("DisplayMaterial", &ViewCaptureZone::DisplayMaterial);
}
