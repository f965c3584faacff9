/*
 * Covers a pawn that starts a helper and hears back from it, an actor whose sphere is driven by a
 * motion component, and a player-driven character. The motion component moves only while it has a
 * MovedComponent and a velocity; Launch sets the velocity, and TickComponent caps it, steps by it
 * and changes it on a blocking hit. The character's turn handlers only add to PendingRotation,
 * which Tick applies and clears, while movement goes straight to AddMovementInput. The view's
 * field of view is saved when a player control arrives and put back when it leaves or play ends.
 */
#include "game/characters/HostAndAuxObjects.h"

#include "core/NarrowLiteral.h"
#include "runtime/input/InputBindingFlags.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/HitResult.h"
#include "runtime/world/SphereComponent.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/world/World.h"

GW_DESCRIBE_CLASS(HostedHelperObject, d) { d.Member("StartedAs", &HostedHelperObject::StartedAs); }
GW_DESCRIBE_CLASS(HelperHostObject, d) { d.Member("CreatesHelper", &HelperHostObject::CreatesHelper); }
GW_DESCRIBE_CLASS(MovingShapeActor, d) { d.Member("MoveScale", &MovingShapeActor::MoveScale); }
GW_DESCRIBE_CLASS(ShapeMotionComponent, d) {
  d.Member("InitialSpeed", &ShapeMotionComponent::InitialSpeed).Member("MaxSpeed", &ShapeMotionComponent::MaxSpeed);
  d.Function("Launch", &ShapeMotionComponent::Launch, {"Direction"});
}
GW_DESCRIBE_CLASS(AuxEngineObject, d) {
  d.Member("AuxRateA", &AuxEngineObject::AuxRateA).Member("AuxRateB", &AuxEngineObject::AuxRateB);
}
GW_DESCRIBE_CLASS(LabelledAuxObject, d) { d.Member("Label", &LabelledAuxObject::Label); }

void HelperHostObject::OnStartPlay() {
  Pawn::OnStartPlay();
  if (!CreatesHelper) return;
  Helper = CreateObject<HostedHelperObject>(this);
  if (!Helper) return;
  HostedHelperObject::Entry entry;
  entry.Name = HelperEntryName();
  entry.Value = 1;
  // Bound weakly: a helper that outlives its host calls nothing.
  const WeakObjectPtr<HelperHostObject> self(this);
  // The slots are told apart by index alone: 0 is the arrival, 1 runs callback B and 2 runs
  // callback A, so B comes before A here.
  entry.Callables[0] = [self] {
    if (HelperHostObject* host = self.Get()) host->OnHelperArrived();
  };
  entry.Callables[1] = [self] {
    if (HelperHostObject* host = self.Get()) host->OnHelperCallbackB();
  };
  entry.Callables[2] = [self] {
    if (HelperHostObject* host = self.Get()) host->OnHelperCallbackA();
  };
  // The entry goes in before Start, so its callbacks are in place for anything Start runs at once.
  // It is moved from here and must not be read afterwards.
  Helper->Entries.Add(std::move(entry));
  Helper->Start(HelperStartName());
}

MovingShapeActor::MovingShapeActor() {
  Sphere = CreateDefaultSubobject<SphereComponent>(NameValue("Sphere"));
  Sphere->SetSphereRadius(HostTuning::ShapeRadius);
  Sphere->SetCollisionProfileName(NameValue(HostTuning::ShapeProfile));
  AssignRootComponent(Sphere);
  Motion = CreateDefaultSubobject<ShapeMotionComponent>(NameValue("Motion"));
  // The sphere is both the root and the component being moved, so the whole actor goes along with
  // it.
  Motion->MovedComponent = Sphere;
  Motion->InitialSpeed = HostTuning::ShapeSpeed;
  Motion->MaxSpeed = HostTuning::ShapeSpeed;
  Motion->FlagWord |= ShapeMotionComponent::kFaceVelocity | ShapeMotionComponent::kStopOnHit;
  initialLifeSpan = HostTuning::ShapeLifeSpan;
}

ShapeMotionComponent::ShapeMotionComponent() { componentTick.canEverTick = true; }

// The direction need not be normalized: (3, 4, 0) has length 5, so an InitialSpeed of 100 gives
// (60, 80, 0). A zero direction stops the motion instead of dividing by zero.
void ShapeMotionComponent::Launch(const Vector3& direction) {
  const float length = direction.Length();
  Velocity = length > 0.0f ? direction * (InitialSpeed / length) : Vector3::Zero();
}

void ShapeMotionComponent::TickComponent(float deltaSeconds) {
  ActorComponent::TickComponent(deltaSeconds);
  PlacedComponent* moved = MovedComponent.Get();
  if (!moved || deltaSeconds <= 0.0f) return;
  const float speed = Velocity.Length();
  if (speed <= 0.0f) return;
  // Scaling the whole vector keeps its direction: a speed of 300 with a MaxSpeed of 200 is
  // multiplied by 2/3.
  if (speed > MaxSpeed) Velocity = Velocity * (MaxSpeed / speed);
  if (FlagWord & kFaceVelocity) moved->SetWorldRotation(Rotation::FromDirection(Velocity));
  HitResult hit;
  moved->SetWorldLocation(moved->GetWorldLocation() + Velocity * deltaSeconds, true, &hit);
  if (!hit.blockingHit) return;
  // Without the stop flag only the part along the hit normal is taken out, so the shape slides:
  // (100, 0, -50) on a floor with normal (0, 0, 1) becomes (100, 0, 0).
  if (FlagWord & kStopOnHit) Velocity = Vector3::Zero();
  else Velocity = Velocity - hit.impactNormal * Vector3::Dot(Velocity, hit.impactNormal);
}

LabelledAuxObject::LabelledAuxObject() : Label(WidenNarrowLiteral(kLabel)) {}

AuxEngineObject::AuxEngineObject() { primaryTick.canEverTick = true; }

namespace {
PlayerControl* PlayerOf(const Pawn& pawn) { return CastObject<PlayerControl>(pawn.GetController()); }
// The view of the pawn's player control, or null.
ViewingObject* ViewOf(const Pawn& pawn) {
  const PlayerControl* control = PlayerOf(pawn);
  return control ? control->GetViewingObject() : nullptr;
}
// Without a world this gives 0, so the rate handlers add no turn.
float FrameSeconds(const Actor& actor) {
  const World* world = actor.GetWorld();
  return world ? static_cast<float>(world->GetDeltaSeconds()) : 0.0f;
}
}  // namespace

void AuxEngineObject::AddPitchInput(float value) {
  if (PlayerControl* control = PlayerOf(*this)) PendingRotation.pitch += value * control->inputPitchScale;
}
// Unlike AddPitchInput, the value is a rate and is scaled by frame time: value 1 at an AuxRateB of
// 45 over 0.02 seconds adds 0.9 before the control's pitch scale.
void AuxEngineObject::AddPitchRate(float value) {
  if (PlayerControl* control = PlayerOf(*this))
    PendingRotation.pitch += value * AuxRateB * FrameSeconds(*this) * control->inputPitchScale;
}
void AuxEngineObject::AddYawInput(float value) {
  if (PlayerControl* control = PlayerOf(*this)) PendingRotation.yaw += value * control->inputYawScale;
}
void AuxEngineObject::AddYawRate(float value) {
  if (PlayerControl* control = PlayerOf(*this))
    PendingRotation.yaw += value * AuxRateA * FrameSeconds(*this) * control->inputYawScale;
}

void AuxEngineObject::MoveForwardInput(float value) {
  if (value == 0.0f) return;
  AddMovementInput(GetRootComponent() ? GetRootComponent()->GetForwardVector() : Vector3::Forward(), value, false);
}
void AuxEngineObject::MoveRightInput(float value) {
  if (value == 0.0f) return;
  AddMovementInput(GetRootComponent() ? GetRootComponent()->GetRightVector() : Vector3::Right(), value, false);
}

void AuxEngineObject::SetUpPlayerInput(InputComponent* input) {
  Character::SetUpPlayerInput(input);
  if (!input) return;
  auto axis = [&](const char* name, void (AuxEngineObject::*handler)(float)) {
    // The flag is OR-ed in so that the binding's other flags stay as they were, and a binding that
    // was not made is skipped.
    if (InputAxisBinding* binding =
            input->BindAxisForObject(NameValue(name), this, [this, handler](float value) { (this->*handler)(value); }))
      binding->flags |= InputBindingFlag::kConsumeInput;
  };
  axis("MoveForward", &AuxEngineObject::MoveForwardInput);
  axis("MoveRight", &AuxEngineObject::MoveRightInput);
  axis("Turn", &AuxEngineObject::AddYawInput);
  axis("TurnKeys", &AuxEngineObject::AddYawRate);
  axis("LookUp", &AuxEngineObject::AddPitchInput);
  axis("LookUpRate", &AuxEngineObject::AddPitchRate);
}

void AuxEngineObject::OnControllerAssigned(Controller* controller) {
  Character::OnControllerAssigned(controller);
  if (!PlayerOf(*this)) return;
  // This is the value both OnControllerRemoved and OnEndPlay write back, so it has to be read
  // before anything changes the view.
  if (const ViewingObject* view = ViewOf(*this)) ControllerValue = view->fieldOfView;
  LastLocation = GetRootComponent() ? GetRootComponent()->GetWorldLocation() : Vector3::Zero();
}

void AuxEngineObject::OnControllerRemoved() {
  // Done before the base call, while the controller can still be reached to find the view.
  if (ViewingObject* view = ViewOf(*this)) view->fieldOfView = ControllerValue;
  Character::OnControllerRemoved();
}

void AuxEngineObject::OnEndPlay(EndPlayReason reason) {
  if (ViewingObject* view = ViewOf(*this)) view->fieldOfView = ControllerValue;
  Character::OnEndPlay(reason);
}

void AuxEngineObject::Tick(float deltaSeconds) {
  Character::Tick(deltaSeconds);
  if (!PlayerOf(*this)) return;
  // The sum is normalized so that the angles do not keep growing as turns pile up.
  SetRotation((GetRotation() + PendingRotation).Normalized());
  PendingRotation = Rotation::Zero();
  LastLocation = GetLocation();
}
