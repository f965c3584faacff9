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

void WanderingActor::UpdateMotion(float dt) {
  if (WanderSpeed <= 0.0f) {
    MoveDirection = Vector3::Zero();
    PendingMove = Vector3::Zero();
    return;
  }
  const Vector3 location = GetLocation();
  Vector3 wish = PendingMove;
  if (GoalPoint != Vector3::Zero()) {
    const Vector3 toGoal = (GoalPoint - location).GetSafeNormal();
    wish = wish + toGoal * ((FlockFlag ? -1.0f : 2.0f) * WanderSpeed);
  }
  const Vector3 desired = wish.GetSafeNormal() * WanderSpeed;
  const float blend = std::min(1.0f, kBlendRate * dt);
  MoveDirection = MoveDirection + (desired - MoveDirection) * blend;
  PendingMove = Vector3::Zero();
  if (MoveDirection.LengthSquared() < 1e-8f) return;
  SetLocation(location + MoveDirection * dt);
  SetRotation(Rotation::FromDirection(MoveDirection));
}

void WanderingActor::Tick(float deltaSeconds) {
  Actor::Tick(deltaSeconds);
  if (!StatesReady || PerchMode != 0 || IsHelperStateName(PerchState())) return;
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
  if (Vector3::DistanceSquared(GetLocation(), GoalPoint) >= kArrivedWithTarget) return;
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
  HopDistance = 0.0f;
  HopSpeed = 600.0f;
  const Vector3 direction = GetForwardVector() * 1.0f + Vector3(0.0f, 0.0f, -1.0f);
  Transform spot;
  if (!FindPerchSpot(spot, direction, 30.0f)) return;
  PerchSpot = spot;
  MoveDirection = Vector3::Zero();
  WanderSpeed = 0.0f;
  TurnPause = 0.0f;
  HasTarget = 0;
  StartFlag = 0;
  HopProgress = 0.0f;
  HopStart = GetLocation();
  HopEnd = spot.translation;
  HopDistance = Vector3::Distance(HopEnd, HopStart);
  HopDuration = HopDistance / HopSpeed;
}
void WanderingActor::PerchUpdate(float) {
  if (HopDistance <= 0.0f || HopDuration <= 0.0f) {
    SetHelperStateName(WanderState());
    return;
  }
  HopProgress = std::min(GetTimeInState() / HopDuration, 1.0f);
  const Vector3 along = HopStart + (HopEnd - HopStart) * HopProgress;
  const float lift = std::sin(HopProgress * 3.14159265f) * HopDistance * 0.15f;
  SetLocation(along + Vector3(0.0f, 0.0f, lift));
  if (HopProgress >= 1.0f) SetHelperStateName(WanderState());
}
void WanderingActor::PerchExit(NameValue) {
  StartFlag = 1;
  HopDistance = 0.0f;
}

// --- Caught: held still until sent on.
void WanderingActor::CaughtEnter(NameValue) {
  StopWandering();
  WanderSpeed = 0.0f;
}
void WanderingActor::CaughtUpdate(float) { MoveDirection = Vector3::Zero(); }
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
      .Event(WanderingActor::OnCaught);
  d.Function("Scare", &WanderingActor::Scare, {"On", "Source"});
}
