/*
 * Flies the owner by building one desired velocity each frame and letting the real velocity
 * approach it. The pull to the goal, the retreat from the chase target and the push from avoided
 * actors are summed, the climb is limited, and the acceleration caps the change before the owner
 * is moved and turned. While SteeringActive is set, UpdateSteering replaces all of this.
 */
#include "game/characters/CustomMotionComponent.h"

#include <algorithm>
#include <cmath>

#include "game/characters/AiWandering.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Actor.h"
#include "runtime/world/HitResult.h"
#include "runtime/object/Objects.h"

GW_DESCRIBE_CLASS(CustomMotionComponent, d) {
  d.Member("Speed", &CustomMotionComponent::Speed)
      .Member("Acceleration", &CustomMotionComponent::Acceleration)
      .Member("TurnRate", &CustomMotionComponent::TurnRate);
  d.Function("GetSpeedScale", &CustomMotionComponent::GetSpeedScale, {});
}

bool CustomMotionComponent::IsAvoiding(const Actor* actor) const {
  // Compares live pointers, so a null argument matches an entry whose actor is gone.
  return std::any_of(AvoidList.begin(), AvoidList.end(),
                     [actor](const WeakObjectPtr<Actor>& entry) { return entry.Get() == actor; });
}

void CustomMotionComponent::UpdateCustomMotion(float dt) {
  Actor* owner = GetOwnerActor();
  if (!owner || !(dt > 0.0f)) return;
  if (SteeringActive) {
    UpdateSteering(dt);
    return;
  }
  // The custom motion moves the owner itself; the runtime's modes stand still under it.
  if (GetMovementMode() != MovementMode::None) SetMovementMode(MovementMode::None);
  // Zeroing the velocity makes a later resume start from rest.
  if (!HoldByte) {
    velocity = Vector3::Zero();
    return;
  }
  const Vector3 here = owner->GetLocation();
  Vector3 goal = GoalPoint;
  // Replaces the goal for this frame only; GoalPointSet is still required below.
  if ((FlagWord & kFollow) && FollowedObject.Get()) goal = FollowedObject->GetLocation();
  Vector3 desired;
  if ((FlagWord & kHeadForGoal) && GoalPointSet) {
    const Vector3 to = goal - here;
    float speed = std::max(Speed, 0.0f);
    const Actor* chased = ChaseTarget.Get();
    if ((FlagWord & kKeepClose) && chased) {
      const float d = (chased->GetLocation() - here).Length();
      // With Speed 600 and CloseDistance 200, a distance of 50 adds a retreat of 450.
      if (d < ChaseDistance && d < CloseDistance) {
        // Too near the chase target: back off along the line between.
        desired += AiUnitVector(here - chased->GetLocation()) * speed * (1.0f - d / std::max(CloseDistance, 1.0f));
      }
    }
    // Slowing down over the last stretch keeps it from circling its goal.
    const float length = to.Length();
    // With Speed 600 the slowing starts 300 units out; at 100 units the cap is 200.
    desired += AiUnitVector(to) * std::min(speed, length * 2.0f);
  }
  if ((FlagWord & kSeparate) && SeparationDistance > 0.0f) {
    for (const WeakObjectPtr<Actor>& entry : AvoidList) {
      const Actor* other = entry.Get();
      if (!other || other == owner) continue;
      const Vector3 away = here - other->GetLocation();
      const float d = away.Length();
      // The test for d above zero keeps the division valid, so an actor at the very same spot
      // gives no push.
      if (d < SeparationDistance && d > 0.0f)
        desired += away / d * (std::max(Speed, 100.0f) * (1.0f - d / SeparationDistance));
    }
  }
  // ClimbRate must not be negative, since std::clamp needs its low bound no higher than its high
  // one; the same holds for TurnRate below.
  desired.z = std::clamp(desired.z, -ClimbRate * kRateScale, ClimbRate * kRateScale);
  const float step = std::max(Acceleration, 0.0f) * kRateScale * dt;
  const Vector3 change = desired - velocity;
  const float changeLength = change.Length();
  // Acceleration 50 at a dt of 0.02 allows a change of 10; a larger change keeps its direction and
  // is cut to that length.
  velocity = changeLength <= step || changeLength <= 0.0f ? desired : velocity + change * (step / changeLength);
  if (velocity != Vector3::Zero()) {
    const Vector3 delta = velocity * dt;
    const Vector3 before = owner->GetLocation();
    HitResult hit;
    // The null test keeps a hit without an actor from matching an unset PassThroughActor.
    if (!owner->AddOffset(delta, true, &hit) && PassThroughActor.Get() && hit.actor.Get() == PassThroughActor.Get())
      owner->SetLocation(before + delta);
  }

  // Turning: toward the goal rotation, or toward the movement.
  float targetYaw = owner->GetRotation().yaw;
  if ((FlagWord & kFaceGoalRotation) && GoalRotationSet)
    targetYaw = GoalRotation.yaw;
  else if (velocity.Length2D() > 1.0f)
    targetYaw = std::atan2(velocity.y, velocity.x) * AiTuning::RadiansToDegrees;
  const float yaw = owner->GetRotation().yaw;
  // Normalized to turn the short way: from 170 to -170 is 20 degrees, not -340.
  const float delta = Rotation::NormalizeAxis(targetYaw - yaw);
  const float turn = std::clamp(delta, -TurnRate * dt, TurnRate * dt);
  if (turn != 0.0f) owner->SetRotation(Rotation(0.0f, yaw + turn, 0.0f));
}
