// The creature's locomotion: steering toward a point (separation, climb search, wall and ledge
// probes, the signed turn angle), moving with the stuck measure, the timed turn in place, the
// upright test and the push off a blocking hit.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/central/CentralAccess.h"
#include "game/characters/AiControlledCharacter.h"
#include "game/characters/AiWandering.h"
#include "game/characters/CharacterAiController.h"
#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/CharacterGeometry.h"
#include "game/characters/CharacterMotionComponent.h"
#include "game/characters/PerObjectEntryList.h"
#include "runtime/navigation/NavigationData.h"
#include "runtime/navigation/WorldNavigation.h"
#include "runtime/object/Objects.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/world/SphereComponent.h"
#include "runtime/world/World.h"

using namespace AiTuning;

namespace {
constexpr const char* TurnStartEvent = "CreatureTurnStart";
constexpr const char* TurnEndEvent = "CreatureTurnEnd";

// Gives 0 without a world, so each step scaled by it changes nothing.
float WorldDelta(const Actor& actor) {
  const World* world = actor.GetWorld();
  return world ? static_cast<float>(world->GetDeltaSeconds()) : 0.0f;
}

float WorldTime(const Actor& actor) {
  const World* world = actor.GetWorld();
  return world ? world->GetTimeSeconds() : 0.0f;
}

TraceQueryParams SelfOnly(const AiControlledCharacter& creature) { return AiQueryParams(&creature, nullptr); }

// Only a blocking hit counts. out is written on a miss as well, so the result has to be tested
// before out is read.
bool LineHits(const AiControlledCharacter& creature, const Vector3& from, const Vector3& to, HitResult* out = nullptr) {
  const PhysicsScene* scene = PhysicsScene::Find(creature.GetWorld());
  HitResult hit;
  const bool blocked = scene && scene->LineTraceSingle(hit, from, to, CollisionChannel_Visibility, SelfOnly(creature)) &&
                       hit.blockingHit;
  if (out) *out = hit;
  return blocked;
}

void RaiseTurnEvent(AiControlledCharacter& creature, const char* name) {
  if (CharacterAnimationLogic* logic = GetAnimationLogic(&creature))
    CharacterAnimationLogic::RaiseAnimationLogicNamedValueEvent.Raise(logic, NameValue(name), &creature,
                                                                        creature.TurnAngle);
}
}  // namespace

// The stages run in order on the caller's point: separation and the ledge or wall handling may
// rewrite it, and the turn angle is then taken from the moved point. With keepAngle only the
// alignment is answered; TurnAngle and the yaw stay as they were.
float AiControlledCharacter::SteerToward(Vector3& point, bool keepAngle) {
  if (ScriptFlagD) {
    TurnAngle = 0.0f;
    return 1.0f;
  }
  const Vector3 location = GetLocation();
  const Vector3 forward = GetForwardVector();
  const Vector3 right = GetRightVector();
  const Vector3 up = GetUpVector();
  const Vector3 worldUp = Vector3::Up();
  // Taken before the point moves, so the climb search and the wall probes aim at the requested
  // goal, not at the one shifted by separation.
  const Vector3 d = AiUnitVector(point - location);
  auto* ai = CastObject<CharacterAiController>(GetController());

  // 1. Climb search toward a goal well above.
  if (CanClimb && point.z - ConeStep > location.z && ai && !ai->ForcedMove &&
      std::fabs(point.x - location.x) <= LiftHeight && std::fabs(point.y - location.y) <= LiftHeight) {
    // The landing place goes into LeapStartTransform and ForcedMove signals it to the controller.
    // This search is skipped while ForcedMove is set, so it does not replace a pending place each
    // frame.
    if (FindSurfacePointInCone(LeapStartTransform, d, (point - location).Length(), ClimbCone, nullptr, true))
      ai->ForcedMove = true;
  }

  // 2. Separation from the characters inside the sphere (only while free).
  int neighbours = 0;
  // Any charge state skips this, so neighbours cannot bend the line of a charge.
  if (AiState == 0 && SeparationSphere) {
    std::vector<Actor*> overlapping;
    SeparationSphere->GetOverlappingActors(overlapping, GameCharacter::StaticClass());
    const float r = SeparationSphere->sphereRadius * SmallestAbsoluteScale(*SeparationSphere);
    const float limit = std::pow(r, BaseInterval);
    Vector3 sum;
    for (Actor* actor : overlapping) {
      // Counting itself would raise neighbours, which also blocks the turn in place below.
      if (actor == this) continue;
      // An active player is not avoided, so the creature can close in on one; a disabled player is
      // kept clear of like any other character.
      if (::IsPlayerControlled(actor) && !IsGameCharacterDisabled(actor)) continue;
      const Vector3 away = location - actor->GetLocation();
      if (away.LengthSquared() < limit) {
        ++neighbours;
        sum += away;
      }
    }
    if (neighbours > 0) {
      const float L = (location - point).Length();
      const Vector3 a = AiUnitVector(sum / static_cast<float>(neighbours));
      const Vector3 target = location + a * L;
      // Slides the goal toward a point equally far off in the separation direction. With a
      // fraction of 0.1, a goal 500 ahead and a push to the right, it lands 450 ahead and 50
      // right.
      point += (target - point) * (WorldDelta(*this) * SeparationRate);
    }
  }

  // 3. Wall probes while on a wall or ceiling.
  const double upDot = Vector3::Dot(up, worldUp);
  // upDot is 1 on level floor, 0 on a vertical wall and -1 on a ceiling.
  if (upDot < CeilingCosine) {
    const bool facing = static_cast<double>(Vector3::Dot(forward, d)) > FacingThreshold;
    HitResult hit;
    const bool blocked = LineHits(*this, location, location + d * FollowSightDistance, &hit);
    const Actor* hitActor = blocked ? CastObject<Actor>(hit.actor.Get()) : nullptr;
    if (hitActor && !CastObject<Character>(hitActor) && !facing) {
      if (upDot < LedgeUpLimit) {
        // The ledge walk: forward in short steps until a wall, or a step with no ground under it.
        const Vector3 f = forward * ShortStep;
        // The walk is lifted off the surface along the creature's own up. A starts one step ahead,
        // so the first ground probe is two steps ahead, the next three.
        Vector3 A = location + up * LiftHeight + f;
        Vector3 B = A + f;
        for (int step = 0; step < LedgeWalkSteps; ++step) {
          if (LineHits(*this, A, B)) break;
          // No ground below B means the edge has been passed, and B becomes the goal. If a wall or
          // the step limit ends the walk first, the point stays unchanged.
          if (!LineHits(*this, B, B - up * ProbeDistance)) {
            point = B;
            break;
          }
          A = B;
          B = B + f;
        }
      }
    } else if (upDot < WallUpLimit && Vector3::Dot(up, d) > LeashShrink && ai) {
      // The goal lies on the side the creature's up points to, as the floor does for one on a
      // ceiling, so a surface to drop to is searched for.
      if (FindSurfacePointInCone(LeapStartTransform, d, DropDepth, ClimbCone, nullptr, false)) ai->ForcedMove = true;
    } else if (!facing) {
      point.z = location.z - ProbeDistance;
    }
  }

  // 4. The turn angle toward the flattened goal.
  const Vector3 g = AiUnitVector(point - location);
  // Removing the part along up leaves a heading within the creature's own plane, so the turn angle
  // also works on walls.
  const Vector3 h = AiUnitVector(g - up * Vector3::Dot(g, up));
  if (!keepAngle) {
    // Rounding can carry the dot product slightly past 1, where acos gives NaN.
    const float c = std::clamp(Vector3::Dot(forward, h), -1.0f, 1.0f);
    TurnAngle = std::acos(c) * RadiansToDegrees;
    // acos only yields 0 to 180, so the side comes from the right vector: a goal straight to the
    // left reads -90.
    if (Vector3::Dot(right, h) < 0.0f) TurnAngle = -TurnAngle;
    if (neighbours == 0 && TurnInPlaceEnabled && std::fabs(TurnAngle) >= TurnInPlaceAngle && IsTurningEnabled &&
        !TurningInPlace && LeapTimeLeft <= 0.0f && IsUprightAndClear(true))
      StartTurnInPlace(h);
    // Tested after the possible start above, so a turn begun in this call already zeroes the yaw
    // and the two turns do not add up.
    if (IsTurningEnabled && !TurningInPlace) {
      const float y = GetMotionYaw();
      // Closes a fraction of the gap to a yaw proportional to the angle. With a fraction of 0.25
      // and a target of 80, the yaw goes 0, 20, 35.
      SetMotionYaw(y + (TurnAngle * TurnRateFactorA * TurnRateFactorB - y) * (WorldDelta(*this) * SensedMemoryTime));
    } else {
      SetMotionYaw(0.0f);
    }
  }
  const Rotation facingRotation = GetRootComponent() ? GetRootComponent()->GetWorldRotation() : Rotation();
  return Vector3::Dot(h, facingRotation.GetForwardVector());
}

void AiControlledCharacter::MoveToward(const Vector3& point) {
  if (AlwaysPushForward) AddMovementInput(GetForwardVector(), 1.0f, true);
  if (ScriptFlagD || Health <= 0.0f) return;
  // SteerToward rewrites its argument, so it gets a copy.
  Vector3 goal = point;
  SteerToward(goal, false);
  auto* motion = CastObject<CharacterMotionComponent>(GetCharacterMovement());
  // Checked after steering, which may just have started a turn in place. StuckTime is held here,
  // neither growing nor draining.
  if (!IsMoving || TurningInPlace) {
    if (motion) motion->ConsumeInputVector();
    StuckSampleTime = WorldTime(*this);
    return;
  }
  // The airborne flag is the rolling step's; it means nothing while that step does not run.
  if (motion && motion->RollingAirborne && motion->OwnerIsMainPlayer && motion->PlayerSurfaceMode) {
    StuckSampleTime = WorldTime(*this);
    StuckSamplePoint = GetLocation();
    StuckTime = 0.0f;
    return;
  }
  // Pushes along the facing, not at the goal, so the creature curves round as its yaw turns.
  AddMovementInput(GetForwardVector(), 1.0f, true);
  const float dt = WorldDelta(*this);
  // StuckDistance is compared with a squared length. StuckTime grows near the sample point and
  // drains at the same rate away from it.
  if ((GetLocation() - StuckSamplePoint).LengthSquared() < StuckDistance) {
    if (StuckTime < SeparationRate) StuckTime += dt;
  } else if (StuckTime > 0.0f) {
    StuckTime -= dt;
  }
  // The sample moves at most about once a second, which gives a walking creature time to leave its
  // range.
  if (WorldTime(*this) - StuckSampleTime > 1.0f) {
    StuckSampleTime = WorldTime(*this);
    StuckSamplePoint = GetLocation();
  }
}

void AiControlledCharacter::StopMoving() {
  if (CharacterMovementComponent* motion = GetCharacterMovement()) motion->ConsumeInputVector();
  ConsumeMovementInputVector();
  // MoveToward still steers after this but does not push until IsMoving is set again.
  IsMoving = false;
  SetMotionYaw(0.0f);
  if (CharacterMovementComponent* motion = GetCharacterMovement()) motion->StopActiveMovement();
}

void AiControlledCharacter::StartTurnInPlace(const Vector3& direction) {
  TurningInPlace = true;
  RaiseTurnEvent(*this, TurnStartEvent);
  Transform target = GetRootComponent() ? GetRootComponent()->GetWorldTransform() : Transform::Identity();
  // Built on the current up, with location and scale kept, so only the heading changes.
  target.rotation = AiFrameFromAxes(direction, GetUpVector());
  if (PerObjectEntryList* list = GetPerObjectEntryList(this))
    AddPlacementWithCallback(list, this, &AiControlledCharacter::EndTurnInPlace, this, target, TurnInPlaceTime,
                             PerObjectEntryList::kCurveEaseInOut, 1);
}

void AiControlledCharacter::EndTurnInPlace() {
  RaiseTurnEvent(*this, TurnEndEvent);
  TurningInPlace = false;
}

bool AiControlledCharacter::IsUprightAndClear(bool withClearance) const {
  const bool upright = static_cast<double>(Vector3::Dot(GetUpVector(), Vector3::Up())) > static_cast<double>(UprightCosine);
  // The cheap dot product decides first; the navigation ray runs only for an upright creature that
  // needs clearance. Without navigation it counts as clear.
  if (!withClearance || !upright) return upright;
  const WorldNavigation* navigation = GetWorldNavigation(this);
  if (!navigation) return true;
  Vector3 hitLocation;
  const Vector3 from = GetLocation();
  return !navigation->Raycast(navigation->GetDefaultData(), from, from + GetUpVector() * ProbeDistance, hitLocation);
}

float AiControlledCharacter::GetMeasuredTurn() {
  const Vector3 up = GetUpVector();
  if (FrameToggle < 0) {
    const Vector3 p = AiUnitVector(PreviousForward - up * Vector3::Dot(PreviousForward, up));
    // The old forward against the current right gives the sine of the turn: 30 degrees to the left
    // reads 0.5.
    MeasuredTurn = Vector3::Dot(GetRightVector(), p);
  }
  // Stored on every call, so a second call in the same frame would compare the facing with itself.
  PreviousForward = GetForwardVector();
  return MeasuredTurn;
}

void AiControlledCharacter::OnMovementBlocked(const HitResult& hit) {
  GameCharacter::OnMovementBlocked(hit);
  // A single bump does nothing; the push off needs StuckTime built up by MoveToward.
  if (!(StuckTime > SensedMemoryTime)) return;
  if (StuckTime < SeparationRate) StuckTime += WorldDelta(*this);
  AddOffset(hit.normal * SensedMemoryTime, false);
  // Resampled after the push, so the nudge itself does not count as having got away.
  StuckSamplePoint = GetLocation();
}

void AiControlledCharacter::TryMoveToTargetPoint() {
  // Needs a player in control, since the leap follows the view direction instead of a goal.
  if (!AsLocalPlayerControl(GetController()) || !ViewComponent) return;
  if (FindSurfacePointInCone(LeapTargetTransform, ViewComponent->GetForwardVector(), ReachDistance, ShortStep, this,
                             false))
    LeapTo(LeapTargetTransform);
}
