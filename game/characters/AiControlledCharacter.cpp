/*
 * Drives an AI creature: leaps from place to place, a charge run as a small state machine, and
 * turning by the steering's yaw. TickAlive orders each frame as leap, charge, turn. BeginCharge
 * sets the point, speed and time of a charge, SetAiState does the work of entering a state, and
 * TickCharge decides when to go on to the next. What the creature senses is passed to its
 * controller, which is also told of a character met at the end of a leap. OnStartPlay supplies the
 * home point, the usual speed and the patrol points that the rest relies on.
 */
#include "game/characters/AiControlledCharacter.h"

#include <algorithm>
#include <cmath>

#include "game/central/CentralAccess.h"
#include "game/base/NamedBindingList.h"
#include "game/characters/AiWandering.h"
#include "game/characters/CharacterAiController.h"
#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/CharacterGeometry.h"
#include "game/characters/CharacterMotionComponent.h"
#include "game/characters/CharacterPairLink.h"
#include "game/characters/ObjectEntryAtTransform.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/state/SaveFlagTable.h"
#include "runtime/ai/AiControl.h"
#include "runtime/platform/Random.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/world/SphereComponent.h"
#include "runtime/ai/SensingComponent.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/PathPart.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

using namespace AiTuning;

GW_DESCRIBE_CLASS(AiControlledCharacter, d) {
  d.Member("ExitEffect", &AiControlledCharacter::ExitEffect);
  d.Member("RequiresPath", &AiControlledCharacter::RequiresPath)
      .Member("CanClimb", &AiControlledCharacter::CanClimb)
      .Member("UsePath", &AiControlledCharacter::UsePath)
      .Member("CanLeap", &AiControlledCharacter::CanLeap)
      .Member("StayNearHome", &AiControlledCharacter::StayNearHome)
      .Member("LongReach", &AiControlledCharacter::LongReach)
      .Member("PatrolTag", &AiControlledCharacter::PatrolTag)
      .Member("ShowDebug", &AiControlledCharacter::ShowDebug)
      .Member("LeapSpeed", &AiControlledCharacter::LeapSpeed)
      .Member("BaseSpeed", &AiControlledCharacter::BaseSpeed)
      .Member("MaxLeapDistance", &AiControlledCharacter::MaxLeapDistance)
      .Member("LeashRadius", &AiControlledCharacter::LeashRadius)
      .Member("AlwaysPushForward", &AiControlledCharacter::AlwaysPushForward)
      .Member("AiState", &AiControlledCharacter::AiState);
  d.Function("ForwardSensedCharacterAtPoint", &AiControlledCharacter::ForwardSensedCharacterAtPoint,
             {"Actor", "Point", "Value"});
  d.Function("ForwardSensedCharacter", &AiControlledCharacter::ForwardSensedCharacter, {"Actor"});
  d.Function("OnCharacterDied", &AiControlledCharacter::OnCharacterDied, {"Character"});
  d.Function("SetAiState", &AiControlledCharacter::SetAiState, {"State"});
  d.Function("GetAiState", &AiControlledCharacter::GetAiState);
  d.Function("IsInAiState", &AiControlledCharacter::IsInAiState);
  d.Function("IsFreeForPairLink", &AiControlledCharacter::IsFreeForPairLink);
  d.Function("BeginCharge", &AiControlledCharacter::BeginCharge, {"Point"});
  d.Function("GetChargeSpeedRatio", &AiControlledCharacter::GetChargeSpeedRatio);
  d.Function("LeapTo", &AiControlledCharacter::LeapTo, {"Target"});
  d.Function("LeapDirect", &AiControlledCharacter::LeapDirect, {"Target"});
  d.Function("RestoreSpeedLimits", &AiControlledCharacter::RestoreSpeedLimits);
  d.Function("SetMoving", &AiControlledCharacter::SetMoving, {"On"});
  d.Function("SetTurningEnabled", &AiControlledCharacter::SetTurningEnabled, {"On"});
  d.Function("SetTurnInPlaceEnabled", &AiControlledCharacter::SetTurnInPlaceEnabled, {"On"});
  d.Function("SetSurfaceModeFlags", &AiControlledCharacter::SetSurfaceModeFlags, {"On"});
  d.Function("SetSurfaceMode", &AiControlledCharacter::SetSurfaceMode, {"On"});
  d.Function("ToggleSurfaceMode", &AiControlledCharacter::ToggleSurfaceMode);
  d.Function("IsStill", &AiControlledCharacter::IsStill);
  d.Function("HasPatrolPoints", &AiControlledCharacter::HasPatrolPoints);
  d.Function("IsTurnAngleWithin", &AiControlledCharacter::IsTurnAngleWithin, {"Angle"});
  d.Function("GetTurnAngle", &AiControlledCharacter::GetTurnAngle);
  d.Function("GetHomePoint", &AiControlledCharacter::GetHomePoint);
  d.Function("GetStartRotation", &AiControlledCharacter::GetStartRotation);
  d.Function("GetLeashCenter", &AiControlledCharacter::GetLeashCenter);
  d.Function("IsWithinLeash", &AiControlledCharacter::IsWithinLeash, {"Point"});
  d.Function("IsInsideLeash", &AiControlledCharacter::IsInsideLeash);
  d.Function("MoveToward", &AiControlledCharacter::MoveToward, {"Point"});
  d.Function("StopMoving", &AiControlledCharacter::StopMoving);
  d.Function("StartTurnInPlace", &AiControlledCharacter::StartTurnInPlace, {"Direction"});
  d.Function("EndTurnInPlace", &AiControlledCharacter::EndTurnInPlace);
  d.Function("IsUprightAndClear", &AiControlledCharacter::IsUprightAndClear, {"WithClearance"});
  d.Function("GetMeasuredTurn", &AiControlledCharacter::GetMeasuredTurn);
  d.Function("AttachToCarrier", &AiControlledCharacter::AttachToCarrier, {"Path"});
}

// Places the creature at the start of the path, distance 0, and then lets the first local player's
// control possess it. A null path changes nothing.
void AiControlledCharacter::AttachToCarrier(PathPart* path) {
  if (!path) return;
  PathDistance = 0.0f;
  // Clears bit 3 (value 8) of the word and leaves the other bits alone.
  if (ViewComponent) ViewComponent->ViewFlagWord &= ~(1u << 3);
  SetLocation(path->GetLocationAtDistance(0.0f));
  if (Controller* controller = GetController()) controller->SetControlRotation(path->GetRotationAtDistance(0.0f));
  FollowedPath = path;
  // The notice that the local control now has the creature is given the runtime's one sound
  // way, the control taking it: a bare assignment notice would leave the creature naming a
  // controller that does not hold it (and its end would let go of the control's own character).
  World* world = GetWorld();
  if (PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr) control->Possess(this);
}

// A creature that is held, already in the pair link or out of health is refused first; for the
// others save flag 8 decides.
bool AiControlledCharacter::IsFreeForPairLink() {
  if (IsHeld) return false;
  if (IsCharacterPairLinkMember(GetCharacterPairLink(), this)) return false;
  if (Health <= 0.0f) return false;
  return GetSaveFlag(this, 8);
}

namespace {
// The sensing lists find their handlers by name, so these two strings must stay equal to the names
// the class description registers for the functions. Renaming one side alone cuts the creature off
// from what it hears or sees.
NameValue HeardHandlerName() { return NameValue("ForwardSensedCharacterAtPoint"); }
NameValue SeenHandlerName() { return NameValue("ForwardSensedCharacter"); }

}  // namespace

// Turns a forward and an up axis into a rotation. Both must be unit length and at right angles, or
// the matrix below is no pure rotation. Forward X with up Z gives right = Y, a trace of 3, s = 4
// and the quaternion (0, 0, 0, 1), which is no rotation.
Quaternion AiFrameFromAxes(const Vector3& forward, const Vector3& up) {
  const Vector3 right = Vector3::Cross(up, forward);
  // Columns: forward, right, up (the images of X, Y and Z).
  const float m00 = forward.x, m01 = right.x, m02 = up.x;
  const float m10 = forward.y, m11 = right.y, m12 = up.y;
  const float m20 = forward.z, m21 = right.z, m22 = up.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  // The quaternion part that is large is taken from the diagonal and the others are divided by it,
  // so s stays well away from 0. With forward X and up -Z the diagonal is 1, -1, -1 and the trace
  // -1; the second case then gives s = 4 and (1, 0, 0, 0), a half turn about X.
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = Quaternion((m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s);
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = Quaternion(0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s);
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = Quaternion((m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s);
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = Quaternion((m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s);
  }
  return q.Normalized();
}

namespace {

TraceQueryParams IgnoringSelf(const AiControlledCharacter& creature) {
  return AiQueryParams(&creature, creature.GetController());
}

// The animation events of the charge and the leaps (ours).
namespace CreatureEvents {
constexpr const char* Poised = "CreaturePoised";
constexpr const char* Charge = "CreatureCharge";
constexpr const char* Obstacle = "CreatureHitObstacle";
constexpr const char* Caught = "CreatureCaught";
constexpr const char* Ended = "CreatureChargeEnded";
constexpr const char* Leap = "CreatureLeap";
constexpr const char* DirectLeap = "CreatureDirectLeap";
constexpr const char* LeapEnd = "CreatureLeapEnd";
constexpr const char* TurnEnd = "CreatureTurnEnd";
}  // namespace CreatureEvents

// The charge's obstacle: the plain placed actors the levels build their walls and floors of
// (ours). A prop or trigger of a class of its own leaves the charge running.
bool IsChargeObstacle(const Actor* actor) { return actor && actor->GetClass() == Actor::StaticClass(); }

// Actors that are not game characters are let through. A game character is held back when
// ScriptFlagM is set or when it cannot be sensed.
bool ForwardsFrom(const Actor* actor) {
  const auto* character = CastObject<GameCharacter>(actor);
  return !(character && (character->ScriptFlagM || !character->CanBeSensed()));
}
}  // namespace

AiControlledCharacter::AiControlledCharacter() {
  autoPossessAi = 3;
  aiControllerClass = CharacterAiController::StaticClass();
  SeparationSphere = CreateDefaultSubobject<SphereComponent>(NameValue("SeparationSphere"));
  SeparationSphere->AttachInConstructor(GetCapsuleComponent());
  SeparationSphere->SetSphereRadius(150.0f);
  SeparationSphere->SetCollisionProfileName(NameValue("OverlapAll"));
  if (CharacterMovementComponent* motion = GetCharacterMovement()) {
    motion->maxCustomSpeed = 130.0f;  // speed value A
    motion->maxSwimSpeed = 100.0f;    // speed value B
    // Unless something changes the walking limit before play starts, this 80 is also what
    // OnStartPlay keeps as RestoreSpeed.
    SetSpeedLimits(80.0f);
  }
  if (::SensingComponent* sensing = SensingComponent) {
    sensing->HeardList.AddUnique({WeakObjectRef(this), HeardHandlerName()});
    sensing->SeenList.AddUnique({WeakObjectRef(this), SeenHandlerName()});
  }
  MovementStatActive = false;
}

// The two limits: the free (flying) mode's, which the creature moves in, and the walking one.
float AiControlledCharacter::GetFirstSpeedLimit(const AiControlledCharacter& creature) {
  const CharacterMovementComponent* motion = creature.GetCharacterMovement();
  return motion ? motion->maxFlySpeed : 0.0f;
}

// Without a movement component this gives 0, which sends the callers that test for 0 or less into
// SetSpeedLimits; that does nothing without the component either.
float AiControlledCharacter::GetSecondSpeedLimit(const AiControlledCharacter& creature) {
  const CharacterMovementComponent* motion = creature.GetCharacterMovement();
  return motion ? motion->maxWalkSpeed : 0.0f;
}

// The two limits are written together, so that reading the walking one tells the flying one as
// well.
void AiControlledCharacter::SetSpeedLimits(float limit) {
  if (CharacterMovementComponent* motion = GetCharacterMovement()) {
    motion->maxFlySpeed = limit;
    motion->maxWalkSpeed = limit;
  }
}

Actor* AiControlledCharacter::GetAnchor() const { return Anchor.Get(); }

// The centre follows the anchor while it exists and falls back to HomePoint without one. An anchor
// with no root component has no place of its own and gives the world origin.
Vector3 AiControlledCharacter::GetLeashCenter() const {
  const Actor* anchor = GetAnchor();
  if (!anchor) return HomePoint;
  return anchor->GetRootComponent() ? anchor->GetLocation() : Vector3::Zero();
}

// With no anchor there is no leash, and each point counts as inside. Squares are compared to spare
// the root, and the edge is outside: for a radius of 10 and a point 10 away, 100 > 100 is false.
bool AiControlledCharacter::IsWithinLeash(const Vector3& point) const {
  if (!GetAnchor()) return true;
  return LeashRadius * LeashRadius > (GetLeashCenter() - point).LengthSquared();
}

void AiControlledCharacter::RaiseEvent(const char* name) {
  if (CharacterAnimationLogic* logic = GetAnimationLogic(this))
    CharacterAnimationLogic::RaiseAnimationLogicNamedEvent.Raise(logic, NameValue(name), this);
}

void AiControlledCharacter::RaiseEventWithValue(const char* name, float value) {
  if (CharacterAnimationLogic* logic = GetAnimationLogic(this))
    CharacterAnimationLogic::RaiseAnimationLogicNamedValueEvent.Raise(logic, NameValue(name), this, value);
}

// The value is a turning rate, not a heading: TickAlive multiplies it by the frame time and turns
// the creature by the result.
float AiControlledCharacter::GetMotionYaw() const {
  const auto* motion = CastObject<CharacterMotionComponent>(GetCharacterMovement());
  return motion ? motion->PlacedRotation[1] : 0.0f;
}

void AiControlledCharacter::SetMotionYaw(float yaw) {
  if (auto* motion = CastObject<CharacterMotionComponent>(GetCharacterMovement())) motion->PlacedRotation[1] = yaw;
}

// --- The charge

void AiControlledCharacter::SetAiState(uint8_t state) {
  // Does the work of entering a state once; the work of each frame is in TickCharge. A charge
  // turns to its point in 1, stands poised in 2 and runs in 3. It ends in 4 at an obstacle, in 5
  // at a character or in 6 otherwise, and 0 is the ordinary moving state. TickCharge does not
  // itself make the step from 2 to 3. Entering the current state again repeats its work, and an
  // unlisted number is stored with nothing else done.
  Controller* controller = GetController();
  auto* ai = CastObject<AiControl>(controller);
  auto stop = [&] {
    if (ai) ai->StopMovement();
  };
  switch (state) {
    case 0:
      stop();
      RestoreSpeedLimits();
      IsMoving = true;
      IsTurningEnabled = true;
      if (GetSecondSpeedLimit(*this) <= 0.0f) SetSpeedLimits(RestoreSpeed);
      TurnInPlaceEnabled = true;
      TurningInPlace = false;
      break;
    case 1:
      StopMoving();
      IsMoving = false;
      if (CharacterMovementComponent* motion = GetCharacterMovement()) {
        // Input still waiting is thrown away and the current move stopped, so that no leftover
        // push carries the creature off while it turns to the charge point.
        motion->ConsumeInputVector();
        motion->StopActiveMovement();
      }
      // Turning must stay on although moving is off: TickCharge leaves state 1 only when the turn
      // angle has come into its range.
      IsTurningEnabled = true;
      break;
    case 2:
      RaiseEvent(CreatureEvents::Poised);
      // The direction was settled in state 1. Turning in place is switched off so that the poised
      // creature keeps it.
      TurnInPlaceEnabled = false;
      TurningInPlace = false;
      break;
    case 3:
      RaiseEvent(CreatureEvents::Charge);
      // State 1 switched moving off for the turn; the run switches it on again.
      IsMoving = true;
      break;
    case 4:
      stop();
      RaiseEvent(CreatureEvents::Obstacle);
      StopMoving();
      break;
    case 5: {
      stop();
      RaiseEvent(CreatureEvents::Caught);
      StopMoving();
      stop();
      if (auto* c = CastObject<CharacterAiController>(controller)) {
        GameCharacter* target = c->FindTarget();
        // A player's control is told when the caught character is one it drives and is not a
        // PlayerCharacterMain. For a PlayerCharacterMain or a character without a local control no
        // notice is given.
        if (target && !CastObject<PlayerCharacterMain>(target))
          if (LocalPlayerControl* control = AsLocalPlayerControl(target->GetController())) NotifyControlReachedByAi(control);
      }
      break;
    }
    case 6:
      stop();
      RaiseEvent(CreatureEvents::Ended);
      StopMoving();
      break;
    default:
      break;
  }
  // Stored after the switch, so code that runs during the entering work still reads the state
  // being left.
  AiState = state;
}

void AiControlledCharacter::BeginCharge(Vector3 point) {
  // Kept in a member because the states read it frame after frame: 1 turns toward it, and 3 runs
  // toward it and measures the distance left.
  StatePoint = point;
  // Sets the two flags just as SetSurfaceModeFlags does, without calling the motion's own
  // SetSurfaceMode.
  if (auto* motion = CastObject<CharacterMotionComponent>(GetCharacterMovement())) motion->SurfaceModeActive = true;
  SurfaceModeOn = true;
  // A charge that cannot get on ends as blocked.
  if (auto* control = CastObject<AiControl>(GetController())) control->SetMoveBlockDetection(true);
  const auto n = static_cast<float>(PlatformRand());
  // The random number is used as it comes, not scaled to 0..1, so the bracket is the speed added
  // for each unit of it; a negative bracket makes higher numbers slower. The result is stored
  // unclamped, and just the limits below are held at 0 or more.
  ChargeSpeed = BaseSpeed - LiftHeight + n * (BaseSpeed * ChargeSpreadFactor - ChargeSpreadOffset);
  // A speed that comes out 0 or negative stands the creature still and leaves no time to run:
  // the charge ends on its first charging frame.
  SetSpeedLimits(std::max(ChargeSpeed, 0.0f));
  // The length of the point itself, from the world origin (not its distance from the creature).
  ChargeTimeLeft = ChargeSpeed > 0.0f ? StatePoint.Length() * (1.0f / ChargeSpeed) : 0.0f;
  // Comes last, since state 1 makes the creature turn to StatePoint from the next TickCharge on.
  // The time set above does not run during the turn: it is counted down in state 3.
  SetAiState(1);
}

// For example 300 / 400 = 0.75. It can be negative, because ChargeSpeed is kept unclamped, and is
// 0 when BaseSpeed is not positive.
float AiControlledCharacter::GetChargeSpeedRatio() const { return BaseSpeed > 0.0f ? ChargeSpeed / BaseSpeed : 0.0f; }

// --- Leaps

float AiControlledCharacter::LeapTo(Transform target) {
  // A refused leap returns 0 and leaves the leap fields and any turn in place as they were.
  if (GaugeSuppressed) return 0.0f;
  EndTurnInPlace();
  LeapTargetTransform = target;
  LeapStartPoint = GetLocation();
  // Start and target are both kept for the whole leap, because UpdateLeap works out each frame's
  // placement from them and not from the last placement.
  LeapStartTransform = GetRootComponent() ? GetRootComponent()->GetWorldTransform() : Transform::Identity();
  // This is what makes TickAlive move the creature through UpdateLeap. LeapDirect leaves it alone
  // and uses just the timer.
  IsLeaping = true;
  LeapDistance = (GetLocation() - target.translation).Length();
  // Without a positive speed the leap takes no time: the next frame ends it at fraction 1.0.
  LeapDuration = LeapSpeed > 0.0f ? LeapDistance / LeapSpeed : 0.0f;
  // A leap of 600 at speed 300 lasts 2 seconds. When 0.5 are left, TickAlive works out (2 - 0.5) /
  // 2 = 0.75 as the fraction for UpdateLeap.
  LeapTimeLeft = LeapDuration;
  RaiseEvent(CreatureEvents::Leap);
  if (auto* c = CastObject<CharacterAiController>(GetController())) c->ForcedMove = false;
  return LeapTimeLeft;
}

float AiControlledCharacter::LeapDirect(Transform target) {
  // The turn in place is ended here by hand, its event carrying the angle reached.
  RaiseEventWithValue(CreatureEvents::TurnEnd, TurnAngle);
  TurningInPlace = false;
  LeapTargetTransform = target;
  LeapTimeLeft = LeapSpeed > 0.0f ? (GetLocation() - target.translation).Length() * (1.0f / LeapSpeed) : 0.0f;
  // The movement itself is left to this entry, which lasts for the flight and the pause after it.
  // LeapTimeLeft covers the flight alone, so the end event comes before the pause is over: 600 at
  // speed 300 gives a timer of 2 and a returned time of 2 + LeapEndPause.
  AddObjectEntryAtTransform(this, this, target, Vector3::Zero(), LeapTimeLeft + LeapEndPause, 0, 1, 0);
  RaiseEvent(CreatureEvents::DirectLeap);
  return LeapTimeLeft + LeapEndPause;
}

// Places the creature for fraction x of the leap, 0 at the start and 1 at the target. True means
// the leap is over, and TickAlive then ends its timer.
bool AiControlledCharacter::UpdateLeap(float x) {
  // A leap suppressed on its way ends where the creature is at that moment, without moving it to
  // the target.
  if (GaugeSuppressed) {
    IsLeaping = false;
    return true;
  }
  const Vector3 S = LeapStartPoint;
  const Vector3 T = LeapTargetTransform.translation;
  const Vector3 d = AiUnitVector(T - S);
  const Vector3 p = S + (T - S) * x;
  // The way left is (1 - x) of the distance, so for a leap that covers some distance this holds
  // while x is at most 0.5. The rise is added to the stored start transform, so it builds up from
  // frame to frame and shrinks as x grows.
  if ((T - p).Length() >= LeapDistance * 0.5f)
    LeapStartTransform.translation.z += static_cast<float>(static_cast<double>((1.0f - x) * LeapArcRise) * LeapArcScale);
  Transform M;
  // Up to LeapBlendStart the creature stays at the lifted start, and from LeapBlendEnd on it is at
  // the target. Between the two x is used directly, not rescaled to that range: where 0.5 lies
  // between them, it puts the creature halfway.
  if (x <= LeapBlendStart) {
    M = LeapStartTransform;
  } else if (x >= LeapBlendEnd) {
    M = LeapTargetTransform;
  } else {
    M.translation = LeapStartTransform.translation + (LeapTargetTransform.translation - LeapStartTransform.translation) * x;
    M.scale = LeapStartTransform.scale + (LeapTargetTransform.scale - LeapStartTransform.scale) * x;
    Quaternion q = LeapStartTransform.rotation;
    const Quaternion t = LeapTargetTransform.rotation;
    // q and -q are the same rotation, but blending between opposite signs would go the long way
    // round. A negative dot product shows that case, and the flip takes the short way. The blend
    // is linear, so its result is shorter than unit length and is normalised.
    if (Quaternion::Dot(q, t) < 0.0f) q = Quaternion(-q.x, -q.y, -q.z, -q.w);
    M.rotation = Quaternion(q.x * (1.0f - x) + t.x * x, q.y * (1.0f - x) + t.y * x, q.z * (1.0f - x) + t.z * x,
                            q.w * (1.0f - x) + t.w * x)
                     .Normalized();
  }
  SetTransform(M, true);
  if (x < 1.0f) return false;
  IsLeaping = false;
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  const RoundVolume* capsule = GetCapsuleComponent();
  if (!scene || !capsule) return true;
  const Vector3 from = GetLocation();
  // SensedMemoryTime serves as a plain factor here: the sweep reaches that many scaled capsule
  // radii past the landing point, on along the leap's direction.
  const float length = capsule->capsuleRadius * SmallestAbsoluteScale(*capsule) * SensedMemoryTime;
  const Quaternion orientation = GetRootComponent() ? GetRootComponent()->GetWorldQuaternion() : Quaternion::Identity();
  std::vector<HitResult> hits;
  scene->SweepMulti(hits, from, from + d * length, orientation, CollisionChannel_Visibility,
                    CollisionShape::MakeSphere(SurfaceOffset), IgnoringSelf(*this));
  // The first game character among the hits is the one the controller hears of; the loop stops
  // there even when more were hit.
  for (const HitResult& hit : hits) {
    auto* character = CastObject<GameCharacter>(hit.actor.Get());
    if (!character) continue;
    if (auto* c = CastObject<CharacterAiController>(GetController())) c->OnLeapHitCharacter(character);
    break;
  }
  return true;
}

// --- Switches

void AiControlledCharacter::RestoreSpeedLimits() { SetSpeedLimits(RestoreSpeed); }

void AiControlledCharacter::SetMoving(bool on) {
  IsMoving = on;
  if (on) {
    IsTurningEnabled = true;
    // A limit of 0 or less, such as BeginCharge sets for a speed that comes out at 0 or below,
    // would hold the creature still although it is told to move. A positive limit is left as it
    // is.
    if (GetSecondSpeedLimit(*this) <= 0.0f) SetSpeedLimits(RestoreSpeed);
  } else if (CharacterMovementComponent* motion = GetCharacterMovement()) {
    motion->ConsumeInputVector();
    motion->StopActiveMovement();
  }
}

void AiControlledCharacter::SetTurningEnabled(bool on) {
  IsTurningEnabled = on;
  // A rate left over from the steering would otherwise turn the creature again as soon as turning
  // is switched back on.
  if (!on) SetMotionYaw(0.0f);
}

void AiControlledCharacter::SetTurnInPlaceEnabled(bool on) {
  TurnInPlaceEnabled = on;
  // Cleared for on as well as off, so either call breaks off a turn in place that is under way.
  TurningInPlace = false;
}

// Writes the two flags and nothing more; SetSurfaceMode and ToggleSurfaceMode go through the
// motion's own method.
void AiControlledCharacter::SetSurfaceModeFlags(bool on) {
  if (auto* motion = CastObject<CharacterMotionComponent>(GetCharacterMovement())) motion->SurfaceModeActive = on;
  SurfaceModeOn = on;
}

void AiControlledCharacter::SetSurfaceMode(bool on) {
  // The motion is called on a change alone. BeginCharge and SetSurfaceModeFlags also write
  // SurfaceModeOn, so after they set it a call with the same value does not reach the motion.
  if (on != SurfaceModeOn)
    if (auto* motion = CastObject<CharacterMotionComponent>(GetCharacterMovement())) motion->SetSurfaceMode(on);
  SurfaceModeOn = on;
}

void AiControlledCharacter::ToggleSurfaceMode() {
  SurfaceModeOn = !SurfaceModeOn;
  if (auto* motion = CastObject<CharacterMotionComponent>(GetCharacterMovement())) motion->SetSurfaceMode(SurfaceModeOn);
}

bool AiControlledCharacter::FindSurfacePointInCone(Transform& out, const Vector3& direction, float distance,
                                                   float coneDegrees, const Actor* ignore, bool force) {
  // Tries random directions in the cone until a swept sphere meets a surface worth leaping to, and
  // gives the placement for sitting on it. With force the first surface that is neither a
  // character nor the ignored actor will do, and the leash is not asked. On false, out is still
  // filled, with a point a short step ahead.
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  const Vector3 self = GetLocation();
  if (scene) {
    const TraceQueryParams params = IgnoringSelf(*this);
    for (int tries = SurfaceTries; tries > 0; --tries) {
      const Vector3 d = AiRandomDirectionInCone(direction, coneDegrees * DegreesToRadians);
      HitResult hit;
      if (!scene->SweepSingle(hit, self, self + d * distance, Rotation::FromDirection(d).ToQuaternion(),
                              CollisionChannel_Visibility, CollisionShape::MakeSphere(SurfaceSweepRadius), params))
        continue;
      const Actor* actor = CastObject<Actor>(hit.actor.Get());
      // Applies with force too: a character or the ignored actor is no place to land.
      if (!actor || actor == ignore || CastObject<Character>(actor)) continue;
      // True when the point is far enough from the ignored actor, or when there is none to keep
      // away from.
      const bool near = !ignore || (hit.location - ignore->GetLocation()).Length() > MinLeapDistance;
      // The product with the down direction is 1 for a flat ceiling, 0 for a wall and -1 for a
      // floor. Values above CeilingCosine are refused, which rules out surfaces that face down too
      // much.
      const bool steep = Vector3::Dot(hit.impactNormal, Vector3::Up() * -1.0f) <= CeilingCosine;
      // Besides the distance, a difference in height is needed, so a spot level with the creature
      // does not count.
      const bool good = steep && (hit.location - self).Length() > MinSurfaceDistance && near &&
                        std::fabs(hit.location.z - self.z) > LiftDistance;
      if (!force && !good) continue;
      const Vector3 toHit = hit.impactPoint - self;
      // Takes out the part of the way that goes into the surface, which leaves the direction along
      // it. The frame below needs such a forward at right angles to the normal.
      Vector3 along = AiUnitVector(toHit - hit.impactNormal * Vector3::Dot(toHit, hit.impactNormal));
      // A head-on hit leaves nothing along the surface: way (100, 0, 0) and normal (-1, 0, 0) give
      // a product of -100 and a rest of zero. A direction across the normal is then used instead.
      if (along == Vector3::Zero()) along = AiUnitVector(Vector3::Cross(hit.impactNormal, Vector3::Right()));
      out = Transform::Identity();
      out.rotation = AiFrameFromAxes(along, hit.impactNormal);
      // Held off the surface along its normal, so that the creature's centre does not lie in it.
      out.translation = hit.impactPoint + hit.impactNormal * SurfaceOffset;
      if (force || IsWithinLeash(out.translation)) return true;
    }
  }
  out = GetRootComponent() ? GetRootComponent()->GetWorldTransform() : Transform::Identity();
  out.translation = self + GetForwardVector() * ShortStep;
  return false;
}

bool AiControlledCharacter::FindLeapLandingPoint(Vector3& out, const Vector3& direction, float distance,
                                                 const Actor* ignore) const {
  // Looks for ground to leap to in a given direction at the creature's own height: a capsule sweep
  // finds how far the way is open, then a line straight down looks for something to stand on.
  // Where no ground is found, out is not written.
  if (!IsUprightAndClear()) return false;
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (!scene) return false;
  TraceQueryParams params = IgnoringSelf(*this);
  params.ExcludeActor(ignore);
  const Vector3 self = GetLocation();
  const Vector3 end = self + direction * distance;
  HitResult hit;
  const bool blocked = scene->SweepSingle(hit, self, end, Quaternion(), CollisionChannel_Visibility,
                                          CollisionShape::MakeCapsule(LandingSweepRadius, LandingSweepHalfHeight), params);
  // A blocked way ends LiftHeight short of the hit, so that the line down starts in front of the
  // obstacle and not inside it. An open way is used to its full length.
  const Vector3 probeStart = blocked && hit.actor.Get() ? hit.location - direction * LiftHeight : end;
  const Vector3 probeEnd = probeStart - Vector3(0.0f, 0.0f, CatchDistance);
  const ObjectQueryParams everything{CollisionChannel_StaticGeometry, CollisionChannel_Dynamic, CollisionChannel_Character};
  HitResult ground;
  if (!scene->LineTraceSingleByObjectType(ground, probeStart, probeEnd, everything, params) || !ground.actor.Get())
    return false;
  // The ground supplies x and y and the creature its own z. From (0, 0, 100), ground at (300, 400,
  // 20) gives (300, 400, 100), so the distance tested next is the level one, 500 and not the
  // slanted way down.
  out = Vector3(ground.location.x, ground.location.y, self.z);
  return (self - out).Length() >= MinLeapDistance;
}

void AiControlledCharacter::ForwardSensedCharacterAtPoint(Actor* actor, Vector3 point, float value) {
  auto* controller = CastObject<NpcControllerBase>(GetController());
  if (controller && ForwardsFrom(actor)) controller->ReactToCharacterAtPoint(actor, point, value);
}

void AiControlledCharacter::ForwardSensedCharacter(Actor* actor) {
  auto* controller = CastObject<NpcControllerBase>(GetController());
  if (!controller || !ForwardsFrom(actor)) return;
  // Set for what is seen, not for what is heard, and before the controller reacts. It is the flag
  // IsUserBusy reports to the actor code.
  InteractionActive = true;
  controller->ReactToCharacter(actor);
}

// Bound in OnStartPlay to the local control's death notices. For a player's character it puts the
// saved value back and clears the extra part; other deaths change nothing.
void AiControlledCharacter::OnCharacterDied(ObjectBase* character) {
  if (!::IsPlayerControlled(character)) return;
  RestorableValue = SavedRestorableValue;
  RestorableValueExtra = 0;
}

// A player's control and the creature's own AI controller both switch the surface mode on. The AI
// controller is also set to roam around the creature, unless that one is to stay near home. A null
// controller, when one is let go, stops after the base class.
void AiControlledCharacter::OnControllerAssigned(Controller* controller) {
  GameCharacter::OnControllerAssigned(controller);
  if (!controller) return;
  if (AsLocalPlayerControl(controller)) {
    SetSurfaceMode(true);
  } else if (auto* ai = CastObject<CharacterAiController>(controller)) {
    SetSurfaceMode(true);
    if (!StayNearHome) ai->RoamAroundSelf = true;
  }
}

void AiControlledCharacter::ApplySequenceStep(uint8_t step) {
  // The steps of an attack: 1 begins it, 3 opens the attack window, 4 closes it and 6 finishes,
  // with the strike falling in 6. Without a CharacterAiController the steps still change the
  // creature's own movement and surface mode.
  auto* c = CastObject<CharacterAiController>(GetController());
  switch (step) {
    case 1:
      if (c) c->IsAttacking = true;
      StopMoving();
      // The motion's own method must come before the flags: once SetSurfaceModeFlags has cleared
      // SurfaceModeOn, this test would no longer let the call through.
      if (SurfaceModeOn)
        if (auto* motion = CastObject<CharacterMotionComponent>(GetCharacterMovement())) motion->SetSurfaceMode(false);
      SetSurfaceModeFlags(false);
      StopCurrentAction();
      break;
    case 3:
      if (!c) break;
      c->AttackWindowOpen = true;
      // The same save flag that IsFreeForPairLink asks for.
      if (GetSaveFlag(this, 8)) c->AttackWindowValue = 7.0f;
      break;
    case 4:
      if (c) c->AttackWindowOpen = false;
      break;
    case 6:
      if (!c) break;
      c->IsAttacking = false;
      // The strike needs the window closed by step 4. If it is still open here, the attack ends
      // with no strike and no cooldown.
      if (!c->AttackWindowOpen) {
        c->ActionCooldown = KillCooldown;
        // Looked up for the log line alone, and may be null there.
        const GameCharacter* target = c->FindTarget();
        GW_LOG(LogAi, Display, "creature %s strikes %s at %.3f s", GetName().ToNarrowString().c_str(),
               target ? target->GetName().ToNarrowString().c_str() : "(none)",
               GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0f);
        c->KillTarget();
      }
      // Step 1 left SurfaceModeOn false, so this counts as a change and reaches the motion.
      SetSurfaceMode(true);
      IsMoving = true;
      IsTurningEnabled = true;
      if (GetSecondSpeedLimit(*this) <= 0.0f) SetSpeedLimits(RestoreSpeed);
      break;
    default:
      break;
  }
}

void AiControlledCharacter::TickAlive(float dt) {
  GameCharacter::TickAlive(dt);
  if (auto* motion = CastObject<CharacterMotionComponent>(GetCharacterMovement())) motion->SurfaceFlagB = SurfaceFlagValue;
  // With no health left or ScriptFlagD set, a running charge is closed in two steps: 6 raises its
  // end event and stops the movement, 0 restores the speed limits and switches. The return then
  // keeps leap, charge and turning from running.
  if (ScriptFlagD || Health <= 0.0f) {
    if (AiState != 0) {
      SetAiState(6);
      SetAiState(0);
    }
    return;
  }
  // Flips from frame to frame: 1 goes to 0, 0 to -1, and -1 is first set to 1 and so comes to 0
  // again. After the first frames the value alternates between 0 and -1.
  if (FrameToggle < 0) FrameToggle = 1;
  FrameToggle -= 1;
  if (LeapTimeLeft > 0.0f) {
    LeapTimeLeft -= dt;
    if (IsLeaping) {
      // A leap of no duration is at its end at once.
      const float x = LeapDuration > 0.0f ? std::clamp((LeapDuration - LeapTimeLeft) / LeapDuration, 0.0f, 1.0f) : 1.0f;
      // A finished or suppressed leap pushes the timer below 0, so that the test below ends it in
      // this same frame and not in the next.
      if (UpdateLeap(x)) LeapTimeLeft = -1.0f;
    }
    // Reached for both kinds of leap, so a LeapDirect flight gets its end event here too, although
    // UpdateLeap did not run for it.
    if (LeapTimeLeft <= 0.0f) {
      RaiseEvent(CreatureEvents::LeapEnd);
      IsLeaping = false;
    }
  } else if (IsLeaping) {
    // A surface leap that was given no time still lands, at fraction 1.0.
    if (UpdateLeap(1.0f)) LeapTimeLeft = -1.0f;
    RaiseEvent(CreatureEvents::LeapEnd);
    IsLeaping = false;
  }
  // Runs after the leap has moved the creature, so the charge measures from this frame's place.
  TickCharge(dt);
  // The steering's yaw turns the creature about its own up axis.
  const float yaw = GetMotionYaw();
  // A turn in place and a local player's control each turn the creature in their own way, so the
  // steering's rate is left out for them. The up axis is in world space, which is why the turn is
  // multiplied on the left; normalising keeps rounding errors from adding up.
  if (yaw != 0.0f && IsTurningEnabled && !TurningInPlace && !AsLocalPlayerControl(GetController()))
    SetRotation((Quaternion::FromAxisAngle(GetUpVector(), yaw * dt) * GetQuaternion()).Normalized());
}

void AiControlledCharacter::TickCharge(float dt) {
  switch (AiState) {
    case 1: {
      Vector3 point = StatePoint;
      SteerToward(point, false);
      // Waits until the turn has brought the angle into the range. BaseInterval is used here as
      // the upper bound of that angle.
      if (AimLowerBound <= TurnAngle && TurnAngle <= BaseInterval) SetAiState(2);
      break;
    }
    case 2: {
      auto* c = CastObject<CharacterAiController>(GetController());
      // ConeStep is the reach here: a target at that distance or beyond, or one the controller may
      // not act on, leaves the creature poised.
      if (!c || !(c->DistanceToTarget() < ConeStep) || !c->CanActOnTarget()) break;
      const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
      HitResult hit;
      // The line toward the target must meet a game character first; a wall between them stops the
      // catch. The character it meets need not be the target itself.
      if (scene && scene->LineTraceSingle(hit, GetLocation(), AiLocationOf(c->FindTarget()), CollisionChannel_Visibility,
                                          TraceQueryParams::Construct(NameValue(), this)) &&
          CastObject<GameCharacter>(hit.actor.Get()))
        SetAiState(5);
      break;
    }
    case 3: {
      MoveToward(StatePoint);
      // Here ConeStep is a speed: the creature is pressed down along the world's vertical by that
      // much a second while it runs.
      AddOffset(-Vector3::Up() * (ConeStep * dt), true);
      // The probe starts above the creature along its own up axis, so that the surface it runs on
      // is not taken for something in its way.
      const Vector3 from = GetLocation() + GetUpVector() * LiftHeight;
      const Vector3 to = from + GetForwardVector() * ClimbCone;
      HitResult probe;
      const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
      const bool hitSomething = scene && scene->SweepSingle(probe, from, to, Quaternion::Identity(), CollisionChannel_Visibility,
                                                           CollisionShape::MakeSphere(SurfaceOffset),
                                                           TraceQueryParams::Construct(NameValue(), this));
      // Ends the run outside the leash or when the creature points too steeply upward. The checks
      // below still run in this frame, so a character or an obstacle ahead can turn 6 into 5 or 4.
      if (!IsInsideLeash() || static_cast<double>(Vector3::Dot(GetForwardVector(), Vector3::Up())) > CeilingCosine)
        SetAiState(6);
      const Actor* actor = hitSomething ? CastObject<Actor>(probe.actor.Get()) : nullptr;
      if (actor) {
        // A character ahead ends the run as caught, a plain placed actor as blocked. Another kind
        // of actor changes nothing, and in such a frame arrival and time are not looked at either.
        if (CastObject<GameCharacter>(actor))
          SetAiState(5);
        else if (IsChargeObstacle(actor))
          SetAiState(4);
      } else if ((GetLocation() - StatePoint).Length() < EscapeCone || ChargeTimeLeft <= 0.0f) {
        // Arrived or out of time. EscapeCone is used as the distance at which the point counts as
        // reached.
        SetAiState(6);
      }
      // Taken off after the check, so a charge that begins with some time left gets at least this
      // one frame of running.
      ChargeTimeLeft -= dt;
      break;
    }
    default:
      break;
  }
}

// Calls Character's version by name and so passes over whatever GameCharacter, the nearer base,
// would do on landing.
void AiControlledCharacter::OnLanded(const HitResult& hit, float verticalSpeed) { Character::OnLanded(hit, verticalSpeed); }

void AiControlledCharacter::OnStartPlay() {
  // First, because the base start of play is where the controller is taken; the settings applied
  // at the end build on that.
  GameCharacter::OnStartPlay();
  if (CharacterMovementComponent* motion = GetCharacterMovement()) motion->SetMovementMode(MovementMode::Flying, 0);
  if (!PatrolTag.IsNone()) {
    std::vector<Actor*> tagged;
    CollectWorldActorsWithTag(this, PatrolTag, tagged);
    PatrolPoints.assign(tagged.begin(), tagged.end());
  }
  // Read before the limits are written below, so it keeps the walking speed the creature came into
  // play with. The switches and SetAiState go back to this value.
  RestoreSpeed = GetSecondSpeedLimit(*this);
  if (CharacterMovementComponent* motion = GetCharacterMovement()) {
    motion->maxCustomSpeed = static_cast<float>(static_cast<double>(RestoreSpeed) * StartSpeedFactor);
    // Makes the flying limit equal to the walking one, as SetSpeedLimits does later.
    motion->maxFlySpeed = RestoreSpeed;
  }
  // The place itself is home at first. If the line down finds ground within HomeProbeDepth, home
  // moves to HomeLift above it: ground at z 40 gives 40 + HomeLift. Over a deeper drop the start
  // place remains.
  HomePoint = GetLocation();
  if (const PhysicsScene* scene = PhysicsScene::Find(GetWorld())) {
    HitResult hit;
    if (scene->LineTraceSingle(hit, HomePoint, HomePoint - Vector3::Up() * HomeProbeDepth, CollisionChannel_Visibility,
                               TraceQueryParams::Construct(NameValue(), this)))
      HomePoint = hit.location + Vector3::Up() * HomeLift;
  }
  StartRotation = GetRootComponent() ? GetRootComponent()->GetWorldRotation() : Rotation();
  // Bound again: a class file may have replaced the sensing part since construction.
  if (::SensingComponent* sensing = SensingComponent) {
    // AddUnique keeps a part that was already bound in the constructor from calling the handlers
    // twice.
    sensing->HeardList.AddUnique({WeakObjectRef(this), HeardHandlerName()});
    sensing->SeenList.AddUnique({WeakObjectRef(this), SeenHandlerName()});
  }
  // Without a local control, or one with no handler list, there is nothing to bind and
  // OnCharacterDied is not called this way.
  if (NamedBindingList* handlers = GetControlCharacterDiedHandlers(GetLocalPlayerControl(this)))
    AddUniqueDynamicBinding(*handlers, this, HandlerNameOf(u"AiControlledCharacter::OnCharacterDied"));
  // The controller was taken during the base start of play, before the patrol points were known.
  if (auto* ai = CastObject<CharacterAiController>(GetController())) ai->ApplyCharacterSettings();
}
