/*
 * Drives a character that rushes at a target point, catches a player character it touches on the
 * way and lets it go on arrival. TickAlive does the work: it measures the character's own motion,
 * holds a locally controlled one to its leash, then acts on MotionMode. A pursuit starts with
 * TargetPoint filled in and MotionMode at 2; arrival turns it to 3, and the next tick that gets as
 * far as the mode switch releases the catch and returns to 0. SeenCharacter and CaughtCharacter
 * last between frames as weak pointers, since either actor may go away meanwhile.
 */
#include "game/characters/CustomMotionCharacter.h"

#include <algorithm>
#include <vector>

#include "game/characters/AiWandering.h"
#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/CustomMotionComponent.h"
#include "game/central/CentralAccess.h"
#include "game/characters/PlayerCharacterMain.h"
#include "runtime/navigation/WorldNavigation.h"
#include "runtime/object/Objects.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/Controller.h"
#include "runtime/world/PhysicsVolume.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/world/World.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(CustomMotionCharacter, d) {
  d.Member("CustomRangeA", &CustomMotionCharacter::CustomRangeA)
      .Member("CustomRangeB", &CustomMotionCharacter::CustomRangeB)
      .Member("CarryEnabled", &CustomMotionCharacter::CarryEnabled)
      .Member("RoamRadius", &CustomMotionCharacter::RoamRadius)
      .Member("EffectTemplate", &CustomMotionCharacter::EffectTemplate);
  d.Function("GetLookPoint", &CustomMotionCharacter::GetLookPoint);
  d.Function("GetLeashFraction", &CustomMotionCharacter::GetLeashFraction);
  d.Function("GetYawToLookPoint", &CustomMotionCharacter::GetYawToLookPoint)
      .Function("GetCustomFloatA", &CustomMotionCharacter::GetCustomFloatA)
      .Function("GetCustomFloatB", &CustomMotionCharacter::GetCustomFloatB)
      .Function("GetCustomVector", &CustomMotionCharacter::GetCustomVector);
  d.Event(CustomMotionCharacter::CustomCharacterSeen)
      .Event(CustomMotionCharacter::CustomCharacterCaught)
      .Event(CustomMotionCharacter::CustomCharacterReleased);
}

CustomMotionCharacter::CustomMotionCharacter()
    : GameCharacter(UseCharacterMotionComponent(CustomMotionComponent::StaticClass())) {
  CharacterKind = 3;
  MovementStatActive = false;
}

CustomMotionComponent* CustomMotionCharacter::GetCachedCustomMotionComponent() {
  // A component that has gone reads as null and is looked up again; a failed cast stores null, so
  // the next call tries once more.
  if (CustomMotionComponent* cached = cachedCustomMotion_.Get()) return cached;
  auto* motion = CastObject<CustomMotionComponent>(GetCharacterMovement());
  cachedCustomMotion_ = motion;
  return motion;
}

Vector3 CustomMotionCharacter::GetLookPoint() const {
  // A locally controlled one looks along its own facing and ignores the stored LookPoint.
  if (IsLocallyControlled) return AiLocationOf(this) + GetForwardVector() * LookDistance;
  return LookPoint;
}

float CustomMotionCharacter::GetLeashFraction() const {
  // Guards the division below. With a range of 5000, a LeashDistance of 1250 gives 0.75.
  if (CustomRangeA <= 0.0f) return 0.0f;
  return std::clamp(1.0f - LeashDistance / CustomRangeA, 0.0f, 1.0f);
}

void CustomMotionCharacter::OnStartPlay() {
  GameCharacter::OnStartPlay();
  PlayStartLocation = AiLocationOf(this);
}

void CustomMotionCharacter::OnControllerAssigned(Controller* controller) {
  GameCharacter::OnControllerAssigned(controller);
  if (CustomMotionComponent* motion = GetCachedCustomMotionComponent()) motion->NotPlayer = !IsLocallyControlled;
  // TickAlive measures the leash from here, so a new control assignment moves its centre.
  ControlStartLocation = AiLocationOf(this);
}

namespace {
void RaiseNamed(GameCharacter* character, const char* name) {
  if (CharacterAnimationLogic* logic = character ? GetAnimationLogic(character) : nullptr)
    CharacterAnimationLogic::RaiseAnimationLogicNamedEvent.Raise(logic, NameValue(name), character);
}
}  // namespace

// The event names are ours.
void CustomMotionCharacter::RaiseAnimationEventA(GameCharacter* character) { RaiseNamed(character, "PackRecover"); }
void CustomMotionCharacter::RaiseAnimationEventB(GameCharacter* character) { RaiseNamed(character, "PackPrepare"); }
void CustomMotionCharacter::RaiseAnimationEventC(GameCharacter* character) { RaiseNamed(character, "PackDash"); }

Vector3 CustomMotionCharacter::PursuitPushVector(const Vector3& self, const Vector3& other) {
  const float length = other.Length();
  // Negated so that a NaN length also ends here instead of reaching the division.
  if (!(length > 0.0f)) return Vector3::Zero();
  return (other - self) / length;
}

// Looks at a single hit, so when that is not a player character the answer is null. A find also
// writes SeenLocation and raises the event, but storing the result in SeenCharacter is left to the
// caller.
PlayerCharacterMain* CustomMotionCharacter::FindMainPlayerToward(const Vector3& point) {
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  const RoundVolume* capsule = GetCapsuleComponent();
  if (!scene || !capsule) return nullptr;
  const CollisionShape shape = CollisionShape::MakeCapsule(capsule->GetScaledCapsuleRadius() * SweepRadiusFactor,
                                                           capsule->GetScaledCapsuleHalfHeight());
  HitResult hit;
  if (!scene->SweepSingle(hit, AiLocationOf(this), point, Quaternion::Identity(), CollisionChannel_Visibility, shape,
                          AiQueryParams(this, nullptr)))
    return nullptr;
  auto* main = CastObject<PlayerCharacterMain>(hit.actor.Get());
  if (!main) return nullptr;
  SeenLocation = AiLocationOf(main);
  CustomCharacterSeen.Raise(this, main);
  return main;
}

int CustomMotionCharacter::PushTouchedActor(Actor& other, float dt) {
  const RoundVolume* capsule = GetCapsuleComponent();
  int pushes = 0;
  // The first push is made without testing for overlap, and without a capsule it is the only one.
  // The vector is worked out anew each round because both the other's location and its distance
  // may have changed.
  do {
    const Vector3 push = PursuitPushVector(AiLocationOf(this), AiLocationOf(&other)) * (PushFactor * dt);
    other.AddOffset(push, true);
    ++pushes;
  } while (pushes < kMaxPushTries && capsule && capsule->IsOverlappingActor(&other));
  return pushes;
}

float CustomMotionCharacter::GetYawToLookPoint() const {
  if (LookPoint == Vector3::Zero()) return 0.0f;
  const Rotation toward = Rotation::FromDirection(LookPoint - AiLocationOf(this)).Normalized();
  const Rotation own = GetRotation().Normalized();
  // The difference is normalized too, so the short way round comes out: from 170 to -170 the raw
  // -340 becomes 20.
  return Rotation::NormalizeAxis(toward.yaw - own.yaw);
}

bool CustomMotionCharacter::FindRandomPointAway(Vector3 origin, Vector3& out, float radius, float minDistance) const {
  const WorldNavigation* navigation = GetWorldNavigation(this);
  // This answers true before out is written, so the caller must give out a usable value
  // beforehand.
  if (!navigation) return true;
  out = origin;
  for (int attempt = 0; attempt < kAwayTries; ++attempt) {
    if (!navigation->RandomWalkablePointNear(navigation->GetDefaultData(), origin, radius, out)) return true;
    if (Vector3::Distance(out, origin) >= minDistance) return true;
  }
  // When each try lands too near, out still holds the last of them.
  return Vector3::Distance(out, origin) >= minDistance;
}

void CustomMotionCharacter::TickAlive(float dt) {
  GameCharacter::TickAlive(dt);
  auto flat = [](Vector3 v) {
    v.z = 0.0f;
    return AiUnitVector(v);
  };
  const Vector3 here = AiLocationOf(this);
  const Vector3 F = flat(GetForwardVector());
  // LastRightAxis is still last frame's here, so this is the sine of the turn since then: 30
  // degrees to the right gives 0.5. It must be read before the axis is refreshed below.
  CustomFloatA = Vector3::Dot(LastRightAxis, F) * MeasureFactor;
  CustomVector = here - PreviousLocation;
  // The length is taken before CustomVector is cut down to a direction; a zero dt gives speed 0.
  CustomFloatB = dt > 0.0f ? CustomVector.Length() / dt : 0.0f;
  CustomVector = AiUnitVector(CustomVector);
  LastRightAxis = flat(GetRightVector());
  PreviousLocation = here;

  // A locally controlled one inside a flagged volume (its first flag bit) is defeated.
  if (IsLocallyControlled)
    if (CharacterMovementComponent* motion = GetCharacterMovement())
      if (const PhysicsVolume* volume = motion->GetPhysicsVolume(); volume && (volume->volumeFlags & 0x1u))
        OnDefeated();
  // A range of zero or less switches the leash off. At or past the range the tick returns early,
  // so MotionMode is not acted on in that frame.
  if (IsLocallyControlled && CustomRangeA > 0.0f) {
    LeashDistance = (ControlStartLocation - here).Length();
    if (LeashDistance >= CustomRangeA) {
      StopCurrentAction();
      // The local player's own figure is brought to where this one stands.
      if (Pawn* figure = GetLocalControlPawn(GetLocalPlayerControl(this)); figure && figure != this)
        figure->SetLocation(here, true);
      MovementStatActive = false;
      // Set again on each tick spent outside the leash, so the 20 seconds count only from the
      // return inside.
      RecoveryCountdown = 20.0f;
      return;
    }
  }
  if (RecoveryCountdown > 0.0f) {
    RecoveryCountdown -= dt;
    // Runs once per countdown, as the outer test fails from then on.
    if (RecoveryCountdown <= 0.0f) MovementStatActive = true;
  }
  Controller* controller = GetController();
  // Turns the control rotation by a share of the remaining angle: a dt of 0.02 covers a tenth, and
  // 0.2 or more covers it all. Normalizing the difference makes it turn the short way.
  auto aimAt = [&](const Vector3& origin, const Vector3& point) {
    if (!controller) return;
    const Rotation current = controller->GetControlRotation();
    const Rotation goal = Rotation::FromDirection(AiUnitVector(point - origin));
    const float step = std::clamp(dt * TurnBlendRate, 0.0f, 1.0f);
    controller->SetControlRotation((current + (goal - current).Normalized() * step).Normalized());
  };
  switch (MotionMode) {
    case 1:
      aimAt(here, TargetPoint);
      break;
    case 3:
      RaiseNamed(this, "CustomFinish");
      // The input hook: the local player's control takes this character's input again.
      if (PlayerControl* control = GetWorld() ? GetWorld()->GetFirstLocalPlayerControl() : nullptr)
        if (IsLocalPlayerControl(control)) control->EnableInputFor(this);
      // Cleared before the events, so a mode set by one of their handlers is not overwritten.
      MotionMode = 0;
      if (PlayerCharacterMain* caught = CaughtCharacter.Get()) {
        CustomCharacterReleased.Raise(this, caught);
        // The release hits the caught character with the top grade, raised directly.
        caught->HitGrade = 5;
        HitGraded.Raise(caught, GetName());
      }
      // Dropped last, because the release above still needs the caught character.
      CaughtCharacter = nullptr;
      break;
    case 2: {
      PlayerCharacterMain* seen = SeenCharacter.Get();
      PlayerCharacterMain* caught = CaughtCharacter.Get();
      // A seen but uncaught player draws the gaze, while the movement below still heads for
      // TargetPoint.
      if (seen && !caught)
        aimAt(ViewComponent ? ViewComponent->GetWorldLocation() : here, AiLocationOf(seen));
      else
        aimAt(here, TargetPoint);
      // Searches only while there is neither a sighting nor a catch. SeenLocation stays where the
      // player was first seen, so a sighting ends once the player is over 300 units from that
      // spot.
      if (!seen && !caught) {
        SeenCharacter = FindMainPlayerToward(TargetPoint);
      } else if (seen && !caught && (AiLocationOf(seen) - SeenLocation).Length() > SeenDropDistance) {
        SeenCharacter = nullptr;
      }
      // Moves without a sweep, so obstacles do not stop it; at speed 600 and a dt of 0.05 it
      // covers 30 units.
      AddOffset(AiUnitVector(TargetPoint - here) * (CustomRangeB * dt), false);
      if (const PhysicsScene* scene = PhysicsScene::Find(GetWorld()); scene && GetCapsuleComponent()) {
        // Read again because the character has just moved; the sweep reaches one unit ahead and so
        // finds what it is touching.
        const Vector3 from = AiLocationOf(this);
        std::vector<HitResult> hits;
        scene->SweepMulti(hits, from, from + GetForwardVector(), Quaternion::Identity(), CollisionChannel_Visibility,
                          GetCapsuleComponent()->GetCollisionShape(), AiQueryParams(this, nullptr));
        for (const HitResult& hit : hits) {
          Actor* other = CastObject<Actor>(hit.actor.Get());
          if (!other) continue;
          auto* main = CastObject<PlayerCharacterMain>(other);
          // Tested afresh for each hit: the first player character is caught, and a second one in
          // the same frame is pushed like other actors.
          if (!CaughtCharacter.Get() && main) {
            CaughtCharacter = main;
            LastHit = hit;
            if (CharacterMovementComponent* motion = main->GetCharacterMovement())
              motion->SetMovementMode(MovementMode::Flying, 0);
            CustomCharacterCaught.Raise(this, main);
          } else if (other != CaughtCharacter.Get()) {
            PushTouchedActor(*other, dt);
          }
        }
      }
      // Fetched after the hits, so a character caught in this frame is already carried in it.
      if (PlayerCharacterMain* carried = CaughtCharacter.Get(); carried && CarryEnabled) {
        const Vector3 ahead = (ViewComponent ? ViewComponent->GetWorldLocation() : AiLocationOf(this)) +
                              (ViewComponent ? ViewComponent->GetForwardVector() : GetForwardVector()) * CarryDistance;
        const Vector3 at = AiLocationOf(carried);
        // Closes part of the gap each frame: a dt of 0.05 covers 0.4 of it, and 0.125 or more
        // covers it whole.
        carried->SetLocation(at + (ahead - at) * std::clamp(dt * CarryBlendRate, 0.0f, 1.0f), false, nullptr, true);
      }
      // Arrival ends the pursuit with or without a catch.
      if ((AiLocationOf(this) - TargetPoint).Length() < ArrivalDistance) MotionMode = 3;
      break;
    }
    default:
      break;
  }
}
