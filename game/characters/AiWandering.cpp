// The movement side of CharacterAiController: the throttled line of sight, the leash, the wander
// cycle, reachable points, the destination choice, moving along navigation paths, patrol, the
// chase natives and the goal-side surface search.
#include "game/characters/AiWandering.h"

#include <algorithm>
#include <cmath>

#include "game/characters/AiControlledCharacter.h"
#include "game/characters/CharacterAiController.h"
#include "runtime/ai/AiMemory.h"
#include "runtime/navigation/WorldNavigation.h"
#include "runtime/object/Objects.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/platform/Random.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/world/World.h"

using namespace AiTuning;

Vector3 AiUnitVector(const Vector3& v) {
  const float square = v.LengthSquared();
  if (square == 1.0f) return v;
  // The test is on the squared length, so anything shorter than 0.0001 becomes zero instead of
  // being scaled up by a huge factor.
  if (square < 1e-8f) return Vector3::Zero();
  return v * (1.0f / std::sqrt(square));
}

// Builds two axes at right angles to the given one and tilts the result off it by a random angle,
// at a random turn around it. A zero axis makes every term zero, so the result is then the zero
// vector, not a unit one.
Vector3 AiRandomDirectionInCone(const Vector3& axis, float coneRadians) {
  // Uniform over the spherical cap: cos of the angle uniform in [cos cone, 1].
  const float cosCone = std::cos(std::clamp(coneRadians, 0.0f, 3.14159265f));
  // With a cone of 60 degrees cosCone is 0.5, so a fraction of 0.5 gives 0.75, an angle of about
  // 41 degrees. Drawing the angle itself evenly would crowd the directions around the axis.
  const float cosAngle = 1.0f - PlatformRandFraction() * (1.0f - cosCone);
  const float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
  const float around = PlatformRandFraction() * 2.0f * 3.14159265f;
  const Vector3 a = AiUnitVector(axis);
  // The helper must not be parallel to the axis, or the cross product would vanish. An axis close
  // to vertical therefore takes the forward vector instead of up.
  const Vector3 helper = std::fabs(a.z) < 0.9f ? Vector3::Up() : Vector3::Forward();
  const Vector3 u = AiUnitVector(Vector3::Cross(a, helper));
  const Vector3 w = Vector3::Cross(a, u);
  return AiUnitVector(a * cosAngle + (u * std::cos(around) + w * std::sin(around)) * sinAngle);
}

Vector3 AiLocationOf(const Actor* actor) {
  return actor && actor->GetRootComponent() ? actor->GetLocation() : Vector3::Zero();
}

TraceQueryParams AiQueryParams(const Actor* first, const Actor* second) {
  TraceQueryParams params;
  params.ExcludeActor(first);
  params.ExcludeActor(second);
  return params;
}

namespace {
float Now(const ObjectBase& context) {
  const World* world = context.GetWorld();
  return world ? world->GetTimeSeconds() : 0.0f;
}

// Without a world the step is zero, so the timers reduced by it stand still.
float FrameDelta(const ObjectBase& context) {
  const World* world = context.GetWorld();
  return world ? static_cast<float>(world->GetDeltaSeconds()) : 0.0f;
}

// The navigation data sized for the creature's capsule (the default data without one).
NavigationData* AgentData(const WorldNavigation& navigation, const Pawn* pawn) {
  const auto* character = CastObject<Character>(pawn);
  const RoundVolume* capsule = character ? character->GetCapsuleComponent() : nullptr;
  if (!capsule) return navigation.GetDefaultData();
  // The lookup takes a full height, hence the doubling: a half height of 96 asks for 192.
  return navigation.GetDataForAgent(capsule->GetScaledCapsuleRadius(), capsule->GetScaledCapsuleHalfHeight() * 2.0f);
}

}  // namespace

// Traces at most once per SightCacheTime and hands out the stored answer in between: one found at
// 10.0 seconds is reused up to and including 10.5. Callers may therefore act on an answer that is
// half a second old.
bool CharacterAiController::HasLineOfSightToTarget() {
  const float now = Now(*this);
  if (now <= SightCheckTime + SightCacheTime) return SightResult;
  // The time is stamped before the early exit below, so a failure for want of a target or scene is
  // cached like any other answer.
  SightCheckTime = now;
  GameCharacter* target = FindTarget();
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (!target || !scene) {
    SightResult = false;
    return false;
  }
  HitResult hit;
  // The sweep runs to the target's own view point and does not ignore the target, so being seen
  // means that the target is the first thing hit. A sweep that hits nothing counts as no sight.
  scene->SweepSingle(hit, CreatureLocation(), target->GetViewPointLocation(), Quaternion(), CollisionChannel_Visibility,
                     CollisionShape::MakeSphere(SightSweepRadius), AiQueryParams(this, GetPawn()));
  const Actor* followed = target->FollowedActor.Get();
  const bool hitTarget = hit.blockingHit && hit.actor.Get() == target;
  bool answer = false;
  if (!followed) {
    answer = hitTarget;
  } else {
    // The vector points from the followed actor to the creature, so a cosine above 0.5 means the
    // creature stands within 60 degrees of that actor's forward direction. The distance limit is
    // 500 when the sweep reached the target and 300 when it did not, so at close range a blocked
    // sweep can still count as sight.
    const Vector3 v = AiUnitVector(CreatureLocation() - AiLocationOf(followed));
    const bool facing = Vector3::Dot(followed->GetForwardVector(), v) > FacingCosine;
    answer = facing && DistanceToTarget() < (hitTarget ? CatchDistance : FollowSightDistance);
  }
  SightResult = answer;
  return answer;
}

// With no creature there is no leash: every point is accepted here, and IsOutsideLeash answers
// false.
bool CharacterAiController::IsGoalWithinLeash(const Vector3& point) const {
  const AiControlledCharacter* creature = GetAiCharacter();
  return !creature || creature->IsWithinLeash(point);
}

bool CharacterAiController::IsOutsideLeash() const {
  const AiControlledCharacter* creature = GetAiCharacter();
  return creature && !creature->IsInsideLeash();
}

bool CharacterAiController::IsNearGoal(float radius) const {
  return radius * radius > (MoveGoal - CreatureLocation()).LengthSquared();
}

// A centre beyond the leash is swapped for the leash's own, with half its radius: a leash of 1000
// gives a search radius of 500. The point found is not tested against the leash here.
Vector3 CharacterAiController::PickWanderGoal(Vector3 centre, float radius) {
  const AiControlledCharacter* creature = GetAiCharacter();
  if (creature && !IsGoalWithinLeash(centre)) {
    centre = creature->GetLeashCenter();
    radius = creature->LeashRadius * LeashShrink;
  }
  return FindRandomReachablePoint(centre, radius);
}

void CharacterAiController::NewWanderGoal() {
  const AiControlledCharacter* creature = GetAiCharacter();
  // Roaming around itself uses the creature's present position and 800 units, so its area drifts
  // along with it. Otherwise the area stays fixed at 450 units around HomePoint.
  const Vector3 centre = RoamAroundSelf || !creature ? CreatureLocation() : creature->HomePoint;
  MoveGoal = PickWanderGoal(centre, RoamAroundSelf ? RoamSelfRadius : RoamHomeRadius);
}

// One step of the wander cycle: choose a goal, stand still for the delay, then walk until the goal
// is reached or its time runs out. Both timers fall by the frame time, so this has to be called
// once a frame to keep real time.
void CharacterAiController::UpdateWander() {
  AiControlledCharacter* creature = GetAiCharacter();
  IsPursuing = false;
  // FarDistance is squared, so arrival means closer than 200 units. MinPointDistance has the same
  // value, so a point picked from the navigation data does not count as reached at the moment it
  // is chosen.
  if (!(WanderGoalTimer > 0.0f && (CreatureLocation() - MoveGoal).LengthSquared() >= FarDistance)) {
    NewWanderGoal();
    const float r1 = PlatformRandFraction();
    const float r2 = PlatformRandFraction();
    // The walk lasts 2 to 5 seconds and the pause before it 1 to 3: fractions of 0.5 give 3.5 and
    // 2 seconds.
    WanderGoalTimer = r1 * GoalRandomTime + BaseInterval;
    WanderMoveDelay = r2 * BaseInterval + 1.0f;
    SetAiMemoryVector(WanderGoalKey(), MoveGoal);
    if (creature) creature->StopMoving();
  }
  // The early return keeps WanderGoalTimer from running during the pause, so the goal's time is
  // spent on walking alone.
  if (WanderMoveDelay > 0.0f) {
    WanderMoveDelay -= FrameDelta(*this);
    return;
  }
  // MoveGoal is shared with the other movement methods, and a picked point may lie beyond the
  // leash, so it is tested again before walking.
  if (!IsGoalWithinLeash(MoveGoal)) NewWanderGoal();
  if (creature) {
    creature->IsMoving = true;
    creature->IsTurningEnabled = true;
    const CharacterMovementComponent* motion = creature->GetCharacterMovement();
    if (motion && motion->maxWalkSpeed <= 0.0f) creature->RestoreSpeedLimits();
  }
  WanderGoalTimer -= FrameDelta(*this);
  MoveTo(MoveGoal);
}

// Wanders first, then answers whether wandering should go on: true without a target to act on, or
// when the target stands beyond the leash.
bool CharacterAiController::WanderStep() {
  UpdateWander();
  if (!CanActOnTarget()) return true;
  return !IsGoalWithinLeash(AiLocationOf(GetCurrentTarget()));
}

// Tries the navigation data around the centre, then a navigation point without regard to centre or
// radius, and last a set of traces. The traces start from the creature and ignore the centre, so
// callers can't rely on the result lying within radius of it.
Vector3 CharacterAiController::FindRandomReachablePoint(const Vector3& centre, float radius) {
  AiControlledCharacter* creature = GetAiCharacter();
  const Vector3 self = CreatureLocation();
  const WorldNavigation* navigation = GetWorldNavigation(this);
  if (navigation) {
    const NavigationData* data = AgentData(*navigation, GetPawn());
    ClassRecord* filter = creature && creature->NavigationQueryFilter ? creature->NavigationQueryFilter->GetClass() : nullptr;
    Vector3 result;
    if (data) {
      constexpr int kNavigationTries = 10;
      // The minimum distance of 200 is measured from the creature, not from the centre, so a point
      // that would hardly make it move is rejected and another drawn.
      for (int i = 0; i < kNavigationTries; ++i)
        if (navigation->RandomWalkablePointNear(data, centre, radius, result, filter) &&
            (result - self).LengthSquared() > MinPointDistance)
          return result;
    }
    if (navigation->RandomPoint(data, result) && (result - self).LengthSquared() > MinPointDistance) return result;
  }
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (!creature || !scene) return self;
  const TraceQueryParams params = AiQueryParams(this, creature);
  const Rotation facing = creature->GetRotation();
  const Vector3 up = creature->GetUpVector();
  HitResult hit;
  constexpr int kTraceTries = 30;
  for (int i = 0; i < kTraceTries; ++i) {
    // The first 100 units are covered by the inner step, so only the rest of the radius is random:
    // a radius of 600 gives up to 500 more. The lower bound keeps a small radius from turning the
    // ray backwards.
    const float outerLength = PlatformRandFraction() * std::max(radius - ConeStep, 0.0f);
    const float yaw = PlatformRandFraction() * ConeYawRange;
    const Rotation turn(0.0f, yaw, 0.0f);
    const Vector3 inner = turn.RotateVector(Vector3::Forward() * ConeStep);
    const Vector3 outer = turn.RotateVector(Vector3::Forward() * outerLength);
    // The offsets are turned into the creature's own frame and lifted along its own up axis, so
    // the probe also leaves the surface properly when the creature clings to a wall.
    const Vector3 p1 = self + up * LiftDistance + facing.RotateVector(inner);
    const Vector3 p2 = p1 + facing.RotateVector(outer);
    // A blocked view of the first point makes this direction useless, so another yaw is drawn.
    // Once the view is clear the attempt always returns: the obstacle ahead, the surface under the
    // creature's own down axis, or the one straight below.
    if (scene->LineTraceSingle(hit, creature->GetViewPointLocation(), p1, CollisionChannel_Visibility, params)) continue;
    if (scene->LineTraceSingle(hit, p1, p2, CollisionChannel_Visibility, params)) return hit.location;
    if (scene->LineTraceSingle(hit, p2, p2 - up * DropDepth, CollisionChannel_Visibility, params)) return hit.location;
    scene->LineTraceSingle(hit, p2, p2 - Vector3::Up() * DropDepth, CollisionChannel_Visibility, params);
    return hit.location;  // the trace's end when it hit nothing
  }
  // Reached when all thirty directions were blocked. A radius of 600 gives a point 100 to 500
  // units to the creature's right, dropped onto a surface if one lies below.
  const float d = ConeStep + PlatformRandFraction() * (radius - 2.0f * ConeStep);
  const Vector3 point = self + creature->GetRightVector() * d;
  if (scene->LineTraceSingle(hit, point, point - up * DropDepth, CollisionChannel_Visibility, params)) return hit.location;
  return point;
}

// A creature outside its leash or with an anchor stays near the leash centre, whatever its target
// does. Without a usable target it picks around itself. Otherwise it picks near the target, and
// only this choice has to be proved by a path search.
Vector3 CharacterAiController::ChooseAiDestination() {
  const AiControlledCharacter* creature = GetAiCharacter();
  const GameCharacter* target = GetCurrentTarget();
  Vector3 result;
  if (creature && (IsOutsideLeash() || creature->GetAnchor())) {
    result = FindRandomReachablePoint(creature->GetLeashCenter(), creature->LeashRadius * LeashShrink);
  } else if (!target || target->ScriptFlagM) {
    result = FindRandomReachablePoint(CreatureLocation(), DestinationSelfRadius);
  } else {
    result = FindRandomReachablePoint(AiLocationOf(target), DestinationTargetRadius);
    const WorldNavigation* navigation = GetWorldNavigation(this);
    NavigationPath path;
    if (!navigation ||
        !navigation->FindPathSync(AgentData(*navigation, GetPawn()), CreatureLocation(), result, path) ||
        !path.IsValid())
      result = FindRandomReachablePoint(CreatureLocation(), CatchDistance);
  }
  // An exactly zero vector is taken as no result and replaced by the creature's position,
  // projected onto the navigation data where that succeeds.
  if (result == Vector3::Zero())
    if (const WorldNavigation* navigation = GetWorldNavigation(this)) {
      Vector3 projected;
      result = navigation->ProjectPoint(navigation->GetDefaultData(), CreatureLocation(), Vector3::Zero(), projected)
                   ? projected
                   : CreatureLocation();
    }
  return result;
}

// Records the goal, then steers towards the next stored waypoint, or straight at the point when
// there is none. The waypoints persist between calls, so this is meant to be called repeatedly. A
// goal changed between two path searches is still approached along the old waypoints until the
// next search.
void CharacterAiController::MoveTo(const Vector3& point) {
  AiControlledCharacter* creature = GetAiCharacter();
  MoveGoal = point;
  if (!creature) return;
  UsePathfinding = creature->UsePath;
  Vector3 next = point;
  const WorldNavigation* navigation = UsePathfinding ? GetWorldNavigation(this) : nullptr;
  if (UsePathfinding) {
    const float now = Now(*this);
    if (navigation && now > NextPathRefreshTime) {
      // Set before the search, so a failed one also waits a second before the next try and leaves
      // the earlier waypoints in use.
      NextPathRefreshTime = now + PathRefreshInterval;
      const NavigationData* data = AgentData(*navigation, creature);
      Vector3 from;
      NavigationPath path;
      // The capsule's centre lies well above the mesh, so the search box reaches 250 units
      // vertically but only 50 sideways.
      if (navigation->ProjectPoint(data, CreatureLocation(), Vector3(50.0f, 50.0f, ReachDistance), from) &&
          navigation->FindPathSync(data, from, point, path) && !path.IsRejected()) {
        // The first point is where the path starts, at the creature itself, so it is dropped.
        PathWaypoints.assign(path.points.begin() + 1, path.points.end());
        CurrentWaypointIndex = 0;
      }
    }
    if (!PathWaypoints.empty()) {
      next = PathWaypoints[static_cast<size_t>(CurrentWaypointIndex)];
      // The limit is squared, about 158 units. The index advances only when the waypoint is
      // reached, and the creature still steers at the old one for this call. Reaching the last one
      // empties the list, which stops a creature with RequiresPath just below.
      if ((next - CreatureLocation()).LengthSquared() <= WaypointReachDistance &&
          ++CurrentWaypointIndex >= static_cast<int32_t>(PathWaypoints.size())) {
        PathWaypoints = {};  // releases the storage
        CurrentWaypointIndex = 0;
      }
    }
    if (creature->RequiresPath && (!navigation || PathWaypoints.empty())) {
      creature->StopMoving();
      return;
    }
  }
  creature->MoveToward(next);
}

void CharacterAiController::MoveToTarget() {
  const GameCharacter* target = FindTarget();
  MoveTo(target ? AiLocationOf(target) : CreatureLocation());
}

// In sight, the goal is 100 units from the target along the followed actor's forward direction.
// Out of sight it is 300 units ahead of the followed actor itself, which brings the creature to
// where HasLineOfSightToTarget can succeed.
void CharacterAiController::MoveToFollowedActorFront() {
  Vector3 point = CreatureLocation();
  const GameCharacter* target = FindTarget();
  if (const Actor* followed = target ? target->FollowedActor.Get() : nullptr) {
    const Vector3 forward = followed->GetForwardVector();
    point = HasLineOfSightToTarget() ? AiLocationOf(target) + forward * LiftDistance
                                     : AiLocationOf(followed) + forward * FollowSightDistance;
  }
  MoveTo(point);
}

// True only while a target that can be acted on is chased inside the leash. The fallback for other
// targets may set a goal or even move, yet still answers false.
bool CharacterAiController::ChaseTarget() {
  if (CanActOnTarget()) {
    const GameCharacter* target = GetCurrentTarget();
    if (!IsGoalWithinLeash(AiLocationOf(target))) return false;
    if (target->FollowedActor) {
      // ShouldKeepMoving reads this flag, so approaching a followed actor does not by itself keep
      // the creature moving there.
      IsPursuing = false;
      MoveToFollowedActorFront();
    } else {
      IsPursuing = true;
      MoveToTarget();
    }
    return true;
  }
  const GameCharacter* target = FindTarget();
  if (!target) return false;
  if (target->ZoneActor)
    MoveGoal = ChooseAiDestination();
  else if (target->FollowedActor)
    MoveToFollowedActorFront();
  return false;
}

// True while the creature is still more than about 150 units from its goal and has no target to
// act on. Arrival, an actable target or a held one ends it with false.
bool CharacterAiController::ReturnToLeash() {
  const AiControlledCharacter* creature = GetAiCharacter();
  IsPursuing = true;
  const GameCharacter* target = GetCurrentTarget();
  if (target && target->IsHeld) {
    MoveGoal = ChooseAiDestination();
    return false;
  }
  // A goal already inside the leash is kept, so repeated calls walk to one point instead of
  // drawing a new one each time.
  if (creature && !IsGoalWithinLeash(MoveGoal)) MoveGoal = PickWanderGoal(creature->GetLeashCenter(), creature->LeashRadius);
  MoveTo(MoveGoal);
  if (!IsNearGoal(NearDistance)) return !CanActOnTarget();
  return false;
}

void CharacterAiController::MoveAwayFromTarget() {
  // Steers directly at a point 100 units away on the far side from the target, bypassing MoveTo,
  // so no path is followed and MoveGoal is not set here.
  if (AiControlledCharacter* creature = GetAiCharacter())
    creature->MoveToward(CreatureLocation() - DirectionToTarget() * LiftDistance);
}

bool CharacterAiController::FollowPatrolRoute() {
  const AiControlledCharacter* creature = GetAiCharacter();
  if (CanActOnTarget() || !creature || !creature->HasPatrolPoints()) {
    // Forgetting the index makes the next patrol start at the nearest point instead of resuming
    // the old place in the route.
    PatrolIndex = -1;
    return false;
  }
  const std::vector<WeakObjectPtr<Actor>> points = creature->PatrolPoints;
  if (PatrolIndex < 0 || PatrolIndex >= static_cast<int32_t>(points.size())) {
    float best = PatrolStartDistance;
    int32_t index = 0;
    for (size_t i = 0; i < points.size(); ++i) {
      const float d = Vector3::Distance(AiLocationOf(points[i].Get()), CreatureLocation());
      // The strict comparison keeps the earlier of two equally near points.
      if (d < best) {
        best = d;
        index = static_cast<int32_t>(i);
      }
    }
    PatrolIndex = index;
  }
  MoveTo(AiLocationOf(points[static_cast<size_t>(PatrolIndex)].Get()));
  // MoveTo has just stored this point as MoveGoal, so the nearness test has to follow it. The
  // route is a loop: with three points, index 2 is followed by 0.
  if (IsNearGoal(NearDistance)) PatrolIndex = (PatrolIndex + 1) % static_cast<int32_t>(points.size());
  return true;
}

bool CharacterAiController::ShouldKeepMoving() const {
  if (ForcedMove) return true;
  const AiControlledCharacter* creature = GetAiCharacter();
  const Vector3 up = creature ? creature->GetUpVector() : Vector3::Up();
  // Within 150 units of the goal the creature stops only if it is also upright, tilted less than
  // about 46 degrees. One on a wall beside the goal goes on to the pursuit test.
  if ((CreatureLocation() - MoveGoal).LengthSquared() < NearGoalDistance && Vector3::Dot(up, Vector3::Up()) > UprightCosine)
    return false;
  return IsPursuing && !(creature && creature->GaugeSuppressed);
}

// Looks for a surface to leap to, with the direction set by the situation: away from the target
// when fleeing, into the target's view when it can see the creature, otherwise towards the goal.
// Creatures that need a path or can't climb get false.
bool CharacterAiController::ChooseSurfaceLeapTransform() {
  AiControlledCharacter* creature = GetAiCharacter();
  if (!creature || creature->RequiresPath || !creature->CanClimb) return false;
  const AiMemory* memory = GetAiMemory();
  if (memory && memory->GetBoolValue(FleeKey()))
    return creature->FindSurfacePointInCone(LeapTransform, DirectionToTarget() * -1.0f, EscapeDistance, EscapeCone,
                                            nullptr, ForcedMove);
  GameCharacter* target = GetCurrentTarget();
  if (CanActOnTarget() && !IsTargetLookingAway() && HasLineOfSightToTarget() && CanActOnTarget()) {
    const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
    if (!scene) return false;
    const Vector3 view = target->GetViewRotation().GetForwardVector();
    const ObjectQueryParams everything{CollisionChannel_StaticGeometry, CollisionChannel_Dynamic, CollisionChannel_Character};
    // The probes start inside the target: it is no surface of its own.
    TraceQueryParams probeParams = AiQueryParams(this, creature);
    probeParams.ExcludeActor(target);
    constexpr int kProbes = 20;
    for (int i = 0; i < kProbes; ++i) {
      // The helper takes radians, so the 45 degrees become about 0.785.
      const Vector3 direction = AiRandomDirectionInCone(view, ProbeCone * DegreesToRadians);
      HitResult hit;
      if (!scene->LineTraceSingleByObjectType(hit, AiLocationOf(target), AiLocationOf(target) + direction * EscapeDistance,
                                              everything, probeParams))
        continue;
      // The first probe that hits anything settles the matter. A character in the way ends the
      // search; otherwise the creature looks for a surface in the direction of the hit, as seen
      // from itself.
      if (CastObject<Character>(hit.actor.Get())) return false;
      return creature->FindSurfacePointInCone(LeapTransform, AiUnitVector(hit.location - CreatureLocation()),
                                              AmbushDistance, ShortStep, target, ForcedMove);
    }
    return false;
  }
  return creature->FindSurfacePointInCone(LeapTransform, DirectionToGoal(), ReachDistance, GoalCone, target, ForcedMove);
}
