/*
 * Runs a two-state mode on an actor whose capture part belongs to another actor, ControlledObject.
 * Start of play finds that object and the player's character, and may enter or leave the mode at
 * once; after that Tick can switch it by distance, and a trigger contact can end it after a pass.
 * Entering prepares the render target and material before switching the capture on, while leaving
 * stops the capture and hands the target to a timer. ModeActive guards both transitions, and the
 * capture part is looked up afresh for each operation because its owner is held weakly.
 */
#include "game/framework/GameActorControlled.h"
#include "game/framework/ActorUserAccess.h"
#include "runtime/world/SkeletalMeshComponent.h"

#include <vector>

#include "game/framework/HoldableActor.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/render/RenderTarget.h"
#include "runtime/render/SceneCapturePart.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/Character.h"
#include "runtime/world/Controller.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/PlainRoot.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

// Our choice: the colour a fresh capture target is cleared to.
const LinearColour kCaptureClearColour{0.0f, 0.0f, 0.0f, 1.0f};

PlayerControl* LocalControlOf(const Actor* actor) {
  World* world = actor->GetWorld();
  return world ? world->GetFirstLocalPlayerControl() : nullptr;
}

// A null actor or one without a root gives the zero vector, so callers cannot tell a missing actor
// from one standing at the world origin.
Vector3 RootLocationOf(const Actor* actor) {
  return actor && actor->GetRootComponent() ? actor->GetLocation() : Vector3{};
}

}  // namespace

ControlledModeActor::ControlledModeActor() {
  primaryTick.canEverTick = true;
  AssignRootComponent(CreateDefaultSubobject<PlainRoot>(NameValue("ControlledRoot")));
  TriggerPart = CreateDefaultSubobject<BoxVolume>(NameValue("TriggerPart"));
  TriggerPart->AttachInConstructor(GetRootComponent());
  // These are half extents, so the box measures 100 by 200 by 200 units across before any scaling.
  TriggerPart->SetBoxExtent(Vector3(kTriggerExtentX, kTriggerExtentY, kTriggerExtentZ));
  // Characters and thrown actors overlap it; it collides only in controlled mode.
  TriggerPart->SetResponseToAllChannels(CollisionResponse::Overlap);
  TriggerPart->SetCollisionMode(CollisionMode::None);
}

SceneCapturePart* ControlledModeActor::GetCapturePart() const {
  Actor* object = ControlledObject.Get();
  return object ? object->FirstComponentOfClass<SceneCapturePart>() : nullptr;
}

// The two values move together: SwitchedOn true means the actor is shown, false means it is
// hidden. Changing the field directly would leave the visibility behind.
void ControlledModeActor::SetSwitch(bool on) {
  SwitchedOn = on;
  SetHidden(!on);
}

void ControlledModeActor::OnStartPlay() {
  Super::OnStartPlay();
  SetSwitch(true);
  // An object assigned beforehand wins over the tag; the tag search runs just to fill an empty
  // reference.
  if (!ControlledObject && !ControlledObjectTag.IsNone()) {
    std::vector<Actor*> tagged;
    CollectWorldActorsWithTag(this, ControlledObjectTag, tagged);
    if (!tagged.empty()) ControlledObject = tagged.front();
  }
  // The valid handle keeps a repeated start of play from binding the handler twice, which would
  // pass an actor through twice on one contact.
  if (!triggerBinding_.IsValid())
    triggerBinding_ = AddWeakMember(TriggerPart->onBeginOverlap, this, &ControlledModeActor::OnTriggerContact);
  PlayerControl* control = LocalControlOf(this);
  ControlledCharacter = control ? control->GetControlledCharacter() : nullptr;
  // LeaveControlledMode does its shutdown work just when ModeActive is true, so the flag is raised
  // first to force it. The capture is then stopped whatever state it was placed in, its target is
  // scheduled for release, and the early return skips the entry below.
  if (LeaveAtStart) {
    ModeActive = true;
    LeaveControlledMode();
    return;
  }
  if (SceneCapturePart* capture = GetCapturePart()) {
    SavedCaptureLocation = capture->GetWorldLocation();
    if (EnterDelay < 0.0f) EnterControlledMode();
  }
}

void ControlledModeActor::OnEndPlay(EndPlayReason reason) {
  // A pending release is cancelled before the base class ends play, so the timer no longer calls
  // into this actor afterwards.
  if (TimerService* timers = GetWorldTimerService(this)) timers->StopTimer(ReleaseTimer);
  Super::OnEndPlay(reason);
}

void ControlledModeActor::EnterControlledMode() {
  SceneCapturePart* capture = GetCapturePart();
  if (capture && !ModeActive) {
    SavedCaptureLocation = capture->GetWorldLocation();
    // A release may still be pending from the last leave. Without this stop it would take the
    // target away in the middle of the new session. With a delay of 5 seconds, re-entering after 2
    // keeps the existing target and its texture binding.
    if (TimerService* timers = GetWorldTimerService(this)) timers->StopTimer(ReleaseTimer);
    // The target has to exist and be bound to the material before the capture is activated below.
    // Passing false reuses a target that has not been released yet.
    SetCaptureTexture(false);
    capture->FlagWord &= ~SceneCapturePart::kCapturePausedBit;
    capture->CaptureBytes[0] = 1;
    capture->SetCaptureSwitch(true);
    capture->Activate();
    ModeActive = true;
    TriggerPart->SetCollisionMode(CollisionMode::QueryAndBody);
    // The capture sees with the player's view angle: its character's view component's, else the
    // control's viewing part's.
    PlayerControl* control = LocalControlOf(this);
    // The angle is used just when GetUserViewAngle reports success; if neither source is
    // available, the capture keeps the angle it already had.
    float angle = 0.0f;
    if (control && GetUserViewAngle(control->GetControlledCharacter(), angle))
      capture->ViewAngle = angle;
    else if (control && control->GetViewingObject())
      capture->ViewAngle = control->GetViewingObject()->fieldOfView;
  }
  SetSwitch(false);
}

// The capture work is skipped when the mode is already off, so calling this again does not restart
// the release delay. The flag and the actor's visibility are reset in either case.
void ControlledModeActor::LeaveControlledMode() {
  SceneCapturePart* capture = GetCapturePart();
  if (capture && ModeActive) {
    capture->FlagWord |= SceneCapturePart::kCapturePausedBit;
    capture->CaptureBytes[0] = capture->CaptureBytes[1] = 0;
    capture->SetCaptureSwitch(false);
    capture->Deactivate();
    if (TimerService* timers = GetWorldTimerService(this)) {
      // Any earlier countdown is dropped so that the full delay runs from this leave. The weak
      // callable does not keep the actor alive.
      timers->StopTimer(ReleaseTimer);
      timers->StartTimer(ReleaseTimer, TimerCallable::Weak(this, &ControlledModeActor::ReleaseCaptureTarget),
                         CaptureReleaseDelay);
    }
    TriggerPart->SetCollisionMode(CollisionMode::None);
  }
  ModeActive = false;
  SetSwitch(true);
}

// The elapsed time is reset to zero rather than reduced by the period, so any excess is lost. With
// a period of 0.5 and steps of 0.2, the check runs on the third step at 0.6 and the next count
// starts from 0, not 0.1. A period of 0 checks on every call.
void ControlledModeActor::UpdateModeTimer(float period, float deltaSeconds) {
  if (period < 0.0f) return;
  ModeTimerElapsed += deltaSeconds;
  if (ModeTimerElapsed < period) return;
  if (ModeActive && !IsCharacterWithinRadius()) LeaveControlledMode();
  else if (!ModeActive && IsCharacterWithinRadius()) EnterControlledMode();
  ModeTimerElapsed = 0.0f;
}

void ControlledModeActor::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  UpdateModeTimer(ModeValue, deltaSeconds);
}

PlacedComponent* ControlledModeActor::GetMeshPart() {
  // The mesh part: the runtime's part with material slots.
  if (!MeshPart) MeshPart = FirstComponentOfClass<SkeletalMeshComponent>();
  return MeshPart.Get();
}

// The material is made on first use and cached weakly, so it is built again if the cached one has
// gone. Putting the copy back into slot 0 is what makes later texture changes visible on this mesh
// without touching the material it was copied from.
MutableMaterial* ControlledModeActor::GetCaptureMaterial() {
  if (CaptureMaterial) return CaptureMaterial.Get();
  // A mesh part's first material slot gets a mutable copy of its material; without a mesh part
  // the capture material is the actor's own.
  auto* mesh = CastObject<SkeletalMeshComponent>(GetMeshPart());
  CaptureMaterial = MaterialVariant::CreateMutable(mesh ? CastObject<MaterialVariant>(mesh->GetMaterial(0)) : nullptr, this);
  if (mesh && CaptureMaterial) mesh->SetMaterial(0, CaptureMaterial.Get());
  return CaptureMaterial.Get();
}

void ControlledModeActor::SetCaptureTexture(bool rebuild) {
  if (!ControlledObject) return;
  if (MutableMaterial* material = GetCaptureMaterial())
    material->SetNamedTexture(NameValue(kCaptureTextureName), GetCaptureTarget(rebuild));
}

// The target is stored on the capture part, not on this actor. An existing one is returned unless
// a rebuild is asked for, so a changed screen size or RenderScale has no effect until a rebuild or
// a release.
RenderTarget* ControlledModeActor::GetCaptureTarget(bool rebuild) {
  SceneCapturePart* capture = GetCapturePart();
  if (!capture) return nullptr;
  if (!capture->Target || rebuild) capture->Target = CreateCaptureTarget();
  return capture->Target.Get();
}

RenderTarget* ControlledModeActor::CreateCaptureTarget() {
  int32_t width = 0, height = 0;
  if (PlayerControl* control = LocalControlOf(this)) control->ScreenSize(width, height);
  auto* target = CreateObject<RenderTarget>(this);
  // The casts drop fractions: a 1920 by 1080 screen at scale 0.5 gives 960 by 540. Without a local
  // control both sizes stay 0.
  target->InitSize(static_cast<int32_t>(width * RenderScale), static_cast<int32_t>(height * RenderScale));
  target->CreationFlags = 0;
  target->Format = 0;
  target->ClearColour = kCaptureClearColour;
  target->Refresh(true);
  return target;
}

bool ControlledModeActor::IsCharacterWithinRadius() const {
  if (ActivationRadius < 0.0f) return true;
  const Vector3 d = RootLocationOf(ControlledCharacter.Get()) - RootLocationOf(this);
  // Comparing squares avoids a square root, and the limit itself is outside. For a radius of 300,
  // a distance of 299 gives 89401 < 90000 and passes, while exactly 300 fails. A radius of 0
  // therefore never passes.
  return Vector3::Dot(d, d) < ActivationRadius * ActivationRadius;
}

Vector3 ControlledModeActor::GetControlledObjectLocation() const { return RootLocationOf(ControlledObject.Get()); }

void ControlledModeActor::PassActorThrough(Actor* actor) {
  SceneCapturePart* capture = GetCapturePart();
  if (!actor || !capture) return;
  auto* root = CastObject<ShapeComponent>(actor->GetRootComponent());
  // The velocity is read before the actor is moved. Just its length is used later, so an actor
  // falling at 600 leaves at 600 along the capture's forward direction. A root that is not a shape
  // counts as speed 0.
  const Vector3 velocity = root ? root->GetLinearVelocity() : Vector3{};
  const Rotation rotation = capture->GetWorldRotation();
  const Vector3 direction = rotation.GetForwardVector();
  // The actor's own facing is turned by the capture's rotation.
  const Vector3 facing = actor->GetRootComponent() ? actor->GetRootComponent()->GetForwardVector() : Vector3::Forward();
  actor->SetLocation(capture->GetWorldLocation() + direction * kPassDistance);
  actor->SetRotation(Rotation::FromDirection(capture->GetWorldQuaternion().RotateVector(facing)));
  const Vector3 passed = direction * velocity.Length();
  if (root) root->SetLinearVelocity(passed);
  // The holdable keeps its own launch velocity, which must agree with the new velocity of its
  // root.
  if (auto* holdable = CastObject<HoldableActor>(actor)) holdable->LaunchVelocity = passed;
}

void ControlledModeActor::PassCharacterThrough() {
  auto* character = CastObject<Character>(ControlledCharacter.Get());
  SceneCapturePart* capture = GetCapturePart();
  if (!character || !capture) return;
  CharacterMovementComponent* movement = character->GetCharacterMovement();
  const Vector3 velocity = movement ? movement->velocity : Vector3{};
  const Transform view = character->GetViewPointTransform();
  // Subtracting the offset from actor to view point puts the eyes, not the actor's origin, on the
  // capture. With the view 64 above the origin and the capture at height 200, the character goes
  // to height 136. The offset is measured before the control rotation changes.
  character->SetLocation(capture->GetWorldLocation() - (view.GetLocation() - character->GetLocation()));
  const Rotation rotation = capture->GetWorldRotation();
  if (Controller* controller = character->GetController()) controller->SetControlRotation(rotation);
  if (movement) movement->velocity = rotation.GetForwardVector() * velocity.Length();
}

void ControlledModeActor::OnTriggerContact(ShapeComponent*, Actor* other, ShapeComponent*) {
  if (!ModeActive || !other) return;
  PlayerControl* control = LocalControlOf(this);
  // The player's character can change during play, so it is fetched again before the comparison
  // below decides which kind of pass applies.
  ControlledCharacter = control ? control->GetControlledCharacter() : nullptr;
  // Handlers run by the broadcast may destroy this actor, so the weak pointer is tested before any
  // member is read again.
  const WeakObjectPtr<ControlledModeActor> self(this);
  if (other == ControlledCharacter.Get()) {
    PassCharacterThrough();
    BroadcastNamedBindings(PassedHandlers, &other);
    if (self && LeaveAfterPass) LeaveControlledMode();
    return;
  }
  auto* holdable = CastObject<HoldableActor>(other);
  // A holdable passes just while it is in flight and not held by the player; one that is carried
  // or lying still is ignored.
  if (holdable && !holdable->IsHeldByPlayer() && holdable->InFlight) {
    PassActorThrough(holdable);
    BroadcastNamedBindings(PassedHandlers, &other);
  }
}

void ControlledModeActor::ReleaseCaptureTarget() {
  SceneCapturePart* capture = GetCapturePart();
  RenderTarget* target = capture ? capture->Target.Get() : nullptr;
  // The cached material is read directly, because GetCaptureMaterial would create one merely to
  // clear it. The texture is cleared before the target is released, so the material does not go on
  // referring to it.
  if (MutableMaterial* material = CaptureMaterial.Get()) material->ClearNamedTexture(NameValue(kCaptureTextureName));
  if (!target) return;
  // Emptying the reference makes the next GetCaptureTarget build a new target instead of returning
  // the released one.
  capture->Target = nullptr;
  target->Release();
}

GW_DESCRIBE_CLASS(ControlledModeActor, d) {
  d.Member("LeaveAfterPass", &ControlledModeActor::LeaveAfterPass)
      .Member("LeaveAtStart", &ControlledModeActor::LeaveAtStart)
      .Member("RenderScale", &ControlledModeActor::RenderScale)
      .Member("ModeValue", &ControlledModeActor::ModeValue)
      .Member("ActivationRadius", &ControlledModeActor::ActivationRadius)
      .Member("CaptureReleaseDelay", &ControlledModeActor::CaptureReleaseDelay)
      .Member("EnterDelay", &ControlledModeActor::EnterDelay)
      .Member("ControlledObjectTag", &ControlledModeActor::ControlledObjectTag);
}
