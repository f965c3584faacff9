/*
 * Carries a character along a path between two trigger boxes at its ends. An overlap runs
 * CheckEnd, which starts the ride or retries on a timer. BeginRide prepares the blend onto the
 * path, BoardingStep performs it and gives the actor the input, the axis handlers change Distance,
 * and RideTick calls BeginLeave once Distance reaches an end; LeavingStep then hands control back.
 * Occupant marks the ride as taken, and Blending stops RideTick from steering during a blend. Both
 * blends read the same Start and Target fields, which must be set before the blend is added.
 */
#include "game/library/PartsActorG.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/TextEncoding.h"
#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "game/library/InputBindingHelpers.h"
#include "runtime/log/Log.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/Character.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/Controller.h"
#include "runtime/world/PathPart.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/ShapeComponent.h"
#include "runtime/world/World.h"

using namespace PathRideTuning;

namespace {
// The ends' half extent (our choice).
constexpr float kEndExtent = 60.0f;

// The animation logic's ride events: boarding, on the path, leaving, off the path.
enum RideEvent : int32_t { RideBoarding = 0, RideOnPath = 1, RideLeaving = 2, RideOff = 3 };

// Null when the actor has no world; each caller tests for it and goes on without input.
PlayerControl* FirstPlayerControl(const Actor& actor) {
  World* world = actor.GetWorld();
  return world ? world->GetFirstLocalPlayerControl() : nullptr;
}

Quaternion RootRotation(const Actor& actor) {
  return actor.GetRootComponent() ? actor.GetQuaternion() : Quaternion::Identity();
}
Vector3 RootLocation(const Actor& actor) { return actor.GetRootComponent() ? actor.GetLocation() : Vector3(); }

// x brought into one turn around zero: minus whole turns, plus a turn when negative, minus a
// turn above half a turn.
float IntoOneTurn(float x) {
  // fmod keeps the sign of x, hence the added turn. In degrees, 350 becomes -10 and -190 becomes
  // 170, while exactly 180 stays, because the last test is strict.
  x = std::fmod(x, FullTurn);
  if (x < 0.0f) x += FullTurn;
  if (x > HalfTurn) x -= FullTurn;
  return x;
}

void SetMovementMode(Character* occupant, MovementMode mode) {
  if (CharacterMovementComponent* movement = occupant->GetCharacterMovement()) movement->SetMovementMode(mode);
}

// Boarding's and leaving's blend step: the occupant (and its controller's view) at value of the
// way from the start to the target place.
void PlaceAtBlend(const PartsActorG& self, Character& occupant, float value) {
  const Quaternion r = Quaternion::Slerp(self.StartRotation, self.TargetRotation, value).Normalized();
  // The view has its own start and target, apart from the body's, so that it can end up looking
  // elsewhere than the body faces.
  const Rotation c = Quaternion::Slerp(self.StartViewRotation.ToQuaternion(), self.TargetViewRotation.ToQuaternion(), value)
                         .Normalized()
                         .ToRotation();
  // A straight line: at value 0.25, a move from x 100 to x 300 has reached x 150.
  occupant.SetLocation(self.StartLocation + (self.TargetLocation - self.StartLocation) * value, false, nullptr, true);
  occupant.SetRotation(r);
  if (Controller* controller = occupant.GetController()) controller->SetControlRotation(c);
}
}  // namespace

PartsActorG::PartsActorG() {
  primaryTick.canEverTick = true;
  Path = CreateDefaultSubobject<PathPart>(NameValue("Path"));
  AssignRootComponent(Path);
  FirstEnd = CreateDefaultSubobject<BoxVolume>(NameValue("FirstEnd"));
  FirstEnd->AttachInConstructor(Path);
  FirstEnd->SetBoxExtent(Vector3(kEndExtent));
  SecondEnd = CreateDefaultSubobject<BoxVolume>(NameValue("SecondEnd"));
  SecondEnd->AttachInConstructor(Path);
  SecondEnd->SetBoxExtent(Vector3(kEndExtent));
  // The ends are triggers: they overlap whatever walks in and block nothing.
  FirstEnd->SetResponseToAllChannels(CollisionResponse::Overlap);
  SecondEnd->SetResponseToAllChannels(CollisionResponse::Overlap);
  // Both ends share one handler, which tells them apart by the component passed to it.
  AddWeakMember(FirstEnd->onBeginOverlap, this, &PartsActorG::OnEndOverlap);
  AddWeakMember(SecondEnd->onBeginOverlap, this, &PartsActorG::OnEndOverlap);
}

void PartsActorG::OnStartPlay() {
  Super::OnStartPlay();
  SetUpRideInput();
  if (!Path) return;
  // The boxes are moved to distance 0 and to the full length here, so they sit at the ends of
  // whatever path this instance has at the start of play.
  FirstEnd->SetWorldLocation(Path->GetLocationAtDistance(0.0f));
  SecondEnd->SetWorldLocation(Path->GetLocationAtDistance(Path->GetLength()));
}

void PartsActorG::OnEndPlay(EndPlayReason reason) {
  // The retry timer repeats, so one still waiting on a character at an end has to be stopped.
  if (World* world = GetWorld()) world->GetTimerService().StopTimer(endCheckTimer_);
  Super::OnEndPlay(reason);
}

void PartsActorG::Tick(float deltaSeconds) {
  Super::Tick(deltaSeconds);
  RideTick(deltaSeconds);
}

BoxVolume* PartsActorG::GetNearerEnd(const Vector3& point) const {
  // Squared lengths are enough for a comparison and save the roots. A tie goes to SecondEnd.
  const float first = (FirstEnd->GetWorldLocation() - point).LengthSquared();
  const float second = (SecondEnd->GetWorldLocation() - point).LengthSquared();
  return first < second ? FirstEnd : SecondEnd;
}

float PartsActorG::PathLength() const { return Path ? Path->GetLength() : 0.0f; }

// On a path of length 1000, distance 499 is near the start and 500 is not.
bool PartsActorG::NearStart() const { return PathLength() * 0.5f > Distance; }

// --- Input

void PartsActorG::SetUpRideInput() {
  // A second pass would bind each axis twice, and every input would then move the rider two steps.
  if (inputSetUp_) return;
  inputSetUp_ = true;
  PlayerControl* control = FirstPlayerControl(*this);
  if (!control) return;
  InputComponent* input = control->EnableInputFor(this);
  // The handlers are found by name, so these strings must match the functions registered in the
  // class description at the end.
  BindAxisByFunctionName(input, NameValue("MoveForward"), this, NameValue("OnForwardAxis"));
  BindAxisByFunctionName(input, NameValue("RideBackward"), this, NameValue("OnBackwardAxis"));
  BindAxisByFunctionName(input, NameValue("MoveRight"), this, NameValue("OnDirectionAxis"));
  BindAxisByFunctionName(input, NameValue("Turn"), this, NameValue("OnTurnAxis"));
  // Input is taken only to reach the component. BoardingStep takes it again when a rider has
  // reached the path.
  control->DisableInputFor(this);
}

void PartsActorG::PlaceOccupantAtDistance() {
  // Holding Distance to the exact ends is what lets RideTick see that an end is reached: on a path
  // of length 1000, a step from 995 to 1003 is stored as 1000.
  Distance = std::clamp(Distance, 0.0f, PathLength());
  if (Character* occupant = Occupant.Get(); occupant && Path)
    occupant->SetLocation(Path->GetLocationAtDistance(Distance) + OccupantOffset, false, nullptr, true);
}

void PartsActorG::OnForwardAxis(float value) {
  // Backward input wins: while it is held, forward input is ignored.
  if (Locked || !Occupant || value == 0.0f || MovingBackward) return;
  // The factor comes from the last value OnDirectionAxis stored: 1 for a negative one,
  // AheadStepFactor for a positive one, and 0 for none, which leaves the rider in place.
  const float s = DirectionValue < 0.0f ? 1.0f : DirectionValue > 0.0f ? AheadStepFactor : 0.0f;
  const World* world = GetWorld();
  const float timeFactor = world ? world->GetEffectiveTimeScale() : 1.0f;
  // The step follows the world's time scale, so at half speed the rider covers half the distance
  // per call.
  Distance += s * value * Speed * timeFactor * StepFactor;
  PlaceOccupantAtDistance();
}

void PartsActorG::OnBackwardAxis(float value) {
  if (Locked || !Occupant) return;
  // A zero value means the axis was released, which lets OnForwardAxis move the rider again.
  if (value == 0.0f) {
    MovingBackward = 0;
    return;
  }
  MovingBackward = 1;
  const World* world = GetWorld();
  const float timeFactor = world ? world->GetEffectiveTimeScale() : 1.0f;
  Distance -= value * Speed * timeFactor * StepFactor;
  PlaceOccupantAtDistance();
}

void PartsActorG::OnDirectionAxis(float value) { DirectionValue = value; }

void PartsActorG::OnTurnAxis(float value) {
  Character* occupant = Occupant.Get();
  if (!occupant || Locked) return;
  // The stronger the sideways input, the smaller the share of the turn limits that is left. For
  // example, a narrowing of 0.5 at full input gives a = 0.5 and halves both limits; the clamp
  // keeps the share from turning negative.
  const float a = std::clamp(1.0f - std::fabs(DirectionValue) * TurnNarrowing, 0.0f, 1.0f);
  TurnYawOffset = std::clamp(TurnYawOffset - SpeedScale * value, -a * TurnLimitLeft, a * TurnLimitRight);
  const Quaternion turned = Quaternion::FromAxisAngle(Vector3(0.0f, 0.0f, 1.0f), TurnYawOffset) * TargetRotation;
  if (Controller* controller = occupant->GetController()) {
    Rotation view = controller->GetControlRotation();
    // Only the yaw is replaced, so the player's pitch and roll stay as they are.
    view.yaw = turned.ToRotation().yaw;
    controller->SetControlRotation(view);
  }
}

// --- The end check

void PartsActorG::OnEndOverlap(ShapeComponent* end, Actor* other, ShapeComponent*) { CheckEnd(end, other); }

// True means there is nothing left to wait for: the ride began, or this pair cannot start one.
// False means the character qualifies but is not yet moving in, and RetryEndCheck will ask again.
bool PartsActorG::CheckEnd(ShapeComponent* end, Actor* other) {
  auto* character = CastObject<Character>(other);
  if (!character || !end || !CanBoardPathRide(character) || Occupant) return true;
  float d = Vector3::Dot(character->GetLocation(), end->GetWorldLocation());
  if (end == FirstEnd) d = -d;
  // Without a player's controller forward stays 0, so such a character never gets past the test
  // below.
  const auto* control = CastObject<PlayerControl>(character->GetController());
  const float forward = control ? control->GetInputAxisValue(NameValue("MoveForward")) : 0.0f;
  ShowScreenMessage(ScreenMessageInfoColour,
                    WideText(Utf8ToUtf16("path ride end check: d " + std::to_string(d) + ", forward " +
                                         std::to_string(forward))));
  if (d > EndCheckMinimum && forward > 0.0f) {
    // A retry may still be pending from an earlier overlap, perhaps at the other end; it has no
    // purpose once a ride begins.
    if (World* world = GetWorld()) world->GetTimerService().StopTimer(endCheckTimer_);
    // Set before BeginRide, which reads the rider from this field.
    Occupant = character;
    BeginRide();
    return true;
  }
  // The newest pair replaces the one stored before, and a timer already running simply goes on
  // with it.
  storedEnd_ = end;
  storedOther_ = other;
  if (World* world = GetWorld(); world && !world->GetTimerService().IsTimerActive(endCheckTimer_))
    world->GetTimerService().StartTimer(endCheckTimer_, TimerCallable::Weak(this, &PartsActorG::RetryEndCheck),
                                        EndCheckRate, true, EndCheckFirstDelay);
  return false;
}

void PartsActorG::RetryEndCheck() {
  ShapeComponent* end = storedEnd_.Get();
  Actor* other = storedOther_.Get();
  // The retries end when either object is gone, when the two no longer overlap, or when CheckEnd
  // settles the matter. CheckEnd stands last because it can start the ride, which must not happen
  // for a character that has walked out.
  if (!end || !other || !end->IsOverlappingActor(other) || CheckEnd(end, other)) {
    if (World* world = GetWorld()) world->GetTimerService().StopTimer(endCheckTimer_);
  }
}

// --- The ride

void PartsActorG::SetEndsOverlapping(bool enabled) {
  // Bit 4 of an end's flags is its overlap-event switch: cleared, no further ride can start there.
  FirstEnd->generateOverlapEvents = enabled;
  SecondEnd->generateOverlapEvents = enabled;
}

void PartsActorG::SetRideCollision(bool enabled) {
  FirstEnd->SetCollisionEnabled(enabled);
  SecondEnd->SetCollisionEnabled(enabled);
}

void PartsActorG::BeginRide() {
  Character* occupant = Occupant.Get();
  // Cleared for each ride, or the lowered offset of an earlier rider would carry over.
  BoardingOffset = Vector3();
  bool loweredStart = false;
  // The special state of the motion component is a crouch: the character stands up and boards low.
  if (occupant && PrepareRideBoarding(occupant)) {
    BoardingOffset.z = LoweredBoardingZ;
    loweredStart = true;
  }
  const float length = PathLength();
  const Vector3 here = occupant ? RootLocation(*occupant) : Vector3();
  const Vector3 start = Path ? Path->GetLocationAtDistance(0.0f) : Vector3();
  const Vector3 finish = Path ? Path->GetLocationAtDistance(length) : Vector3();
  Quaternion rotation;
  // The rider boards at the nearer end, and a tie goes to the far one. A character 700 from the
  // start and 300 from the finish gets a Distance just short of the length.
  if ((here - start).LengthSquared() >= (here - finish).LengthSquared()) {
    // The margin must be above zero: at the full length, RideTick would begin leaving as soon as
    // the boarding ends.
    Distance = length - EndMargin;
    const Rotation facing = Path ? Path->GetRotationAtDistance(Distance) : Rotation();
    // The path's rotation follows increasing distance, so a rider who boards at the far end is
    // turned half round to face back along it.
    rotation = (Quaternion::FromAxisAngle(Vector3(0.0f, 0.0f, 1.0f), HalfTurn) * facing.ToQuaternion()).Normalized();
  } else {
    Distance = StartDistance;
    rotation = (Path ? Path->GetRotationAtDistance(EndMargin) : Rotation()).ToQuaternion();
  }
  TargetRotation = rotation;
  const Vector3 direction = Path ? Path->GetDirectionAtDistance(Distance) : Vector3(1.0f, 0.0f, 0.0f);
  // The view aims halfway, at 0.5, between the path's direction and the rider's target rotation.
  TargetViewRotation =
      Quaternion::Slerp(Rotation::FromDirection(direction).ToQuaternion(), TargetRotation, 0.5f).Normalized().ToRotation();
  TargetLocation = (Path ? Path->GetLocationAtDistance(Distance) : Vector3()) + BoardingOffset;
  StartRotation = occupant ? RootRotation(*occupant) : Quaternion::Identity();
  StartLocation = occupant ? RootLocation(*occupant) : Vector3();
  // Only the start of the blend is lowered here; the character itself moves with the first
  // BoardingStep.
  if (loweredStart) StartLocation.z -= LoweredStartDrop;
  StartViewRotation = occupant ? occupant->GetViewRotation() : Rotation();
  // From here on RideTick leaves a living rider alone until BoardingStep clears the flag.
  Blending = 1;
  if (occupant) {
    // A run's log shows each ride taken and ended.
    GW_LOG(LogActors, Display, "%s boarded by %s at distance %.1f", GetName().ToNarrowString().c_str(),
           occupant->GetName().ToNarrowString().c_str(), Distance);
    // The character's own input is cut for the ride; LeavingStep gives it back.
    if (PlayerControl* control = FirstPlayerControl(*this)) control->DisableInputFor(occupant);
    SetPathRideHold(occupant, this, true, PlacementRideBit);
    RaiseCharacterRideEvent(occupant, RideBoarding, NearStart());
  }
  // Feeds BoardingStep values from 0 to 1 over BlendSeconds.
  AddContextFunctionEntry(this, this, &PartsActorG::BoardingStep, NameValue("PathRideBoarding"),
                       0.0f, 1.0f, BlendSeconds, 2, 0);
  // With the triggers off, the rider's own passage through an end box raises no new check during
  // the ride.
  SetEndsOverlapping(false);
  SetRideCollision(false);
  if (occupant) SetMovementMode(occupant, MovementMode::Custom);
}

void PartsActorG::BoardingStep(ObjectBase* actor, float value) {
  auto* self = CastObject<PartsActorG>(actor);
  if (!self) return;
  Character* occupant = self->Occupant.Get();
  const bool present = occupant && !occupant->IsPendingKill();
  // A rider being destroyed is no longer moved, but the final step below still runs, so Blending
  // does not stay set.
  if (present) PlaceAtBlend(*self, *occupant, value);
  // Everything below happens once the blend is complete.
  if (value < 1.0f) return;
  self->Blending = 0;
  if (present) {
    self->ViewYawOffsetValue = self->ViewYawOffset();
    self->ViewPitchOffsetValue = self->ViewPitchOffset();
  }
  // The actor gets the input only now, so no axis moves the rider during the boarding blend.
  if (PlayerControl* control = FirstPlayerControl(*self)) control->EnableInputFor(self);
  if (occupant) RaiseCharacterRideEvent(occupant, RideOnPath, self->NearStart());
}

void PartsActorG::RideTick(float deltaSeconds) {
  (void)deltaSeconds;
  Character* occupant = Occupant.Get();
  if (!occupant) return;
  // The health test comes before the Blending test, so a rider who dies in the middle of a blend
  // is released too.
  if (!occupant->IsPendingKill() && GetGameCharacterHealth(occupant) > 0.0f) {
    if (Blending) return;
    const Vector3 direction = Path ? Path->GetDirectionAtDistance(Distance) : Vector3(1.0f, 0.0f, 0.0f);
    // The body is turned to the path's direction on each tick, so it follows the bends.
    TargetRotation = Rotation::FromDirection(direction).ToQuaternion();
    occupant->SetRotation(TargetRotation);
    if (Controller* controller = occupant->GetController()) controller->SetControlRotation(TargetViewRotation);
    // BeginLeave sets Blending, which keeps later ticks from starting the leaving again.
    if (Distance <= 0.0f || PathLength() <= Distance) BeginLeave();
    return;
  }
  // A dead or vanishing rider is dropped at once, without a leaving blend or ride event. The hold,
  // Occupant, Blending and both ends are reset so that the next character can board.
  if (auto* control = CastObject<PlayerControl>(occupant->GetController())) control->DisableInputFor(this);
  SetCharacterLastInteraction(occupant, this);
  SetPathRideHold(occupant, nullptr, false, PlacementRideBit);
  Occupant = nullptr;
  Blending = 0;
  SetEndsOverlapping(true);
  SetRideCollision(true);
}

void PartsActorG::BeginLeave() {
  Character* occupant = Occupant.Get();
  StartRotation = occupant ? RootRotation(*occupant) : Quaternion::Identity();
  StartLocation = occupant ? RootLocation(*occupant) : Vector3();
  StartViewRotation = occupant ? occupant->GetViewRotation() : Rotation();
  Vector3 direction = Path ? Path->GetDirectionAtDistance(Distance) : Vector3(1.0f, 0.0f, 0.0f);
  // The path's direction points toward the far end, so it is reversed in the first half: a rider
  // at distance 0 steps off backward past the start, one at the full length goes on past the
  // finish.
  if (Distance <= PathLength() * 0.5f) direction = direction * -1.0f;
  TargetLocation = StartLocation + direction * LeaveDistance;
  Rotation facing = Rotation::FromDirection(direction);
  TargetViewRotation = facing;
  // The view has already taken the full direction, slope included; the body keeps only the yaw, so
  // the character is set down upright.
  facing.pitch = 0.0f;
  facing.roll = 0.0f;
  TargetRotation = facing.ToQuaternion();
  Blending = 1;
  if (occupant) RaiseCharacterRideEvent(occupant, RideLeaving, NearStart());
  AddContextFunctionEntry(this, this, &PartsActorG::LeavingStep, NameValue("PathRideLeaving"),
                       0.0f, 1.0f, BlendSeconds, 2, 0);
  SetRideCollision(false);
}

void PartsActorG::LeavingStep(ObjectBase* actor, float value) {
  auto* self = CastObject<PartsActorG>(actor);
  if (!self) return;
  Character* occupant = self->Occupant.Get();
  if (occupant) PlaceAtBlend(*self, *occupant, value);
  if (value < 1.0f) return;
  if (occupant) {
    PlayerControl* control = FirstPlayerControl(*self);
    if (control) {
      // The actor lets go of the player's input before the character takes it back.
      control->DisableInputFor(self);
      control->EnableInputFor(occupant);
    }
    SetMovementMode(occupant, MovementMode::Walking);
    GW_LOG(LogActors, Display, "%s left by %s at distance %.1f", self->GetName().ToNarrowString().c_str(),
           occupant->GetName().ToNarrowString().c_str(), self->Distance);
    // Raised while Distance still holds the place of leaving, so NearStart names the end the rider
    // got off at.
    RaiseCharacterRideEvent(occupant, RideOff, self->NearStart());
    SetPathRideHold(occupant, nullptr, false, PlacementRideBit);
    // Cleared before the ends are switched on below, because CheckEnd turns every character away
    // while there is an Occupant.
    self->Occupant = nullptr;
  }
  self->Blending = 0;
  self->SetEndsOverlapping(true);
  self->SetRideCollision(true);
}

float PartsActorG::ViewPitchOffset() const {
  // Brought into one turn so that angles on either side of zero compare well: view pitch 10
  // against body pitch 350 gives -340, which becomes 20.
  return IntoOneTurn(TargetViewRotation.pitch - TargetRotation.ToRotation().pitch);
}
float PartsActorG::ViewYawOffset() const { return IntoOneTurn(TargetViewRotation.yaw - TargetRotation.ToRotation().yaw); }

GW_DESCRIBE_CLASS(PartsActorG, d) {
  d.Member("Speed", &PartsActorG::Speed)
      .Member("SpeedScale", &PartsActorG::SpeedScale)
      .Member("LeaveDistance", &PartsActorG::LeaveDistance)
      .Member("Locked", &PartsActorG::Locked)
      .Member("Distance", &PartsActorG::Distance)
      .Member("Blending", &PartsActorG::Blending);
  // SetUpRideInput binds by these names, so renaming one here means changing it there as well.
  d.Function("OnForwardAxis", &PartsActorG::OnForwardAxis, {"Value"})
      .Function("OnBackwardAxis", &PartsActorG::OnBackwardAxis, {"Value"})
      .Function("OnDirectionAxis", &PartsActorG::OnDirectionAxis, {"Value"})
      .Function("OnTurnAxis", &PartsActorG::OnTurnAxis, {"Value"});
}
