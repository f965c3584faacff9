/*
 * Moves a character by sweeping its capsule through the collision world. TickComponent takes the
 * gathered input, applies a waiting launch, carries the character with its base and then runs
 * sub-steps, where the mode picks walking, falling, free or custom motion. The built-in motions
 * update the velocity in CalcVelocity, move through SafeMoveUpdatedComponent and slide along what
 * they hit; walking then looks for its floor, and falling may end in Land. SetMovementMode keeps
 * floor, base and velocity in step with the mode. Notices can destroy the owner, so the steps ask
 * OwnerGone before going on.
 */
#include "runtime/world/CharacterMovementComponent.h"

#include <algorithm>
#include <cmath>

#include "runtime/math/MathConstants.h"
#include "runtime/object/Objects.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/world/PhysicsVolume.h"
#include "runtime/world/Character.h"
#include "runtime/world/Controller.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldCollisionInterface.h"

namespace {

// Keeps NaN and infinity out of the input and velocity, where one such value would spoil every
// later sum.
bool IsFiniteVector(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vector3 Horizontal(const Vector3& v) { return {v.x, v.y, 0.0f}; }

// Ours: moves shorter than this are not made.
constexpr float kMinMoveDistance = 1e-3f;
// Ours: the floor probe snaps the capsule down when it floats higher than this above the floor.
constexpr float kFloorSnapDistance = 0.5f;

}  // namespace

CharacterMovementComponent::CharacterMovementComponent() {
  componentTick.canEverTick = true;
  componentTick.group = TickGroup::PrePhysics;
}

void CharacterMovementComponent::OnRegister() {
  Super::OnRegister();
  // A component chosen earlier, such as the capsule set by Character, is kept; otherwise the
  // owner's root is moved.
  if (updated_.IsEmpty())
    if (Actor* owner = GetOwnerActor()) updated_.Set(owner->GetRootComponent());
}

// --- Parts ---------------------------------------------------------------------------------------

PlacedComponent* CharacterMovementComponent::GetUpdatedComponent() const { return updated_.GetAs<PlacedComponent>(); }
void CharacterMovementComponent::SetUpdatedComponent(PlacedComponent* component) { updated_.Set(component); }
RoundVolume* CharacterMovementComponent::GetCapsule() const { return updated_.GetAs<RoundVolume>(); }
Character* CharacterMovementComponent::GetCharacterOwner() const { return CastObject<Character>(GetOwnerActor()); }
WorldCollisionInterface* CharacterMovementComponent::GetScene() const { return FindCollisionScene(GetWorld()); }
PlacedComponent* CharacterMovementComponent::GetMovementBase() const { return base_.GetAs<PlacedComponent>(); }
PhysicsVolume* CharacterMovementComponent::GetPhysicsVolume() const { return volume_.GetAs<PhysicsVolume>(); }

// A missing owner alone does not count as gone, but a missing moved component does.
bool CharacterMovementComponent::OwnerGone() const {
  const Actor* owner = GetOwnerActor();
  return !IsUsable() || (owner && owner->IsPendingKill()) || !GetUpdatedComponent();
}

bool CharacterMovementComponent::CanEverMove() const { return GetUpdatedComponent() && mode_ != MovementMode::None; }

// --- Mode and speed ------------------------------------------------------------------------------

void CharacterMovementComponent::SetMovementMode(MovementMode mode, uint8_t customMode) {
  // Zeroed outside Custom, so asking again for the current mode compares equal and sends no second
  // notice.
  if (mode != MovementMode::Custom) customMode = 0;
  if (mode == mode_ && customMode == customMode_) return;
  const MovementMode previous = mode_;
  const uint8_t previousCustom = customMode_;
  // Stored before the notices, so a handler that reads or changes the mode starts from the new
  // one.
  mode_ = mode;
  customMode_ = customMode;
  if (IsMovingOnGround()) {
    velocity.z = 0.0f;
  } else {
    // Off the ground the old floor and base are dropped, so later walking does not follow a stale
    // slope or carrier.
    floor_ = FloorResult();
    SetBase(nullptr);
  }
  if (mode == MovementMode::None) velocity = Vector3::Zero();
  if (Character* owner = GetCharacterOwner()) owner->OnMovementModeChanged(previous, previousCustom);
  onMovementModeChanged.Broadcast(this, previous, previousCustom);
}

float CharacterMovementComponent::GetMaxSpeed() const {
  switch (mode_) {
    case MovementMode::Walking:
    case MovementMode::NavWalking:
      return crouched_ ? maxWalkSpeedCrouched : maxWalkSpeed;
    // Crouching lowers the limit on the ground only.
    case MovementMode::Falling: return maxWalkSpeed;
    case MovementMode::Swimming: return maxSwimSpeed;
    case MovementMode::Flying: return maxFlySpeed;
    case MovementMode::Custom: return maxCustomSpeed;
    case MovementMode::None: break;
  }
  return 0.0f;
}

// Drops the requests not yet applied; the velocity is left alone and goes on into the next tick.
void CharacterMovementComponent::StopActiveMovement() {
  pendingInput_ = Vector3::Zero();
  launchPending_ = false;
  pendingLaunch_ = Vector3::Zero();
}

// --- Input, jumping, launching, crouching --------------------------------------------------------

void CharacterMovementComponent::AddInputVector(const Vector3& worldVector, bool force) {
  if (!IsFiniteVector(worldVector) || (!IsActive() && !force)) return;
  pendingInput_ += worldVector;
}

Vector3 CharacterMovementComponent::ConsumeInputVector() {
  const Vector3 input = pendingInput_;
  pendingInput_ = Vector3::Zero();
  return input;
}

bool CharacterMovementComponent::DoJump() {
  if (!CanJump()) return false;
  // Replaces the vertical speed, so the take-off does not depend on what it was. It is set before
  // the mode change so that the notices see it.
  velocity.z = jumpZVelocity;
  SetMovementMode(MovementMode::Falling);
  return true;
}

// Only stores the launch, which a later tick applies. A second call before then replaces the
// first, flags included.
void CharacterMovementComponent::Launch(const Vector3& launchVelocity, bool overrideXY, bool overrideZ) {
  if (!IsFiniteVector(launchVelocity)) return;
  pendingLaunch_ = launchVelocity;
  launchOverrideXY_ = overrideXY;
  launchOverrideZ_ = overrideZ;
  launchPending_ = true;
}

// The push weakens in a straight line with distance and goes along the given direction, not away
// from the point. Strength 1000, radius 200 and distance 50 give 1000 * (1 - 0.25) = 750.
void CharacterMovementComponent::AddRadialPush(float strength, const Vector3& point, const Vector3& direction,
                                               float radius) {
  const PlacedComponent* body = GetUpdatedComponent();
  const float length = direction.Length();
  // The form !(x > 0) also turns NaN away.
  if (!body || !(radius > 0.0f) || !(length > 0.0f) || !IsFiniteVector(point) || !std::isfinite(strength)) return;
  const float distance = (body->GetWorldLocation() - point).Length();
  if (!(distance < radius)) return;
  const Vector3 push = direction / length * (strength * (1.0f - distance / radius));
  // Launch would replace a waiting launch, so the push is added to it and its override flags stay.
  if (launchPending_) pendingLaunch_ = pendingLaunch_ + push;
  else Launch(push, false, false);
}

bool CharacterMovementComponent::CanCrouchInCurrentState() const {
  return canCrouch && GetCapsule() && (IsMovingOnGround() || IsFalling());
}

// Returns true if the character ends up crouched, also when it already was. On the ground, going
// from 96 to 60 at scale 1 lowers the centre by 36. In the air the centre stays, so the feet come
// up.
bool CharacterMovementComponent::Crouch() {
  if (crouched_) return true;
  RoundVolume* capsule = GetCapsule();
  if (!CanCrouchInCurrentState() || crouchedHalfHeight >= capsule->capsuleHalfHeight) return false;
  const float before = capsule->GetScaledCapsuleHalfHeight();
  standingHalfHeight_ = capsule->capsuleHalfHeight;
  capsule->SetCapsuleHalfHeight(crouchedHalfHeight);
  crouched_ = true;
  // On the ground the feet stay where they were; the smaller capsule fits inside the old one.
  if (IsMovingOnGround())
    capsule->SetWorldLocation(capsule->GetWorldLocation() - Vector3(0.0f, 0.0f, before - capsule->GetScaledCapsuleHalfHeight()));
  return true;
}

// Tests the standing capsule at its final place before changing anything, so a low ceiling leaves
// the character crouched and unmoved. Without a scene nothing blocks it.
bool CharacterMovementComponent::UnCrouch() {
  if (!crouched_) return true;
  RoundVolume* capsule = GetCapsule();
  if (!capsule) return false;
  const float radius = capsule->capsuleRadius;
  // Taken back from the capsule because the saved height is unscaled. Standing 96 against crouched
  // 60 at scale 0.5 raises the centre by 18 on the ground.
  const float scale = capsule->GetScaledCapsuleHalfHeight() / capsule->capsuleHalfHeight;
  const float raise = IsMovingOnGround() ? (standingHalfHeight_ - capsule->capsuleHalfHeight) * scale : 0.0f;
  const Vector3 standingAt = capsule->GetWorldLocation() + Vector3(0.0f, 0.0f, raise);
  const CollisionShape standing =
      CollisionShape::MakeCapsule(capsule->GetScaledCapsuleRadius(), std::fmax(standingHalfHeight_ * scale, radius * scale));
  if (const WorldCollisionInterface* scene = GetScene())
    if (scene->IsShapeComponentBlockedAt(*capsule, standingAt, capsule->GetWorldQuaternion(), &standing)) return false;
  capsule->SetCapsuleHalfHeight(standingHalfHeight_);
  capsule->SetWorldLocation(standingAt);
  crouched_ = false;
  return true;
}

// --- Floor and placement -------------------------------------------------------------------------

bool CharacterMovementComponent::IsWalkable(const HitResult& hit) const {
  // The limit is the least upward part of the unit normal, the cosine of the steepest slope: 0.71
  // would allow about 45 degrees.
  return hit.blockingHit && hit.impactNormal.z >= walkableFloorZ;
}

// May rewrite the hit: the normal of the surface on top replaces the slanted edge normal, so a
// caller that stores the hit moves along the top later.
bool CharacterMovementComponent::IsWalkableFloor(HitResult& hit) const {
  if (IsWalkable(hit)) return true;
  const RoundVolume* capsule = GetCapsule();
  const WorldCollisionInterface* scene = GetScene();
  if (!hit.blockingHit || hit.startPenetrating || !capsule || !scene) return false;
  // The rounded bottom meets a ledge's edge at a slant; what counts is the surface on top of
  // the edge, found by a short line just past the edge, away from the capsule's axis.
  const Vector3 away = Horizontal(hit.impactPoint - capsule->GetWorldLocation()).GetSafeNormal();
  // The line starts half a unit past the edge: for an edge at height 50 it runs from 52 down to
  // 48.
  const Vector3 top = hit.impactPoint + away * 0.5f;
  HitResult surface;
  if (!scene->LineTraceIgnoringActor(surface, top + Vector3(0.0f, 0.0f, 2.0f), top - Vector3(0.0f, 0.0f, 2.0f),
                                     capsule->GetObjectType(), GetOwnerActor()) ||
      surface.impactNormal.z < walkableFloorZ)
    return false;
  hit.impactNormal = surface.impactNormal;
  return true;
}

// Returns true only for walkable floor. On false, out.blockingHit still tells a steep surface or a
// start inside something from no hit at all.
bool CharacterMovementComponent::FindFloor(FloorResult& out) const {
  out = FloorResult();
  const RoundVolume* capsule = GetCapsule();
  const WorldCollisionInterface* scene = GetScene();
  if (!capsule || !scene) return false;
  const Vector3 start = capsule->GetWorldLocation();
  const Vector3 end = start - Vector3(0.0f, 0.0f, maxStepHeight + kFloorProbeExtra);
  HitResult hit;
  if (!scene->SweepShapeComponent(hit, *capsule, start, end, capsule->GetWorldQuaternion())) return false;
  out.blockingHit = true;
  out.walkable = IsWalkableFloor(hit);
  out.distance = hit.startPenetrating ? 0.0f : hit.distance;
  // Copied after IsWalkableFloor, which may have changed the normal.
  out.hit = hit;
  return out.walkable;
}

bool CharacterMovementComponent::IsPlacementFree(const Vector3& location) const {
  const RoundVolume* capsule = GetCapsule();
  const WorldCollisionInterface* scene = GetScene();
  if (!capsule || !IsFiniteVector(location)) return false;
  return !scene || !scene->IsShapeComponentBlockedAt(*capsule, location, capsule->GetWorldQuaternion(), nullptr);
}

// Returns true when nothing stopped the move, also for a delta too short or not finite, which
// moves nothing. On false, callers take hit.time as the share of the delta already made.
bool CharacterMovementComponent::SafeMoveUpdatedComponent(const Vector3& delta, HitResult& hit) {
  hit = HitResult();
  PlacedComponent* updated = GetUpdatedComponent();
  if (!updated || !IsFiniteVector(delta) || delta.LengthSquared() < kMinMoveDistance * kMinMoveDistance) return true;
  const Vector3 start = updated->GetWorldLocation();
  if (updated->SetWorldLocation(start + delta, true, &hit)) return true;
  if (!hit.startPenetrating || OwnerGone()) return false;
  // Started inside something (a carrier moved into us, a wall was switched on): step out along
  // the way out, then try the move once more.
  updated->SetWorldLocation(start + hit.normal * (hit.penetrationDepth + WorldCollisionInterface::kSweepBackOff));
  if (OwnerGone()) return false;
  // The retry writes hit anew, so its time counts from the place reached by stepping out.
  return updated->SetWorldLocation(updated->GetWorldLocation() + delta, true, &hit);
}

// --- The tick ------------------------------------------------------------------------------------

void CharacterMovementComponent::TickComponent(float deltaSeconds) {
  Super::TickComponent(deltaSeconds);
  // Taken before the checks, so the input of a tick that cannot move is lost and does not pile up.
  const Vector3 input = ConsumeInputVector();
  if (OwnerGone() || !std::isfinite(deltaSeconds) || deltaSeconds <= 0.0f) return;

  // Comes before the None check, so a launch also sets a character in mode None moving. Overridden
  // axes take the launch value and the others add it: z = -200 with a launch of 500 becomes 500 or
  // 300.
  if (launchPending_) {
    launchPending_ = false;
    velocity = {launchOverrideXY_ ? pendingLaunch_.x : velocity.x + pendingLaunch_.x,
                launchOverrideXY_ ? pendingLaunch_.y : velocity.y + pendingLaunch_.y,
                launchOverrideZ_ ? pendingLaunch_.z : velocity.z + pendingLaunch_.z};
    SetMovementMode(MovementMode::Falling);
  }
  if (mode_ == MovementMode::None) return;

  // If the sub-step limit were 0.05 s, a 0.12 s tick would run 3 steps of 0.04 s. When
  // kMaxSubSteps is reached the step length stays capped, so a very long tick loses the time left
  // over.
  const int steps = std::clamp(static_cast<int>(std::ceil(deltaSeconds / kMaxSubStepSeconds)), 1, kMaxSubSteps);
  const float step = std::fmin(deltaSeconds / static_cast<float>(steps), kMaxSubStepSeconds);
  // The carrier's motion is taken once for the whole tick, not per sub-step. Control yaw follows,
  // so where it is used it overrides the carrier's turn.
  FollowBase(deltaSeconds);
  FaceControlYaw();
  // The mode is checked before each step because a landing, a fall or a handler can change it
  // during the last one.
  for (int i = 0; i < steps && !OwnerGone() && mode_ != MovementMode::None; ++i) StepOnce(step, input);
  if (OwnerGone()) return;
  TurnTowardMovement(deltaSeconds);
  UpdateVolume();
  if (!OwnerGone()) CheckKillHeight();
}

void CharacterMovementComponent::StepOnce(float seconds, const Vector3& input) {
  switch (mode_) {
    case MovementMode::Walking:
    case MovementMode::NavWalking:
      PhysWalking(seconds, input);
      break;
    case MovementMode::Falling:
      PhysFalling(seconds, input);
      break;
    case MovementMode::Swimming: {
      // The volume's drag serves as friction; without a volume only the constant braking slows the
      // swimmer.
      const PhysicsVolume* volume = GetPhysicsVolume();
      PhysFree(seconds, input, volume ? volume->dragFactor : 0.0f, brakingDecelerationSwimming);
      break;
    }
    case MovementMode::Flying:
      PhysFree(seconds, input, 0.0f, brakingDecelerationFlying);
      break;
    case MovementMode::Custom:
      PhysCustom(seconds);
      break;
    case MovementMode::None:
      break;
  }
}

// Changes the velocity only. Without input, speed 100, friction 2, braking 300 and 0.1 s lose (200
// + 300) * 0.1 = 50, which leaves 50 in the same direction. The cap at maxSpeed applies only with
// input.
void CharacterMovementComponent::CalcVelocity(float seconds, float friction, float braking,
                                              const Vector3& acceleration, float maxSpeed) {
  const float speed = velocity.Length();
  if (acceleration.IsNearlyZero()) {
    // Braking: friction in proportion to the speed, plus a constant deceleration.
    if (speed <= 0.0f) return;
    // Held at 0, or a long step would turn braking into backward motion.
    const float slower = std::fmax(speed - (friction * speed + braking) * seconds, 0.0f);
    velocity = slower <= kMinMoveDistance ? Vector3::Zero() : velocity * (slower / speed);
    return;
  }
  // Friction turns the velocity toward the input, then the acceleration adds to it.
  const Vector3 direction = acceleration.GetSafeNormal();
  // The share is capped at 1 so that a long step cannot swing past the input direction. Friction
  // 0, as in falling, gives no swing.
  velocity -= (velocity - direction * speed) * std::fmin(seconds * friction, 1.0f);
  velocity += acceleration * seconds;
  const float length = velocity.Length();
  if (length > maxSpeed && length > 0.0f) velocity *= maxSpeed / length;
}

namespace {

// The input as an acceleration: its length capped at 1, times the most acceleration.
Vector3 InputAcceleration(const Vector3& input, float maxAcceleration) {
  const float length = input.Length();
  // Diagonal input (1, 1) has length 1.41 and is cut to 1, so it is no faster than straight input;
  // a length of 0.5 stays 0.5.
  const Vector3 capped = length > 1.0f ? input / length : input;
  return capped * maxAcceleration;
}

}  // namespace

void CharacterMovementComponent::PhysWalking(float seconds, const Vector3& input) {
  velocity.z = 0.0f;
  CalcVelocity(seconds, groundFriction, brakingDecelerationWalking, InputAcceleration(Horizontal(input), maxAcceleration),
               GetMaxSpeed());
  velocity.z = 0.0f;
  const Vector3 delta = velocity * seconds;
  if (delta.LengthSquared() > kMinMoveDistance * kMinMoveDistance) MoveAlongFloor(delta);
  if (OwnerGone() || !IsMovingOnGround()) return;
  // Reached even when the move was too short to make, so a standing character falls once its floor
  // is gone.
  UpdateFloor();
}

void CharacterMovementComponent::MoveAlongFloor(const Vector3& delta) {
  // Along a sloped floor the move follows the slope at the same horizontal speed.
  auto alongFloor = [](const Vector3& move, const HitResult& floorHit) {
    // Solves the floor plane for z: normal (-0.6, 0, 0.8) and move (10, 0, 0) give 6 / 0.8 = 7.5.
    // A nearly upright surface would divide by almost zero, so the move stays flat.
    const Vector3& n = floorHit.impactNormal;
    if (!floorHit.blockingHit || n.z <= 1e-3f) return move;
    return Vector3(move.x, move.y, -(n.x * move.x + n.y * move.y) / n.z);
  };
  HitResult hit;
  const Vector3 move = floor_.walkable ? alongFloor(delta, floor_.hit) : delta;
  if (SafeMoveUpdatedComponent(move, hit) || OwnerGone()) return;
  // Taken from the flat delta, so each later try can apply its own slope. Of 10 units with
  // hit.time 0.3, 7 are left.
  Vector3 remaining = delta * (1.0f - hit.time);
  if (IsWalkable(hit) && !hit.startPenetrating) {
    // A walkable slope going up: carry on along it.
    if (SafeMoveUpdatedComponent(alongFloor(remaining, hit), hit) || OwnerGone()) return;
    remaining = remaining * (1.0f - hit.time);
  }
  // Tried before the notice, so a step that can be climbed is never reported as a block.
  if (StepUp(remaining) || OwnerGone()) return;
  if (Character* owner = GetCharacterOwner()) owner->OnMovementBlocked(hit);
  if (OwnerGone()) return;
  SlideAlongSurface(remaining, hit, true);
}

// On failure the character is put back at the start, so the caller can still slide from there.
bool CharacterMovementComponent::StepUp(const Vector3& delta) {
  PlacedComponent* updated = GetUpdatedComponent();
  const RoundVolume* capsule = GetCapsule();
  if (!updated || !capsule || maxStepHeight <= 0.0f || Horizontal(delta).LengthSquared() < kMinMoveDistance) return false;
  const Vector3 start = updated->GetWorldLocation();
  const float startFoot = start.z - capsule->GetScaledCapsuleHalfHeight();
  auto undo = [&] {
    updated->SetWorldLocation(start);
    return false;
  };
  // Up, across, then down onto the step; undone unless it ends on walkable floor no higher than
  // the step height.
  HitResult hit;
  // The result is not needed: a low ceiling only cuts the rise short, and raised measures how much
  // must be undone on the way down.
  SafeMoveUpdatedComponent(Vector3(0.0f, 0.0f, maxStepHeight), hit);
  if (OwnerGone()) return false;
  const float raised = updated->GetWorldLocation().z - start.z;
  // Still blocked up there: the obstacle is higher than a step.
  if (!SafeMoveUpdatedComponent(Horizontal(delta), hit)) return OwnerGone() ? false : undo();
  if (OwnerGone()) return false;
  if (!SafeMoveUpdatedComponent(Vector3(0.0f, 0.0f, -(raised + kFloorProbeExtra)), hit)) {
    if (OwnerGone()) return false;
    // The height of the surface reached, not of the capsule's bottom: a rounded bottom can rest
    // on the edge of a ledge that is too high while still hanging below its top.
    if (!IsWalkableFloor(hit) || hit.impactPoint.z - startFoot > maxStepHeight) return undo();
  }
  return true;
}

void CharacterMovementComponent::SlideAlongSurface(const Vector3& delta, const HitResult& hit, bool onGround) {
  Vector3 normal = hit.normal;
  // On the ground a wall never lifts the character: slide along it horizontally.
  if (onGround && !IsWalkable(hit)) normal = Horizontal(normal).GetSafeNormal();
  if (normal.IsNearlyZero()) return;
  // Removes the part that goes into the surface: delta (10, 10, 0) against normal (-1, 0, 0)
  // slides by (0, 10, 0). A head-on move leaves nothing and ends below.
  Vector3 slide = delta - normal * Vector3::Dot(delta, normal);
  if (onGround) slide.z = 0.0f;
  if (Vector3::Dot(slide, delta) <= 0.0f) return;
  HitResult second;
  if (SafeMoveUpdatedComponent(slide, second) || OwnerGone()) return;
  // A second wall: go along the crease of the two, if that still goes our way.
  Vector3 secondNormal = second.normal;
  if (onGround && !IsWalkable(second)) secondNormal = Horizontal(secondNormal).GetSafeNormal();
  const Vector3 crease = Vector3::Cross(normal, secondNormal).GetSafeNormal();
  if (crease.IsNearlyZero()) return;
  // Only the unused part of the slide counts. On the ground two upright walls have a vertical
  // crease, so nothing is left and the character stops in the corner.
  Vector3 along = crease * Vector3::Dot(slide * (1.0f - second.time), crease);
  if (onGround) along.z = 0.0f;
  if (Vector3::Dot(along, delta) > 0.0f) SafeMoveUpdatedComponent(along, second);
}

// Closes a walking step: it keeps the character on its floor and base, or starts a fall.
void CharacterMovementComponent::UpdateFloor() {
  FloorResult found;
  bool standing = FindFloor(found);
  if (!standing && found.blockingHit && found.hit.startPenetrating) {
    // Inside the floor: step out along the way out and look again.
    HitResult ignored;
    SafeMoveUpdatedComponent(found.hit.normal * (found.hit.penetrationDepth + WorldCollisionInterface::kSweepBackOff), ignored);
    if (OwnerGone()) return;
    standing = FindFloor(found);
  }
  floor_ = found;
  if (!standing) {
    // This also clears the floor_ stored just above.
    SetMovementMode(MovementMode::Falling);
    return;
  }
  if (found.distance > kFloorSnapDistance) {
    // Down to the floor (the probe swept that way, so it is free).
    PlacedComponent* updated = GetUpdatedComponent();
    // Stops short of contact by the back-off, so the next sweep starts clear of the floor.
    updated->SetWorldLocation(updated->GetWorldLocation() -
                              Vector3(0.0f, 0.0f, found.distance - WorldCollisionInterface::kSweepBackOff));
    floor_.distance = WorldCollisionInterface::kSweepBackOff;
  }
  // This surface is what FollowBase rides on in the next tick.
  SetBase(found.hit.component.GetAs<PlacedComponent>());
}

void CharacterMovementComponent::PhysFalling(float seconds, const Vector3& input) {
  const Vector3 acceleration = InputAcceleration(Horizontal(input), maxAcceleration) * airControl;
  // Set aside so that braking and the speed cap act on the horizontal part only. The cap is never
  // below the present speed, so a launch at 900 is not cut to a walking speed of 600.
  const float vertical = velocity.z;
  velocity.z = 0.0f;
  CalcVelocity(seconds, 0.0f, brakingDecelerationFalling, acceleration, std::fmax(GetMaxSpeed(), velocity.Length()));
  velocity.z = vertical - ShapeComponent::kGravity * gravityScale * seconds;

  const Vector3 delta = velocity * seconds;
  HitResult hit;
  if (SafeMoveUpdatedComponent(delta, hit) || OwnerGone()) return;
  // Upward motion does not land, or a jump that brushes a slope would end at once.
  if (velocity.z <= 0.0f && IsWalkableFloor(hit)) {
    Land(hit);
    return;
  }
  // Off a wall or a ceiling: the velocity into it is lost, the rest of the move slides.
  const float into = Vector3::Dot(velocity, hit.normal);
  // Velocity (300, 0, -100) against normal (-1, 0, 0) gives into = -300 and leaves (0, 0, -100).
  if (into < 0.0f) velocity -= hit.normal * into;
  SlideAlongSurface(delta * (1.0f - hit.time), hit, false);
  if (OwnerGone()) return;
  // The slide can end just above walkable floor, so landing is tried again here.
  if (velocity.z <= 0.0f) {
    FloorResult below;
    if (FindFloor(below) && below.distance <= kFloorSnapDistance) Land(below.hit);
  }
}

void CharacterMovementComponent::Land(const HitResult& hit) {
  // Read first, because entering Walking sets velocity.z to 0. floor_ is filled before the mode
  // change so that its handlers find it, and OnLanded comes last, after the base is set.
  const float verticalSpeed = velocity.z;
  floor_.blockingHit = true;
  floor_.walkable = true;
  floor_.hit = hit;
  floor_.distance = WorldCollisionInterface::kSweepBackOff;
  SetMovementMode(MovementMode::Walking);
  SetBase(hit.component.GetAs<PlacedComponent>());
  if (Character* owner = GetCharacterOwner()) owner->OnLanded(hit, verticalSpeed);
}

// Serves swimming and flying: input counts on all three axes, no gravity is added and no landing
// is tried.
void CharacterMovementComponent::PhysFree(float seconds, const Vector3& input, float friction, float braking) {
  CalcVelocity(seconds, friction, braking, InputAcceleration(input, maxAcceleration), GetMaxSpeed());
  const Vector3 delta = velocity * seconds;
  HitResult hit;
  if (SafeMoveUpdatedComponent(delta, hit) || OwnerGone()) return;
  const float into = Vector3::Dot(velocity, hit.normal);
  if (into < 0.0f) velocity -= hit.normal * into;
  SlideAlongSurface(delta * (1.0f - hit.time), hit, false);
}

// --- Carrier, volume, kill height, turning --------------------------------------------------------

void CharacterMovementComponent::SetBase(PlacedComponent* base) {
  // Storing the same base anew would lose its motion since the last FollowBase.
  if (base == GetMovementBase()) return;
  base_.Set(base);
  baseVelocity_ = Vector3::Zero();
  if (base) {
    baseLocation_ = base->GetWorldLocation();
    baseRotation_ = base->GetWorldQuaternion();
  }
}

void CharacterMovementComponent::FollowBase(float seconds) {
  PlacedComponent* base = GetMovementBase();
  PlacedComponent* updated = GetUpdatedComponent();
  if (!base || !updated || !IsMovingOnGround()) {
    baseVelocity_ = Vector3::Zero();
    return;
  }
  const Vector3 location = base->GetWorldLocation();
  const Quaternion rotation = base->GetWorldQuaternion();
  // Worked out before the early return, so a carrier at rest gives 0. TickComponent has already
  // made sure that seconds is above 0.
  baseVelocity_ = (location - baseLocation_) / seconds;
  if (location == baseLocation_ && rotation == baseRotation_) return;
  // Ride along: the carrier's move and turn since the last tick, applied about its centre.
  const Quaternion turn = (rotation * baseRotation_.Inverse()).Normalized();
  const Vector3 here = updated->GetWorldLocation();
  // The offset from the old centre is turned and set on the new one: a quarter turn about Z takes
  // (100, 0, 0) to (0, 100, 0).
  const Vector3 there = location + turn.RotateVector(here - baseLocation_);
  // Stored before the swept move, so motion blocked by a wall is given up and not repeated next
  // tick.
  baseLocation_ = location;
  baseRotation_ = rotation;
  HitResult hit;
  SafeMoveUpdatedComponent(there - here, hit);
  if (OwnerGone()) return;
  // Only yaw is passed on, so a tilting carrier does not tilt the capsule.
  const float yaw = turn.ToRotation().yaw;
  if (yaw != 0.0f) updated->SetWorldRotation(updated->GetWorldRotation() + Rotation(0.0f, yaw, 0.0f));
}

void CharacterMovementComponent::UpdateVolume() {
  const WorldCollisionInterface* scene = GetScene();
  PlacedComponent* updated = GetUpdatedComponent();
  // Looked up at one point, the component's location, not over its whole shape.
  PhysicsVolume* volume = scene && updated ? scene->FindVolumeAt(updated->GetWorldLocation()) : nullptr;
  if (volume != GetPhysicsVolume()) {
    volume_.Set(volume);
    if (Character* owner = GetCharacterOwner()) owner->OnPhysicsVolumeChanged(volume);
    if (OwnerGone()) return;
  }
  // Flying and Custom are left as they are in fluid; a swimmer who leaves it starts to fall.
  const bool inFluid = volume && volume->IsFluid();
  if (inFluid && (IsMovingOnGround() || IsFalling()))
    SetMovementMode(MovementMode::Swimming);
  else if (!inFluid && IsSwimming())
    SetMovementMode(MovementMode::Falling);
}

void CharacterMovementComponent::CheckKillHeight() {
  const WorldCollisionInterface* scene = GetScene();
  const float killHeight = scene ? scene->GetKillHeight() : WorldCollisionInterface::kDefaultKillHeight;
  const PlacedComponent* updated = GetUpdatedComponent();
  if (!updated) return;
  if (updated->GetWorldLocation().z >= killHeight) {
    // Back above the height, the next fall can be reported again.
    fellOutReported_ = false;
    return;
  }
  if (fellOutReported_) return;
  // Set before the notices, so one fall is reported once. Mode None also zeroes the velocity and
  // stops the movement if an override keeps the character alive.
  fellOutReported_ = true;
  SetMovementMode(MovementMode::None);
  if (Character* owner = GetCharacterOwner()) owner->OnOutOfWorld(nullptr);
}

void CharacterMovementComponent::FaceControlYaw() {
  PlacedComponent* updated = GetUpdatedComponent();
  const auto* pawn = CastObject<Pawn>(GetOwnerActor());
  const Controller* controller = pawn ? pawn->GetController() : nullptr;
  if (!updated || !pawn->useControllerYaw || !controller || !controller->IsPlayerControl()) return;
  const Rotation current = updated->GetWorldRotation();
  const float yaw = controller->GetControlRotation().yaw;
  // The wrapped difference makes 360 and 0 equal, so no needless rotation is written; pitch and
  // roll are kept.
  if (Rotation::NormalizeAxis(yaw - current.yaw) != 0.0f) updated->SetWorldRotation(Rotation(current.pitch, yaw, current.roll));
}

void CharacterMovementComponent::TurnTowardMovement(float seconds) {
  PlacedComponent* updated = GetUpdatedComponent();
  // Below a horizontal speed of 0.01 the direction means little, so the facing stays.
  if (!orientRotationToMovement || !updated || Horizontal(velocity).LengthSquared() < 1e-4f) return;
  const Rotation current = updated->GetWorldRotation();
  const float wanted = std::atan2(velocity.y, velocity.x) * kRadiansToDegrees;
  // Wrapped to go the short way: from 170 to -170 is 20, not -340. At a yaw rate of 90 and 0.1 s,
  // 9 of those 20 degrees are turned in this tick.
  const float difference = Rotation::NormalizeAxis(wanted - current.yaw);
  const float most = std::fabs(rotationRate.yaw) * seconds;
  const float turn = std::clamp(difference, -most, most);
  if (turn != 0.0f) updated->SetWorldRotation(Rotation(current.pitch, current.yaw + turn, current.roll));
}
