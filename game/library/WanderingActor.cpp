#include "game/library/WanderingActor.h"

#include "game/framework/HeldObjectComponent.h"
#include "game/framework/HoldableActor.h"
#include "runtime/ai/SensingComponent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/central/CentralAccess.h"
#include "game/library/NamedStateMachine.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "game/state/SaveFlagTable.h"
#include "runtime/world/WorldQueries.h"
#include "game/state/TargetWatcherActor.h"
#include "runtime/object/Objects.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/EffectComponent.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/world/SphereComponent.h"
#include "runtime/world/Character.h"
#include "runtime/world/CollisionShape.h"
#include "runtime/world/HitResult.h"

namespace {
float RandomFraction() { return PlatformRandFraction(); }
// Ours: the tag that keeps a surface from being perched on, and the avoid step's constants.
const NameValue kNoPerchTag("NoPerch");
constexpr float kAvoidNear = 80.0f;
constexpr float kAvoidFar = 250.0f;
constexpr float kAvoidClose = 2.0f;
constexpr float kAvoidDt = 1.0f / 30.0f;
}  // namespace

NameValue WanderingActor::WanderState() { return NameValue("Wander"); }
NameValue WanderingActor::FollowState() { return TargetWatcherActor::StateA(); }
NameValue WanderingActor::ReturnState() { return TargetWatcherActor::StateB(); }
NameValue WanderingActor::AttackState() { return TargetWatcherActor::StateC(); }
NameValue WanderingActor::FlockState() { return TargetWatcherActor::StateD(); }
NameValue WanderingActor::PerchState() { return TargetWatcherActor::StateE(); }
NameValue WanderingActor::CaughtState() { return NameValue("Caught"); }
NameValue WanderingActor::ReplacedState() { return NameValue("Idle"); }

WanderingActor::WanderingActor() {
  primaryTick.canEverTick = true;
  RootCapsule = CreateDefaultSubobject<RoundVolume>(NameValue("RootCapsule"));
  RootCapsule->SetCapsuleSize(40.0f, 50.0f);
  RootCapsule->SetCollisionMode(CollisionMode::QueryOnly);
  RootCapsule->SetResponseToAllChannels(CollisionResponse::Overlap);
  AssignRootComponent(RootCapsule);
  NeighbourSphere = CreateDefaultSubobject<SphereComponent>(NameValue("NeighbourSphere"));
  NeighbourSphere->SetSphereRadius(250.0f);
  NeighbourSphere->SetCollisionMode(CollisionMode::QueryOnly);
  NeighbourSphere->SetResponseToAllChannels(CollisionResponse::Overlap);
  NeighbourSphere->AttachInConstructor(RootCapsule);
  Effect = CreateDefaultSubobject<EffectComponent>(NameValue("EffectComponent"));
  Effect->autoActivate = false;
  Effect->AttachInConstructor(RootCapsule);
  StateMachine = CreateDefaultSubobject<NamedStateMachine>(NameValue("NamedStateMachine"));
  FallSpeed = kFallFloor;
}

TargetWatcherActor* WanderingActor::GetWatcherOwner() {
  if (TargetWatcherActor* cached = CachedOwner.Get()) return cached;
  CachedOwner = CastObject<TargetWatcherActor>(GetActorOwner());
  return CachedOwner.Get();
}

float WanderingActor::GetTimeInState() const { return StateMachine ? StateMachine->GetStateTime() : 0.0f; }

int32_t WanderingActor::SetHelperStateName(NameValue name) {
  if (!StateMachine) return 0;
  if (name == ReplacedState()) name = WanderState();
  CurrentStateName = name;
  return StateMachine->GoToState(name) ? 1 : 0;
}

bool WanderingActor::IsHelperStateName(NameValue name) const { return !name.IsNone() && CurrentStateName == name; }

void WanderingActor::StartWandering() {
  Moving = 1;
  HasTarget = 1;
  WanderSpeed = 0.0f;
  TurnPause = 10.0f;
  ChangeDelay = RandomFraction();
  MoveDirection = Vector3::Zero();
}

void WanderingActor::StopWandering() {
  TurnPause = 5.0f;
  Moving = 0;
  HasTarget = 0;
}

void WanderingActor::ReleaseIfIdle() {
  if (Moving) return;
  if (TargetWatcherActor* owner = GetWatcherOwner()) owner->ReleaseSlot(this);
}

void WanderingActor::ReactIfFacing(float value) {
  TargetWatcherActor* owner = GetWatcherOwner();
  if (!owner || !owner->HasUsableTarget() || owner->MeasureToTarget(this) >= ReactDistance) return;
  if (Vector3::Dot(GetForwardVector(), owner->DirectionToTarget(this)) <= kFace) return;
  DamageKind = value;
  owner->HitTarget(this);
}

void WanderingActor::SetMood(int32_t value) {
  Mood = value;
  OnMood.Raise(this, value);
}

bool WanderingActor::OwnerHasTarget() {
  TargetWatcherActor* owner = GetWatcherOwner();
  return owner && owner->HasUsableTarget();
}

Vector3 WanderingActor::OwnerTargetLocation() {
  TargetWatcherActor* owner = GetWatcherOwner();
  return owner ? owner->GetTargetLocation() : Vector3::Zero();
}

void WanderingActor::DriftStep() {
  const float d = RandomFraction() * kTurn - kTurnOffset;
  WanderRotation += Rotation(d, d, d);
  const Vector3 location = GetLocation();
  const Vector3 walkTarget = location + WanderRotation.GetForwardVector() * kReach;
  if (walkTarget == Vector3::Zero()) return;
  Vector3 walk = Vector3::Zero();
  if (Vector3::DistanceSquared(location, walkTarget) >= kMinSquared)
    walk = (walkTarget - location).GetSafeNormal() * WanderSpeed;
  PendingMove = PendingMove + walk;
}

void WanderingActor::AvoidStep() {
  std::vector<Actor*> neighbours;
  NeighbourSphere->GetOverlappingActors(neighbours, WanderingActor::StaticClass());
  const Vector3 location = GetLocation();
  Vector3 sum = Vector3::Zero();
  int32_t count = 0;
  for (Actor* n : neighbours) {
    if (n == this) continue;
    const Vector3 offset = n->GetLocation() - location;
    const float distance = offset.Length();
    // A neighbour at the same place gives no direction to keep away from.
    if (distance <= 0.0f) continue;
    const Vector3 u = offset * (1.0f / distance);
    if ((Vector3::Dot(u, MoveDirection) < 0.0f && distance >= kAvoidNear) || distance >= kAvoidFar) continue;
    float w = 1.0f - distance / kAvoidFar;
    w = w * w;
    if (distance < kAvoidNear) w *= kAvoidClose;
    sum = sum - u * (0.5f * AvoidStrength * kAvoidDt * w * 30.0f);
    ++count;
  }
  if (count > 0) PendingMove = PendingMove + sum * (1.0f / static_cast<float>(count));
}

void WanderingActor::WanderStep(float dt) {
  DriftStep();
  InterestTimer -= dt;
  if (InterestTimer <= 0.0f && !Target) {
    // The owner's pick: a usable target in its area sends the wanderer after it again.
    TargetWatcherActor* owner = GetWatcherOwner();
    if (owner && owner->HasUsableTarget() && !Disabled) {
      owner->SendToStateA(this);
      return;
    }
    InterestTimer = RandomFraction() * kWait + kWait0;
  }
  HasTarget = Target ? 1 : 0;
  const float limit = Target ? kArrivedWithTarget : kArrivedWithout;
  const bool arrived = WanderSpeed > 0.0f && Vector3::DistanceSquared(GetLocation(), GoalPoint) < limit;
  if (ChangeDelay >= GetTimeInState() && !arrived) return;
  if (Target) {
    if (arrived) SetHelperStateName(PerchState());
    return;
  }
  SetHelperStateName(kRoam < RandomFraction() ? PerchState() : WanderState());
}

bool WanderingActor::FindPerchSpot(Transform& out, const Vector3& direction, float coneDegrees) {
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (!scene) return false;
  const Vector3 location = GetLocation();
  const Vector3 start = location + GetForwardVector() * kPerchAhead;
  const Vector3 axis = direction.GetSafeNormal();
  if (axis == Vector3::Zero()) return false;
  TraceQueryParams params = TraceQueryParams::Construct(NameValue(), this);
  if (Actor* owner = GetActorOwner()) params.ExcludeActor(owner);
  for (int32_t attempt = 0; attempt < kPerchTries; ++attempt) {
    Vector3 along = axis;
    if (coneDegrees > 0.0f) {
      const float yaw = (RandomFraction() * 2.0f - 1.0f) * coneDegrees;
      const float pitch = (RandomFraction() * 2.0f - 1.0f) * coneDegrees;
      const Rotation base = Rotation::FromDirection(axis);
      along = Rotation(base.pitch + pitch, base.yaw + yaw, 0.0f).GetForwardVector();
    }
    HitResult hit;
    if (!scene->LineTraceSingle(hit, start, start + along * kPerchTraceLength, CollisionChannel_Visibility, params))
      continue;
    Actor* hitActor = hit.actor.GetAs<Actor>();
    if (!hitActor || hit.location == Vector3::Zero() || hitActor->HasTag(kNoPerchTag)) continue;
    Vector3 facing = location - hit.location;
    facing = (facing - hit.normal * Vector3::Dot(hit.normal, facing)).GetSafeNormal();
    const Vector3 landing = hit.location + hit.normal * kPerchOffset;
    if (Vector3::Distance(landing, location) <= kPerchMinDistance) continue;
    out = Transform(Rotation::FromDirection(facing * -1.0f), landing, GetScale());
    return true;
  }
  return false;
}

// --- The motion update.

Vector3 ProjectOntoPlane(const Vector3& v, const Vector3& n) { return v - n * Vector3::Dot(n, v); }

NameValue WanderingActor::ProbeIgnoreTagA() { return NameValue("NoCling"); }
NameValue WanderingActor::ProbeIgnoreTagB() { return NameValue("WanderThrough"); }
NameValue WanderingActor::NeighbourTag() { return NameValue("Flockmate"); }
NameValue WanderingActor::ObstacleTag() { return NameValue("WanderObstacle"); }

namespace {
// The vector itself at length exactly 1, zero below 1e-8 squared, else scaled to length 1.
Vector3 SafeUnit(const Vector3& v) {
  const float square = v.LengthSquared();
  if (square == 1.0f) return v;
  if (square < 1e-8f) return Vector3::Zero();
  return v * (1.0f / std::sqrt(square));
}

Quaternion NormalisedOrIdentity(const Quaternion& q) {
  return Quaternion::Dot(q, q) < 1e-8f ? Quaternion::Identity() : q.Normalized();
}

// The shortest-arc rotation that turns unit a onto unit b.
Quaternion FindBetween(const Vector3& a, const Vector3& b) {
  const float w = 1.0f + Vector3::Dot(a, b);
  if (w < 1e-6f) {
    // Opposite: half a turn about any axis square to a.
    Vector3 axis = Vector3::Cross(a, Vector3::Forward());
    if (axis.LengthSquared() < 1e-6f) axis = Vector3::Cross(a, Vector3::Right());
    return Quaternion::FromAxisAngle(axis.GetSafeNormal(), 180.0f);
  }
  const Vector3 c = Vector3::Cross(a, b);
  return Quaternion(c.x, c.y, c.z, w).Normalized();
}

// The rotation whose up axis is exactly up and whose forward axis is forward made square to it.
Quaternion FromUpAndForward(const Vector3& up, const Vector3& forward) {
  const Quaternion tilt = FindBetween(Vector3::Up(), up);
  const Vector3 tilted = tilt.GetForwardVector();
  const Vector3 wanted = SafeUnit(ProjectOntoPlane(forward, up));
  if (wanted == Vector3::Zero()) return tilt;
  if (Vector3::Dot(tilted, wanted) < -0.99999f) return Quaternion::FromAxisAngle(up, 180.0f) * tilt;
  return FindBetween(tilted, wanted) * tilt;
}

TraceQueryParams ProbeParams(const Actor* self) { return TraceQueryParams::Construct(NameValue("WanderProbe"), self); }
}  // namespace

Vector3 WanderingActor::ProbeSurfaces(const Vector3& direction, float factor, const Vector3& seed, float radius) {
  Vector3 sum = seed;
  int32_t count = 0;
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (scene && RootCapsule) {
    const Vector3 centre = GetLocation();
    const Vector3 end = centre + direction * (RootCapsule->GetScaledCapsuleHalfHeight() * factor);
    std::vector<HitResult> hits;
    scene->SweepMulti(hits, centre, end, Quaternion::Identity(), CollisionChannel_Visibility,
                      CollisionShape::MakeSphere(radius), ProbeParams(this));
    for (const HitResult& hit : hits) {
      if (!hit.blockingHit) continue;
      if (Actor* actor = hit.actor.GetAs<Actor>()) {
        if (actor->IsA<WanderingActor>() || actor->IsA<Character>() || actor->HasTag(ProbeIgnoreTagA()) ||
            actor->HasTag(ProbeIgnoreTagB()))
          continue;
      }
      sum = sum + hit.impactNormal;
      ++count;
    }
  }
  if (count > 0) sum = sum * (1.0f / static_cast<float>(count));
  return SafeUnit(sum) * -1.0f;
}

void WanderingActor::TurnToward(const Vector3& direction, float amount) {
  const Vector3 forward = Rotation::FromDirection(direction).GetForwardVector();
  const Vector3 up = RootCapsule ? RootCapsule->GetUpVector() : Vector3::Up();
  const Quaternion target = FromUpAndForward(up, forward);
  const Quaternion current = RootCapsule ? RootCapsule->GetWorldQuaternion() : Quaternion::Identity();
  FacingRotation = NormalisedOrIdentity(Quaternion::Slerp(current, target, amount * TurnPause));
  SetRotation(FacingRotation);
}

// Characters and other wanderers do not stop it: it flies through them (touching them). A few
// re-sweeps, each leaving out the one passed through, find what does stop it.
void WanderingActor::MoveSwept(const Vector3& delta) {
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  const Vector3 from = GetLocation();
  TraceQueryParams params = ProbeParams(this);
  for (int32_t pass = 0; scene && RootCapsule && pass < 4; ++pass) {
    HitResult hit;
    if (!scene->SweepSingle(hit, from, from + delta, GetQuaternion(), CollisionChannel_Visibility,
                            RootCapsule->GetCollisionShape(), params) ||
        !hit.blockingHit)
      break;
    const Actor* actor = hit.actor.GetAs<Actor>();
    if (actor && (actor->IsA<Character>() || actor->IsA<WanderingActor>())) {
      params.ExcludeActor(actor);
      continue;
    }
    if (!hit.startPenetrating) SetLocation(from + delta * hit.time);
    return;
  }
  SetLocation(from + delta);
}

// The state component steps itself each frame (its own update stands for the per-frame step of
// the gate and of the steering): the wishes its states add to PendingMove since the last update
// are the ones this update steers by, and PendingMove is cleared once they are used.
void WanderingActor::UpdateMotion(float dt) {
  FacingRotation = RootCapsule ? RootCapsule->GetWorldQuaternion() : Quaternion::Identity();
  const Vector3 L = GetLocation();
  const Vector3 U = RootCapsule ? RootCapsule->GetUpVector() : Vector3::Up();
  const float H = RootCapsule ? 0.99f * RootCapsule->GetScaledCapsuleRadius() : 0.0f;
  const float B = RootCapsule ? RootCapsule->GetScaledCapsuleHalfHeight() : 0.0f;
  if ((StartFlag == 0 || PerchMode != 0) && StateMachine) return;
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (StartFlag != 0 && PerchMode == 0) {
    // Probes, every AvoidInterval updates (at least 1).
    const int32_t before = FrameCounter++;
    if (before % std::max(1, AvoidInterval) == 0) {
      AvoidDirection = ProbeSurfaces(U * -1.0f, 0.8f, U, H);
      AvoidDirection = SafeUnit(AvoidDirection + ProbeSurfaces(SafeUnit(MoveDirection), 0.4f, Vector3::Zero(),
                                                               H * static_cast<float>(kProbeRadius)));
    }
    // Orientation: the up axis turns away from the sensed surfaces.
    const Quaternion target = FindBetween(U, AvoidDirection * -1.0f) * FacingRotation;
    SetRotation(NormalisedOrIdentity(Quaternion::Slerp(FacingRotation, target, dt * 5.0f)));
    // Ground sweep: airborne without a blocking hit; a character hit pushes out, a moving one carries.
    HitResult ground;
    const bool grounded = scene && RootCapsule &&
                          scene->SweepSingle(ground, L, L - U * (0.75f * B), Quaternion::Identity(),
                                             CollisionChannel_Visibility, CollisionShape::MakeSphere(H),
                                             ProbeParams(this)) &&
                          ground.blockingHit;
    Airborne = grounded ? 0 : 1;
    if (Actor* hitActor = grounded ? ground.actor.GetAs<Actor>() : nullptr) {
      if (hitActor->IsA<Character>()) {
        MoveSwept(ground.normal * ground.penetrationDepth);
      } else {
        auto* shape = CastObject<ShapeComponent>(hitActor->GetRootComponent());
        if (shape) AddOffset(shape->GetLinearVelocity() * dt);
      }
    }
    // Fall: 5 per update, not scaled by the frame time.
    if (Airborne && PerchMode == 0) {
      FallSpeed = std::min(FallSpeed + 5.0f, kFallMax);
      MoveSwept(AvoidDirection * (FallSpeed * dt));
    } else {
      FallSpeed = std::max(FallSpeed - 5.0f, kFallFloor);
    }
  }
  const Vector3 wishes = PendingMove;
  PendingMove = Vector3::Zero();
  // Tilt.
  const double d = Vector3::Dot(U, Vector3::Up());
  const bool tiltA = d < kUp1 && d >= -0.5;
  const bool tiltB = d < -0.5;
  if (GoalPoint == Vector3::Zero() || PerchMode != 0) return;
  // Goal: raised or lowered when the way is blocked or the wanderer hangs tilted.
  Vector3 T = GoalPoint;
  if (FlockFlag) T = L + SafeUnit(L - GoalPoint) * kAway;
  HitResult wall;
  ObjectQueryParams statics;
  statics.AddObjectType(CollisionChannel_StaticGeometry);
  const bool blocked = scene && scene->LineTraceSingleByObjectType(wall, L, L + SafeUnit(T - L) * 200.0f, statics);
  if (tiltA) {
    if (blocked)
      T.z = L.z + kClimb;
    else if (static_cast<double>(Vector3::Dot(U, SafeUnit(T - L))) > kDescend)
      T.z = L.z - kClimb;
  } else if (tiltB) {
    T.z = blocked ? L.z + kClimbSteep : L.z - kDropSteep;
  }
  if (!StatesReady || Airborne || PerchMode != 0) return;
  Vector3 pending = wishes;
  // Seek.
  if (T != Vector3::Zero() && Vector3::DistanceSquared(T, L) >= kSeekSquared)
    pending = pending + SafeUnit(T - L) * WanderSpeed;
  if (NeighbourSphere) {
    std::vector<Actor*> near;
    NeighbourSphere->GetOverlappingActors(near, Actor::StaticClass());
    // Separation from the neighbours.
    const float rho = NeighbourSphere->GetScaledSphereRadius();
    Vector3 apart = Vector3::Zero();
    int32_t count = 0;
    for (Actor* n : near) {
      if (n == this || !(n->IsA<WanderingActor>() || n->HasTag(NeighbourTag()))) continue;
      const float dist = Vector3::Distance(L, n->GetLocation());
      if (dist <= 0.0f) continue;
      const float w = std::pow(rho / dist, kPower);
      apart = apart + SafeUnit(L - n->GetLocation()) * (w * WanderSpeed * 0.5f);
      ++count;
    }
    if (count > 0) pending = pending + apart * (5.0f / static_cast<float>(count));
    // Around the obstacles: half sideways about the up axis, half away.
    const Vector3 m = SafeUnit(MoveDirection);
    const Vector3 side = SafeUnit(Vector3::Cross(m, U * -1.0f));
    Vector3 around = Vector3::Zero();
    count = 0;
    for (Actor* n : near) {
      if (n == this || !n->HasTag(ObstacleTag())) continue;
      const Vector3 dN = SafeUnit(n->GetLocation() - L);
      const float dist = Vector3::Distance(n->GetLocation(), L);
      const bool ahead = Vector3::Dot(m, dN) >= 0.0f;
      const bool right = Vector3::Dot(side, dN) >= 0.0f;
      const bool close = dist < kFallFloor;
      if ((!ahead && !close) || dist >= kFar) continue;
      float w = std::pow(1.0f - dist * kInverse, kPower);
      if (close) w *= 3.0f;
      const Vector3 V = right ? U : U * -1.0f;
      around = around + (Vector3::Cross(dN, V) - dN) * (0.5f * AvoidStrength * 5.0f * w);
      ++count;
    }
    if (count > 0) pending = pending + around * (1.0f / static_cast<float>(count));
  }
  // Drift toward the wishes at WanderSpeed, in the plane of the up axis.
  if (WanderSpeed > 0.0f) {
    const Vector3 desired = SafeUnit(ProjectOntoPlane(SafeUnit(pending), U));
    MoveDirection = MoveDirection + (desired * WanderSpeed - MoveDirection) * (dt * 5.0f);
  } else {
    MoveDirection = Vector3::Zero();
  }
  // Movement input: the wanderer is its own mover, at a maximum speed of |MoveDirection|.
  const float scale = WanderSpeed > 0.0f ? std::min(MoveDirection.Length() * 0.02f, 1.0f) : 0.0f;
  const Vector3 forward = RootCapsule ? RootCapsule->GetForwardVector() : Vector3::Forward();
  const Vector3 inputDirection = StayInPlace ? forward : SafeUnit(MoveDirection);
  if (scale > 0.0f) MoveSwept(inputDirection * (scale * MoveDirection.Length() * dt));
  // Facing.
  Vector3 facing = forward;
  if (HasTarget)
    facing = SafeUnit(T - L);
  else if (WanderSpeed > 0.0f)
    facing = SafeUnit(MoveDirection);
  TurnToward(facing, dt * 2.0f);
}

void WanderingActor::Tick(float deltaSeconds) {
  Actor::Tick(deltaSeconds);
  // Held still while caught: no motion of its own.
  if (IsHelperStateName(CaughtState())) return;
  UpdateMotion(deltaSeconds);
}

// --- Wander: the random walk toward a ground point of the owner's area.
void WanderingActor::WanderEnter(NameValue) {
  HasTarget = 0;
  FlockFlag = 0;
  WanderSpeed = RandomFraction() * 100.0f + 100.0f;
  TurnPause = RandomFraction() * 5.0f + 5.0f;
  TargetWatcherActor* owner = GetWatcherOwner();
  GoalPoint = owner ? owner->PickRandomReachablePoint() : GetLocation();
  SavedSpeed = WanderSpeed;
  ChangeDelay = RandomFraction() * 2.0f * 2.0f + 2.0f;
  if (InterestTimer <= 0.0f) InterestTimer = RandomFraction() * kWait + kWait0;
}
void WanderingActor::WanderUpdate(float dt) { WanderStep(dt); }
void WanderingActor::WanderExit(NameValue) { SavedSpeed = WanderSpeed; }

// --- Follow: the owner's target, along a navigation path when the sight is blocked.
void WanderingActor::FollowEnter(NameValue) {
  FlockFlag = 0;
  WanderSpeed = kFollowSpeed;
  PathTick = 0;
  PathPoints.Empty();
}
void WanderingActor::FollowUpdate(float) {
  TargetWatcherActor* owner = GetWatcherOwner();
  if (!owner || !owner->HasUsableTarget()) {
    SetHelperStateName(ReturnState());
    return;
  }
  PathTick = (PathTick + 1) % 1000;
  if (PathTick == 1 && !owner->HasLineOfSight(this)) owner->FindPathToTarget(this, PathPoints);
  if (PathPoints.Num() == 0) {
    GoalPoint = owner->GetTargetLocation();
  } else {
    GoalPoint = PathPoints[0];
    if (Vector3::DistanceSquared(GetLocation(), GoalPoint) < kArrivedWithTarget) PathPoints.RemoveAt(0);
  }
  DriftStep();
  if (owner->IsWithinAttackRange(this)) owner->ChooseAttackState(this);
}
void WanderingActor::FollowExit(NameValue) { PathPoints.Empty(); }

// --- Return: home to the owner.
void WanderingActor::ReturnEnter(NameValue) {
  FlockFlag = 0;
  Target = nullptr;
  WanderSpeed = kReturnSpeed;
}
void WanderingActor::ReturnUpdate(float) {
  TargetWatcherActor* owner = GetWatcherOwner();
  GoalPoint = owner ? owner->GetLocation() : GetLocation();
  AvoidStep();
  // Held back only while enough of the others are near the target.
  if (owner && owner->HasUsableTarget() && !owner->HasEnoughWatched() && !Disabled) {
    owner->SendToStateA(this);
    return;
  }
  if (Vector3::Distance(GetLocation(), GoalPoint) < kHomeReached) SetHelperStateName(WanderState());
}
void WanderingActor::ReturnExit(NameValue) { TurnPause = 5.0f; }

// --- Attack: straight at the target; one strike on arrival, then circle about it.
void WanderingActor::AttackEnter(NameValue) {
  FlockFlag = 0;
  WanderSpeed = kAttackSpeed;
  TargetWatcherActor* owner = GetWatcherOwner();
  Target = owner ? owner->Target.Get() : nullptr;
}
void WanderingActor::AttackUpdate(float) {
  TargetWatcherActor* owner = GetWatcherOwner();
  if (!owner || !owner->HasUsableTarget()) {
    SetHelperStateName(ReturnState());
    return;
  }
  GoalPoint = owner->GetTargetLocation();
  if (Vector3::DistanceSquared(GetLocation(), GoalPoint) >= kStrikeReach * kStrikeReach) return;
  owner->HitTarget(this);
  OnStruck.Raise(this, owner->Target.Get());
  SetHelperStateName(FlockState());
}
void WanderingActor::AttackExit(NameValue) { Target = nullptr; }

// --- Flock: circle about the target a while, keeping clear of the others.
void WanderingActor::FlockEnter(NameValue) {
  TurnPause = 15.0f;
  WanderSpeed = 120.0f;
  HasTarget = 0;
  FlockFlag = 1;
  FlockAlerted = 0;
  float a = 1.0f;
  TargetWatcherActor* owner = GetWatcherOwner();
  if (owner && owner->HasUsableTarget() && owner->AttackRange > 0.0f)
    a = 2.0f - std::min(owner->MeasureToTarget(this), owner->AttackRange) / owner->AttackRange;
  ChangeDelay = RandomFraction() * (a * 400.0f - 240.0f * a) + 240.0f * a;
}
void WanderingActor::FlockUpdate(float dt) {
  WanderSpeed += (ChangeDelay - WanderSpeed) * std::min(1.0f, dt * 2.0f);
  TargetWatcherActor* owner = GetWatcherOwner();
  if (owner && owner->HasUsableTarget()) GoalPoint = owner->GetTargetLocation();
  DriftStep();
  AvoidStep();
  if (!FlockAlerted && GetTimeInState() >= kAlertSeconds) {
    FlockAlerted = 1;
    AlertNeighbours(owner);
  }
  if (GetTimeInState() < kFlockSeconds) return;
  if (owner && owner->HasUsableTarget() && !Disabled) {
    owner->SendToStateA(this);
  } else {
    SetHelperStateName(ReturnState());
  }
}
void WanderingActor::FlockExit(NameValue) { FlockFlag = 0; }

// The neighbours near a flocking wanderer are sent back by the watcher (those already going back
// are left alone) and, while this one's effect shows, scared away from it. The list is taken
// before any switch: a switch or a scare may change who overlaps whom.
void WanderingActor::AlertNeighbours(TargetWatcherActor* owner) {
  std::vector<Actor*> found;
  NeighbourSphere->GetOverlappingActors(found, WanderingActor::StaticClass());
  std::vector<WeakObjectPtr<WanderingActor>> near;
  for (Actor* n : found)
    if (n != this && Vector3::Distance(n->GetLocation(), GetLocation()) < kAlertRange)
      near.push_back(static_cast<WanderingActor*>(n));
  const bool scaring = Effect && Effect->IsActive();
  for (const WeakObjectPtr<WanderingActor>& weak : near) {
    WanderingActor* n = weak.Get();
    if (!n || n->IsHelperStateName(TargetWatcherActor::StateB())) continue;
    if (owner) owner->SendToStateB(n);
    if (scaring) n->Scare(true, this);
  }
}

// --- Perch: turn, then hop to a landing spot; back to the walk once there.
void WanderingActor::PerchEnter(NameValue) {
  HopPhase = 0;
  HopDistance = 0.0f;
  HopSpeed = 600.0f;
  // Sideways to the target when there is one, else forward and down.
  TargetWatcherActor* owner = GetWatcherOwner();
  Vector3 direction = GetForwardVector() * 1.0f + Vector3(0.0f, 0.0f, -1.0f);
  if (owner && owner->HasUsableTarget()) {
    const Vector3 toTarget = (owner->GetTargetLocation() - GetLocation()).GetSafeNormal();
    const Vector3 side = ProjectOntoPlane(GetForwardVector(), toTarget);
    if (side.LengthSquared() > 1e-8f) direction = side;
  }
  Transform spot;
  if (!FindPerchSpot(spot, direction, 30.0f)) return;
  PerchSpot = spot;
  PerchMode = 1;
  MoveDirection = Vector3::Zero();
  WanderSpeed = 0.0f;
  TurnPause = 0.0f;
  HasTarget = 0;
  StartFlag = 0;
  HopProgress = 0.0f;
  HopStart = GetLocation();
  HopEnd = spot.translation;
  HopStartRotation = GetQuaternion();
  HopEndRotation = spot.rotation;
  HopDistance = Vector3::Distance(HopEnd, HopStart);
  HopDuration = HopDistance / HopSpeed;
}
// First it turns to face the landing point (half a second), then flies there in an arc while
// turning to the landing rotation.
void WanderingActor::PerchUpdate(float dt) {
  if (HopDistance <= 0.0f || HopDuration <= 0.0f) {
    SetHelperStateName(WanderState());
    return;
  }
  if (HopPhase == 0) {
    HopProgress = std::min(HopProgress + 2.0f * dt, 1.0f);
    const Quaternion facing = Rotation::FromDirection(HopEnd - GetLocation()).ToQuaternion();
    SetRotation(NormalisedOrIdentity(Quaternion::Slerp(HopStartRotation, facing, HopProgress)));
    if (HopProgress >= 1.0f) {
      HopPhase = 1;
      HopProgress = 0.0f;
      if (StateMachine) StateMachine->StateTime = 0.0f;
      HopStartRotation = GetQuaternion();
    }
    return;
  }
  const float t = GetTimeInState();
  HopProgress = std::min(1.0f - (HopDuration - t) / HopDuration, 1.0f);
  const Vector3 along = HopStart + (HopEnd - HopStart) * HopProgress;
  const float lift = std::sin(HopProgress * 3.14159265f) * HopDistance * 0.15f;
  SetLocation(along + Vector3(0.0f, 0.0f, lift));
  FacingRotation = NormalisedOrIdentity(Quaternion::Slerp(HopStartRotation, HopEndRotation, HopProgress));
  SetRotation(FacingRotation);
  if (HopProgress >= 1.0f && t >= HopDuration) SetHelperStateName(WanderState());
}
void WanderingActor::PerchExit(NameValue) {
  StartFlag = 1;
  PerchMode = 0;
  HopDistance = 0.0f;
}

// --- Caught: held still, then looking for a target again. Its per-frame step is the target-seeking
// update: of the seven states this is the one whose own step is left open, and the one in which
// the wanderer, taken out of the chase, seeks a target anew (ours: the follow, strike and flock
// states always have the owner's target, so there the update's first step would send the
// wanderer off again every frame). With a usable owner target the owner sends it after the
// target; for its first kSeekSeconds it raises OnTargetSeen; after that it goes idle.
void WanderingActor::CaughtEnter(NameValue) {
  StopWandering();
  WanderSpeed = 0.0f;
}
void WanderingActor::CaughtUpdate(float) {
  MoveDirection = Vector3::Zero();
  TargetWatcherActor* owner = GetWatcherOwner();
  if (owner && owner->HasUsableTarget() && !Disabled) owner->SendToStateA(this);
  if (GetTimeInState() < kSeekSeconds)
    OnTargetSeen.Raise(this, owner ? owner->Target.Get() : nullptr, Target.Get());
  else
    SetHelperStateName(ReplacedState());
}
void WanderingActor::CaughtExit(NameValue) { Moving = 1; }

NameValue WanderingActor::FleeEntryName() { return NameValue("Flee"); }

void WanderingActor::ApplyFlee(float speed) { PendingMove = PendingMove + FleeDirection * speed; }

namespace {
void FleeCallback(ObjectBase* object, float value) {
  if (auto* wanderer = CastObject<WanderingActor>(object)) wanderer->ApplyFlee(value);
}
}  // namespace

// The item the main player holds while save flag 8 is set does not scare: the wanderer calls out
// instead. Held items are told by their own class test (a HoldableActor in its holder's hand),
// and the call is a noise of kHeldItemLoudness at the wanderer with the holder as its maker
// (ours: the reaction the item asks for, heard by the sensing characters).
Actor* WanderingActor::MainPlayerHoldingItem(Actor* source) const {
  auto* item = CastObject<HoldableActor>(source);
  HeldObjectComponent* holder = item ? item->GetOwnerHolder() : nullptr;
  if (!holder || holder->Held.Get() != item || !GetSaveFlag(const_cast<WanderingActor*>(this), 8)) return nullptr;
  Actor* character = holder->GetOwnerActor();
  return IsPlayerCharacterMainObject(character) ? character : nullptr;
}

void WanderingActor::Scare(bool on, Actor* source) {
  if (Disabled) return;
  if (Actor* holder = MainPlayerHoldingItem(source)) {
    ReportNoiseEvent(this, kHeldItemLoudness, GetLocation(), holder);
    return;
  }
  if (source && !CastObject<WanderingActor>(source)) {
    FleeDirection = (GetLocation() - source->GetLocation()).GetSafeNormal();
    AddContextFunctionEntry(this, this, &FleeCallback, FleeEntryName(), kFleeSpeed, kFleeEnd, kFleeSeconds, 2);
  }
  if (!Effect) return;
  if (!Effect->IsActive() && on) {
    if (TargetWatcherActor* owner = GetWatcherOwner()) owner->SendToStateB(this);
    Effect->Activate();
  } else if (Effect->IsActive() && !on) {
    Effect->Deactivate();
  }
}

// The catchers: the grabbing player character, a disabled character, and the main player
// character while save flag 8 is set. Each catch counts in the level's progress entry: the first
// track's catches in Counter2; the second track has no free whole-number counter, so its catches
// count in the same one (ours).
void WanderingActor::OnTouched(Actor* other) {
  if (!other || IsHelperStateName(CaughtState())) return;
  const bool counts = IsPlayerCharacterVariantBObject(other) ||
                      (IsGameCharacterObject(other) && IsGameCharacterDisabled(other)) ||
                      (IsPlayerCharacterMainObject(other) && GetSaveFlag(this, 8));
  if (!counts) return;
  SetHelperStateName(CaughtState());
  OnCaught.Raise(this, other);
  GameStateManager* manager = GetGameStateManager(this);
  if (GameSaveData* data = manager ? manager->GetSaveData() : nullptr)
    FindOrAddKeyedProgress(*data, WideText(GetCurrentLevelName(this, true))).Counter2 += 1;
}

void WanderingActor::OnRootOverlap(ShapeComponent*, Actor* other, ShapeComponent*) { OnTouched(other); }

void WanderingActor::OnStartPlay() {
  Actor::OnStartPlay();
  AddWeakMember(RootCapsule->onBeginOverlap, this, &WanderingActor::OnRootOverlap);
  // The ring places the helper; from here on it flies by itself.
  DetachFromActor(DetachmentRules::KeepWorld());
  StartFlag = 1;
  using W = WanderingActor;
  StateMachine->AddState(MakeStateEntry(WanderState(), this, &W::WanderUpdate, &W::WanderEnter, &W::WanderExit));
  StateMachine->AddState(MakeStateEntry(FollowState(), this, &W::FollowUpdate, &W::FollowEnter, &W::FollowExit));
  StateMachine->AddState(MakeStateEntry(ReturnState(), this, &W::ReturnUpdate, &W::ReturnEnter, &W::ReturnExit));
  StateMachine->AddState(MakeStateEntry(AttackState(), this, &W::AttackUpdate, &W::AttackEnter, &W::AttackExit));
  StateMachine->AddState(MakeStateEntry(FlockState(), this, &W::FlockUpdate, &W::FlockEnter, &W::FlockExit));
  StateMachine->AddState(MakeStateEntry(PerchState(), this, &W::PerchUpdate, &W::PerchEnter, &W::PerchExit));
  StateMachine->AddState(MakeStateEntry(CaughtState(), this, &W::CaughtUpdate, &W::CaughtEnter, &W::CaughtExit));
  StatesReady = 1;
  SetHelperStateName(WanderState());
}

GW_DESCRIBE_CLASS(WanderingActor, d) {
  d.Member("Moving", &WanderingActor::Moving)
      .Member("HasTarget", &WanderingActor::HasTarget)
      .Member("WanderSpeed", &WanderingActor::WanderSpeed)
      .Member("TurnPause", &WanderingActor::TurnPause)
      .Member("HopSpeed", &WanderingActor::HopSpeed)
      .Member("ReactDistance", &WanderingActor::ReactDistance)
      .Member("AvoidStrength", &WanderingActor::AvoidStrength)
      .Member("AvoidInterval", &WanderingActor::AvoidInterval)
      .Member("DamageKind", &WanderingActor::DamageKind)
      .Member("Disabled", &WanderingActor::Disabled)
      .Event(WanderingActor::OnStruck)
      .Event(WanderingActor::OnCaught)
      .Member("StayInPlace", &WanderingActor::StayInPlace)
      .Event(WanderingActor::OnMood)
      .Event(WanderingActor::OnTargetSeen);
  d.Function("Scare", &WanderingActor::Scare, {"On", "Source"});
  d.Function("ReleaseIfIdle", &WanderingActor::ReleaseIfIdle)
      .Function("SetPerchMode", &WanderingActor::SetPerchMode, {"Value"})
      .Function("SetMood", &WanderingActor::SetMood, {"Value"})
      .Function("ReactIfFacing", &WanderingActor::ReactIfFacing, {"Value"});
}
