// The steering operations of the custom motion and its five-term steering step.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/characters/CustomMotionComponent.h"
#include "runtime/object/Objects.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/platform/Random.h"
#include "runtime/world/Actor.h"
#include "runtime/world/Character.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/CollisionChannel.h"
#include "runtime/world/Controller.h"
#include "runtime/world/HitResult.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/ShapeComponent.h"

namespace {

// Ours: the fixed values of the steering.
constexpr float kShortLengthSquared = 1e-6f;  // shorter vectors have no direction
// Tuning this gate also changes how hard the feelers push: FeelerAvoidanceVector uses the same
// value as the exponent of its distance falloff and as a factor of the force.
constexpr float kMinimumAvoidSpeed = 2.0f;    // below it neither avoidance runs; also the feelers' exponent
constexpr float kProbeSpeedFactor = 0.5f;     // probe length per unit of speed
constexpr float kStopDistance = 10.0f;        // arrival stops inside it
constexpr float kSeparationNear = 100.0f;     // a neighbour this near counts even behind
constexpr float kSeparationRange = 300.0f;    // full weight from here out
constexpr float kSeparationFalloff = 1.0f / 300.0f;
constexpr float kSeparationPower = 2.0f;
constexpr float kSeparationNearFactor = 2.0f;
constexpr float kFeelerForward = 3.0f;  // the heading's weight against the fan axis
constexpr float kFeelerFactor = 0.5f;
constexpr float kPursueSeekDistance = 200.0f;  // farther: lead the target; nearer: arrive at it
// Pursue leads a target only beyond 200 units, where 200 * 0.01 is already past the cap, so its
// lead is a full second; the shorter leads occur in EvadeVector, within 100 units.
constexpr float kPursueLead = 0.01f;           // lead time per unit of distance, at most 1 s
constexpr float kSeparateExponent = 2.0f;      // the radius separation's falloff and its factor
constexpr float kTurnRate = 5.0f;              // slerp rate of the facing
constexpr float kTurnSpeedSquared = 100.0f;    // the velocity turns the owner above this
constexpr float kCustomMoveFactor = 1.3f;      // the custom mode's move per second of velocity

// Vectors shorter than 0.001 become zero instead of a noisy direction. Callers rely on this: a
// standing owner has a zero heading, whose dot products are 0, and a target at the owner's own
// spot gives no direction.
Vector3 Unit(const Vector3& v) {
  const float squared = v.LengthSquared();
  if (squared < kShortLengthSquared) return Vector3::Zero();
  return squared == 1.0f ? v : v / std::sqrt(squared);
}

Vector3 LimitLength(const Vector3& v, float limit) {
  const float length = v.Length();
  return length > limit && length > 0.0f ? v * (limit / length) : v;
}

// A character's movement velocity; other actors stand still.
Vector3 VelocityOf(const Actor* actor) {
  const auto* character = CastObject<Character>(actor);
  const CharacterMovementComponent* movement = character ? character->GetCharacterMovement() : nullptr;
  return movement ? movement->velocity : Vector3::Zero();
}

TraceQueryParams IgnoringOwner(const Actor* owner) { return TraceQueryParams::Construct(NameValue(), owner); }

}  // namespace

Vector3 CustomMotionComponent::GetSteeringLocation() const {
  const PlacedComponent* updated = GetUpdatedComponent();
  return updated ? updated->GetWorldLocation() : Vector3::Zero();
}

Vector3 CustomMotionComponent::GetHeading() const { return Unit(velocity); }

float CustomMotionComponent::GetProbeLength() const { return ProbeBaseLength + CurrentSpeed * kProbeSpeedFactor; }

// The wanted velocity minus the present one. Moving at (100, 0, 0) toward a target along +Y with
// speed 300 gives (-100, 300, 0). At the target itself the direction is zero, so what remains is
// -velocity, a full brake.
Vector3 CustomMotionComponent::SeekVector(const Vector3& target, float speed) const {
  return Unit(target - GetSteeringLocation()) * speed - velocity;
}

Vector3 CustomMotionComponent::FleeVector(const Vector3& from, float weight) const {
  return (Unit(GetSteeringLocation() - from) * MaxSpeed - velocity) * weight;
}

Vector3 CustomMotionComponent::EvadeVector(const Actor* actor, float weight) const {
  if (!actor) return Vector3::Zero();
  const float distance = Vector3::Distance(GetSteeringLocation(), actor->GetLocation());
  // Flees from where the actor will be, not from where it is. At 50 units the lead is 0.5 s, so an
  // actor moving at 200 is fled from 100 units ahead of itself; an actor that is no Character has
  // no velocity here and is fled from in place.
  return FleeVector(actor->GetLocation() + VelocityOf(actor) * std::min(distance * kPursueLead, 1.0f), weight);
}

Vector3 CustomMotionComponent::ArriveVector(const Vector3& target) const {
  const float d = Vector3::Distance(GetSteeringLocation(), target);
  // Inside the stop distance the result is no force at all, not a brake, so the velocity already
  // held is left to the other terms.
  if (d <= kStopDistance) return Vector3::Zero();
  // Speed falls off linearly within SlowingRadius: with a radius of 200 and MaxSpeed 600, at
  // distance 110 it is 100 / 200 * 600 = 300. With a radius of 0 the division is not reached, as
  // no distance is below it.
  const float speed = d < SlowingRadius ? (d - kStopDistance) / SlowingRadius * MaxSpeed : MaxSpeed;
  return SeekVector(target, speed);
}

Vector3 CustomMotionComponent::SeparationVector(const std::vector<Actor*>& actors) const {
  const Vector3 here = GetSteeringLocation();
  const Vector3 heading = GetHeading();
  const PlacedComponent* updated = GetUpdatedComponent();
  // The reference axis (ours): the updated component's up axis, world up without one.
  const Vector3 axis = updated ? updated->GetWorldQuaternion().GetUpVector() : Vector3::Up();
  Vector3 sum;
  int32_t count = 0;
  for (const Actor* actor : actors) {
    if (!actor) continue;
    const Vector3 to = actor->GetLocation() - here;
    const Vector3 dir = Unit(to);
    const float dist = to.Length();
    // Neighbours behind the motion are ignored unless they are within 100 units. With a zero
    // heading the dot product is 0, so a standing owner takes account of neighbours on every side.
    if (Vector3::Dot(heading, dir) < 0.0f && dist >= kSeparationNear) continue;
    float w = 1.0f;
    // The weight is 1 from 300 units outward; inside that it is the squared closeness, doubled
    // under 100. At 150 it is 0.25, at 50 about 0.69 * 2 = 1.39.
    if (dist < kSeparationRange) {
      w = std::pow(1.0f - dist * kSeparationFalloff, kSeparationPower);
      if (dist < kSeparationNear) w *= kSeparationNearFactor;
    }
    // Picks the turn that leads away from the neighbour's side. With heading +X, axis +Z and a
    // neighbour straight ahead the test gives 0, side is +Z and the push is (0, -1, 0) - (1, 0,
    // 0): back and to one side.
    const Vector3 side = Vector3::Dot(Vector3::Cross(axis, heading), dir) >= 0.0f ? axis : -axis;
    sum += (Vector3::Cross(dir, side) - dir) * (AvoidanceStrength * 0.5f * w);
    ++count;
  }
  return count > 0 ? sum * (1.0f / static_cast<float>(count)) : Vector3::Zero();
}

Vector3 CustomMotionComponent::FeelerAvoidanceVector() const {
  if (CurrentSpeed < kMinimumAvoidSpeed) return Vector3::Zero();
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (!scene) return Vector3::Zero();
  const Vector3 here = GetSteeringLocation();
  const Vector3 heading = GetHeading();
  const PlacedComponent* updated = GetUpdatedComponent();
  const Vector3 axis = updated ? updated->GetWorldQuaternion().GetUpVector() : Vector3::Up();
  const Vector3 fan = Vector3::Cross(axis, heading);
  const float length = GetProbeLength();
  const TraceQueryParams params = IgnoringOwner(GetOwnerActor());
  struct Stored {
    const ObjectBase* actor;
    HitResult hit;
    float along;
  };
  std::vector<Stored> stored;
  // Six rays: three on the negative side of the fan, two on the other and one straight ahead. The
  // heading weighs 3, so with the axis square to it n = 1 leans about 18 degrees off and n = -3
  // leans 45.
  for (int32_t n : {2, 1, 0, -1, -2, -3}) {
    const Vector3 direction = Unit(heading * kFeelerForward + fan * static_cast<float>(n));
    HitResult hit;
    if (!scene->LineTraceSingle(hit, here, here + direction * length, CollisionChannel_Visibility, params) ||
        !hit.blockingHit)
      continue;
    const ObjectBase* actor = hit.actor.Get();
    if (!actor) continue;
    const float along = Vector3::Dot(Unit(hit.impactPoint - here), heading);
    // One entry for an actor: when several rays meet the same one, the hit most in line with the
    // heading replaces the others, so a wide obstacle is not counted once per ray in the average.
    auto same = std::find_if(stored.begin(), stored.end(), [actor](const Stored& s) { return s.actor == actor; });
    if (same == stored.end())
      stored.push_back({actor, hit, along});
    else if (along > same->along)
      *same = {actor, hit, along};
  }
  if (stored.empty()) return Vector3::Zero();
  Vector3 sum;
  for (const Stored& s : stored) {
    const float w = std::pow(std::max(1.0f - s.hit.distance / length, 0.0f), kMinimumAvoidSpeed);
    // For a wall met head on the normal is -heading, so (2 * normal + heading) * 0.5 is half the
    // heading reversed, and the factor 2 makes the push AvoidanceStrength * w straight back.
    sum += (s.hit.impactNormal * 2.0f + heading) * kFeelerFactor * (AvoidanceStrength * kMinimumAvoidSpeed * w);
  }
  return sum * (1.0f / static_cast<float>(stored.size()));
}

Vector3 CustomMotionComponent::SweepAvoidanceVector() {
  ShapeComponent* source = ProbeSource.Get();
  // The first call only finds the shape to sweep and returns no push; the sweep itself starts with
  // the next call. When the updated component is no shape, each call looks again and returns zero.
  if (!source) {
    ProbeSource = CastObject<ShapeComponent>(GetUpdatedComponent());
    return Vector3::Zero();
  }
  if (CurrentSpeed < kMinimumAvoidSpeed) return Vector3::Zero();
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (!scene) return Vector3::Zero();
  const Vector3 here = GetSteeringLocation();
  const Vector3 heading = GetHeading();
  const float length = GetProbeLength();
  std::vector<HitResult> hits;
  scene->SweepComponentMulti(hits, *source, here, here + heading * length, source->GetWorldQuaternion(),
                             IgnoringOwner(GetOwnerActor()));
  Vector3 sum;
  int32_t count = 0;
  const Vector3 from = source->GetWorldLocation();
  for (const HitResult& hit : hits) {
    if (hit.actor.Get() == GetOwnerActor()) continue;
    if (Vector3::Dot(Unit(hit.location - from), heading) < 0.0f) continue;
    sum += hit.impactNormal * (1.0f - hit.distance / length);
    ++count;
  }
  return count > 0 ? sum * (1.0f / static_cast<float>(count)) : Vector3::Zero();
}

Vector3 CustomMotionComponent::SeekDirection(const Vector3& point, float strength) const {
  return Unit(point - GetSteeringLocation()) * strength;
}

Vector3 CustomMotionComponent::Pursue(const Actor* target, float deltaSeconds) const {
  (void)deltaSeconds;
  if (!target) return Vector3::Zero();
  const Vector3 t = target->GetLocation();
  const float distance = Vector3::Distance(GetSteeringLocation(), t);
  if (distance > kPursueSeekDistance)
    return SeekVector(t + VelocityOf(target) * std::min(distance * kPursueLead, 1.0f), MaxSpeed);
  return ArriveVector(t);
}

Vector3 CustomMotionComponent::Separate(const std::vector<Actor*>& neighbours) const {
  const Vector3 here = GetSteeringLocation();
  Vector3 sum;
  int32_t count = 0;
  for (const Actor* neighbour : neighbours) {
    if (!neighbour) continue;
    const Vector3 away = here - neighbour->GetLocation();
    const float d = away.Length();
    // Written as a negated test so that a distance that is not a number is skipped too. With a
    // radius of 0 or less no neighbour passes, which keeps the division below away from 0.
    if (!(d < SeparationRadius)) continue;
    sum += Unit(away) * (SeparationStrength * kSeparateExponent *
                         std::pow(1.0f - d / SeparationRadius, kSeparateExponent));
    ++count;
  }
  return count > 0 ? sum / static_cast<float>(count) : Vector3::Zero();
}

Vector3 CustomMotionComponent::Wander(const WanderParameters& parameters, float deltaSeconds) {
  (void)deltaSeconds;
  // Centres the jitter on zero: with Jitter 20 a fraction of 0.75 gives 15 - 10 = 5.
  // WanderRotation keeps the sum from call to call, so the direction drifts instead of jumping.
  const float j = PlatformRandFraction() * parameters.Jitter - parameters.Jitter * 0.5f;
  if (FlatWander) {
    WanderRotation.yaw += j;
  } else {
    WanderRotation.pitch += j;
    WanderRotation.yaw += j;
    WanderRotation.roll += j;
  }
  const Actor* owner = GetOwnerActor();
  const Vector3 forward = owner ? owner->GetForwardVector() : Vector3::Forward();
  const Vector3 point = GetSteeringLocation() + forward * parameters.Distance +
                        WanderRotation.RotateVector(Vector3::Forward()) * parameters.Radius;
  return SeekVector(point, MaxSpeed) * parameters.Weight;
}

Vector3 CustomMotionComponent::Wander(float deltaSeconds) {
  return Wander(WanderParameters{WanderDistance, WanderRadius, WanderJitter, WanderWeight}, deltaSeconds);
}

// SteeringForce is kept from step to step: each enabled term is added to what the last step left,
// and the limit below bounds the sum. The order matters: speed first, then the terms that read it,
// then the velocity, then the facing taken from that velocity.
void CustomMotionComponent::UpdateSteering(float dt) {
  Actor* owner = GetOwnerActor();
  if (!owner || !SteeringActive) return;
  CurrentSpeed = velocity.Length();
  // Term 1: arrive at or seek the steer point, else pursue, arrive at or seek the target.
  if ((BehaviourFlags & 1) || SeekEnabled) {
    if (UseSteerPoint)
      SeekTerm = ArriveAtPoint ? ArriveVector(SteerPoint) : SeekVector(SteerPoint, MaxSpeed);
    else if (const Actor* target = SeekTarget.Get())
      SeekTerm = PursueActor ? Pursue(target, dt)
                             : (ArriveAtPoint ? ArriveVector(target->GetLocation())
                                              : SeekVector(target->GetLocation(), MaxSpeed));
    SteeringForce += SeekTerm;
  }
  // Term 2: flee the target while it is near; its last value leaves the force once it is not.
  if ((BehaviourFlags & 2) || FleeEnabled) {
    if (const Actor* threat = FleeTarget.Get()) {
      const float d = Vector3::Distance(GetSteeringLocation(), threat->GetLocation());
      // At or beyond the radius the last flee term is taken out once and then zeroed, so later
      // steps subtract nothing. Inside it the weight grows toward the threat: radius 400 and
      // distance 100 give 0.75 of FleeStrength.
      if (d >= FleeRadius) {
        SteeringForce -= FleeTerm;
        FleeTerm = Vector3::Zero();
      } else {
        const float w = (1.0f - d / FleeRadius) * FleeStrength;
        FleeTerm = EvadeActor ? EvadeVector(threat, w) : FleeVector(threat->GetLocation(), w);
      }
    }
    SteeringForce += FleeTerm;
  }
  // Both lists feed terms 3 and 4, without the owner and without actors that are gone. An actor in
  // both lists is entered twice and so weighs double in the averages.
  std::vector<Actor*> neighbours;
  for (const auto* list : {&AvoidList, &Peers})
    for (const WeakObjectPtr<Actor>& entry : *list)
      if (Actor* actor = entry.Get(); actor && actor != owner) neighbours.push_back(actor);
  // Term 3: the wander, offset (ours) by the separation from the avoid list.
  if ((BehaviourFlags & 4) || WanderEnabled) {
    WanderTerm = Wander(WanderParams[0], dt) + Separate(neighbours);
    SteeringForce += WanderTerm;
  }
  // Terms 4 and 5 (ours): the feelers scaled by the second record's weight, and the sweep.
  if ((BehaviourFlags & 8) || TermDEnabled) {
    TermD = FeelerAvoidanceVector() * WanderParams[1].Weight + SeparationVector(neighbours);
    SteeringForce += TermD;
  }
  if ((BehaviourFlags & 16) || TermEEnabled) {
    TermE = SweepAvoidanceVector();
    SteeringForce += TermE;
  }
  if (MaxForce >= 0.0001f)
    SteeringForce = LimitLength(SteeringForce, MaxForce);
  else
    SteeringForce = Vector3::Zero();
  if (PlanarSteering) SteeringForce.z = 0.0f;
  // MaxForce bounds the new velocity as well as the force, and SpeedScale applies after that
  // bound: MaxForce 500 with SpeedScale 1.2 allows a speed of 600.
  velocity = LimitLength(velocity + SteeringForce, std::max(MaxForce, 0.0f)) * SpeedScale;
  SpeedSquared = velocity.LengthSquared();
  CurrentSpeed = std::sqrt(SpeedSquared);
  Controller* controller = nullptr;
  if (auto* pawn = CastObject<Pawn>(owner)) controller = pawn->GetController();
  Quaternion facing;
  bool turn = false;
  if (UseFaceRotation) {
    facing = Quaternion::Slerp(owner->GetQuaternion(), FaceRotation, std::min(dt * kTurnRate, 1.0f));
    turn = true;
  } else if (SpeedSquared > kTurnSpeedSquared) {
    // Toward the motion, with the roll levelled: yaw and pitch of the slerped facing only.
    const Quaternion toward = Rotation::FromDirection(velocity).ToQuaternion();
    const Quaternion slerped = Quaternion::Slerp(owner->GetQuaternion(), toward, std::min(dt * kTurnRate, 1.0f));
    facing = Rotation::FromDirection(slerped.GetForwardVector()).ToQuaternion();
    turn = true;
  }
  if (turn) {
    facing = facing.Normalized();
    owner->SetRotation(facing);
    if (controller) controller->SetControlRotation(facing.ToRotation());
  }
  if (GetMovementMode() == MovementMode::Custom) owner->SetLocation(owner->GetLocation() + velocity * dt * kCustomMoveFactor);
  // The world lookup: at most six tries through the owner, stopping at the first that finds one.
  World* world = GetWorld();
  for (int32_t attempt = 0; FindWorldOnStep && !world && attempt < 6; ++attempt) world = owner->GetWorld();
  // Both requests last for one step: the steer point and the face rotation have to be asked for
  // again before the next.
  UseSteerPoint = 0;
  UseFaceRotation = 0;
}
