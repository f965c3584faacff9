/*
 * A player character's life runs here from start of play to the loss of its controller, built
 * around a budget that dropped markers use up. Start of play records the starting point and the
 * starting budget, which later serve as the first point of both point lists and as the divisor of
 * the budget fraction. DropMarker picks a direction, has LaunchMarker create the actor, then
 * charges the budget; launched markers may join RegisteredActors, the weak list that finishing or
 * losing the controller empties by removing its actors from the world. Damage reaches the
 * character only as a change to that budget. FindDropPoint stands apart and probes the scene for
 * ground nearby.
 */
#include "game/characters/UntargetedPlayerCharacter.h"

#include <algorithm>
#include <cmath>

#include "game/central/CentralAccess.h"
#include "game/characters/AiWandering.h"
#include "game/characters/CharacterDamageTypes.h"
#include "game/characters/CharacterRegistry.h"
#include "game/characters/HostAndAuxObjects.h"
#include "game/framework/ActorStateComponent.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "runtime/object/Objects.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

// Each string is written separately from the C++ identifier beside it, so renaming a member in
// code leaves its described name as it was. Argument name lists follow the parameter order.
GW_DESCRIBE_CLASS(UntargetedPlayerCharacter, d) {
  d.Member("MarkerBudget", &UntargetedPlayerCharacter::MarkerBudget)
      .Member("MarkersEnabled", &UntargetedPlayerCharacter::MarkersEnabled)
      .Member("ReleaseOnArrival", &UntargetedPlayerCharacter::ReleaseOnArrival)
      .Member("MarkerSpacing", &UntargetedPlayerCharacter::MarkerSpacing)
      .Member("MarkerClass", &UntargetedPlayerCharacter::MarkerClass)
      .Member("FollowDistance", &UntargetedPlayerCharacter::FollowDistance)
      .Member("PathSpeed", &UntargetedPlayerCharacter::PathSpeed)
      .Member("FocusTraceLength", &UntargetedPlayerCharacter::FocusTraceLength)
      .Member("RegistryHolder", &UntargetedPlayerCharacter::RegistryHolder);
  d.Member("LinkActorClass", &UntargetedPlayerCharacter::LinkActorClass)
      .Member("HoldFinished", &UntargetedPlayerCharacter::HoldFinished)
      .Event(UntargetedPlayerCharacter::HoldStarted)
      .Event(UntargetedPlayerCharacter::HoldEnded)
      .Event(UntargetedPlayerCharacter::NumberedStatusQuery);
  d.Function("TryHoldCharacter", &UntargetedPlayerCharacter::TryHoldCharacter, {"Other"})
      .Function("ReleaseHeldCharacter", &UntargetedPlayerCharacter::ReleaseHeldCharacter)
      .Function("IsHoldingCharacter", &UntargetedPlayerCharacter::IsHoldingCharacter)
      .Function("IsCharacterCaught", &UntargetedPlayerCharacter::IsCharacterCaught);
  d.Function("GetMarkerFraction", &UntargetedPlayerCharacter::GetMarkerFraction);
  d.Function("SetOrAddMarkerBudget", &UntargetedPlayerCharacter::SetOrAddMarkerBudget, {"Value", "Add"});
  d.Function("FindDropPoint", &UntargetedPlayerCharacter::FindDropPoint);
}

UntargetedPlayerCharacter::UntargetedPlayerCharacter() {
  // The view turns on its own pivot while the character is carried.
  ViewPivot = CreateDefaultSubobject<PlacedComponent>(NameValue("ViewPivot"));
  if (PlacedComponent* root = GetRootComponent()) ViewPivot->AttachInConstructor(root);
  // With the view component under the pivot and the pivot under the root, turning the pivot swings
  // the view without turning the character.
  if (ViewComponent) ViewComponent->AttachInConstructor(ViewPivot);
  ScriptFlagJ = true;
  MovementStatActive = false;
  ScriptFlagC = true;
}

void UntargetedPlayerCharacter::SetOrAddMarkerBudget(float value, bool add) {
  // This guard covers every caller, so with markers disabled a lethal hit leaves the budget
  // unchanged too.
  if (!MarkersEnabled) return;
  MarkerBudget = add ? MarkerBudget + value : value;
}

float UntargetedPlayerCharacter::GetMarkerFraction() const {
  // The result isn't clamped: a budget of 5 that pays for a marker costing 10 becomes -5, and with
  // a start of 100 the fraction is -0.05. Adding budget can likewise take it above 1.
  return MarkerBudgetStart > 0.0f ? MarkerBudget / MarkerBudgetStart : 0.0f;
}

std::vector<Vector3> UntargetedPlayerCharacter::GetRoutePoints() const {
  // The start and the current location are both added unconditionally, so the list has at least
  // two points even with no route.
  std::vector<Vector3> points{StartPoint};
  points.insert(points.end(), RoutePoints.begin(), RoutePoints.end());
  points.push_back(GetLocation());
  return points;
}

std::vector<Vector3> UntargetedPlayerCharacter::GetRegisteredPoints() const {
  std::vector<Vector3> points{StartPoint};
  for (const WeakObjectPtr<Actor>& entry : RegisteredActors)
    if (const Actor* actor = entry.Get()) points.push_back(AiLocationOf(actor));
  points.push_back(GetLocation());
  return points;
}

float UntargetedPlayerCharacter::TakeDamage(float amount, const DamageEvent& event, Actor* instigatorController,
                                            Actor* causer) {
  (void)amount, (void)instigatorController, (void)causer;
  if (IsDamageTypeOf(event.damageTypeClass, LethalDamageType::StaticClass())) SetOrAddMarkerBudget(0.0f, false);
  return 0.0f;
}

void UntargetedPlayerCharacter::OnStartPlay() {
  StartPoint = GetLocation();
  GameCharacter::OnStartPlay();
  // The budget as it stands here becomes the full mark for GetMarkerFraction; later changes to
  // MarkerBudget don't move it.
  MarkerBudgetStart = MarkerBudget;
  // The state component is the focus label: this character's own, without its flag, inactive
  // until a focus switches it on, with its marker and the hold's text, not selected.
  if (auto* state = CastObject<ActorStateComponent>(StateComponent)) {
    state->SetComponentOwner(this);
    state->ComponentFlagB = false;
    state->SetComponentActive(false);
    state->SetLabelMarker(true);
    state->SetComponentLabelText(DisplayText(WideText(kFocusLabel)));
    state->Selected = false;
  }
  if (CharacterRegistry* registry = RegistryHolder.Get()) registry->ClearActiveBytes();
  // Every character of the world hears that an untargeted character has started.
  ForEachCharacterInWorld(this);
}

void UntargetedPlayerCharacter::OnControllerRemoved() {
  ScriptFlagJ = false;
  if (CharacterRegistry* registry = RegistryHolder.Get()) registry->SetStateBytes(CharacterRegistry::LeftState);
  // The registered actors go before the base handles the lost controller, and the life span set
  // last removes the character itself later.
  ReleaseRegisteredActors();
  GameCharacter::OnControllerRemoved();
  SetLifeSpan(CharacterTuning::OverlayScale);
}

Vector3 UntargetedPlayerCharacter::FindDropPoint() {
  // The fallback is stored first, so every early return, including the one for a world without a
  // physics scene, still leaves a usable value in DropPoint.
  DropPoint = GetLocation();
  const PhysicsScene* scene = PhysicsScene::Find(GetWorld());
  if (!scene) return DropPoint;
  auto flat = [](Vector3 v) {
    v.z = 0.0f;
    return AiUnitVector(v);
  };
  const Vector3 f = GetForwardVector(), r = GetRightVector();
  // Order is preference, since the first candidate with ground wins. With f = (1,0,0) and r =
  // (0,1,0), the second is (-0.5,0.5,0) before it is made a unit vector: back and to the right.
  // Dropping z keeps the probes level when the character is tilted.
  const Vector3 candidates[] = {flat(f * -1.0f), flat((r - f) * 0.5f), flat((f * -1.0f - r) * 0.5f), flat(r),
                                flat(r * -1.0f)};
  const TraceQueryParams params = AiQueryParams(this, GetLocalControlPawn(GetLocalPlayerControl(this)));
  const RoundVolume* capsule = GetCapsuleComponent();
  const float radius = capsule ? capsule->GetScaledCapsuleRadius() : 0.0f;
  const Vector3 self = GetLocation();
  for (const Vector3& c : candidates) {
    const Vector3 A = self + c * ProbeDistance;
    HitResult ahead;
    Vector3 from = A;
    // A wall shortens the probe, and the point is pulled back by the capsule radius so the
    // character wouldn't overlap it. With a radius of 40 and a wall 200 away, the downward trace
    // starts 160 out instead of 600.
    if (scene->LineTraceSingle(ahead, self, A, CollisionChannel_Visibility, params) && ahead.actor.Get())
      from = ahead.location - c * radius;
    HitResult down;
    // No ground within 300 units below means a ledge or a deep drop, so the next direction is
    // tried.
    if (!scene->LineTraceSingle(down, from, from - Vector3(0.0f, 0.0f, FollowSightDistance), CollisionChannel_Visibility,
                                params))
      continue;
    if (!down.actor.Get()) continue;
    // The point is lifted off the surface: ground at z = 0 gives a drop point at z = 50.
    DropPoint = down.location + Vector3::Up() * LiftHeight;
    return DropPoint;
  }
  return DropPoint;
}

void UntargetedPlayerCharacter::RegisterActor(Actor* actor) {
  if (!actor) return;
  // Entries whose actor is gone yield null and can't match, because null was turned away above.
  // They stay in the list until it is released.
  for (const WeakObjectPtr<Actor>& entry : RegisteredActors)
    if (entry.Get() == actor) return;
  RegisteredActors.emplace_back(actor);
}

void UntargetedPlayerCharacter::ReleaseRegisteredActors() {
  while (!RegisteredActors.empty()) {
    Actor* actor = RegisteredActors.back().Get();
    // The entry is popped before the actor is removed, so the loop always advances, even past a
    // dead entry, and the list no longer names an actor while the world removes it.
    RegisteredActors.pop_back();
    if (actor && GetWorld()) GetWorld()->RemoveActor(actor);
  }
}

void UntargetedPlayerCharacter::MarkCharacterFinished() {
  // Without this guard a repeated call would hand the character over again and count the level
  // twice.
  if (FinishedFlag) return;
  if (CharacterMovementComponent* motion = GetCharacterMovement()) motion->maxWalkSpeed = FinishedSpeedLimit;
  ReleaseRegisteredActors();
  HandControlFinishedCharacter(GetLocalPlayerControl(this), this);
  if (!InRunLevel) {
    GameStateManager* manager = GetGameStateManager(this);
    // The count is kept per level name, and the entry is created on first use. Without a manager
    // or save data nothing is counted, yet the character still becomes finished.
    if (GameSaveData* data = manager ? manager->GetSaveData() : nullptr)
      FindOrAddKeyedProgress(*data, WideText(GetCurrentLevelName(this, true))).Counter3 += 1;
  }
  FinishedFlag = true;
}

void UntargetedPlayerCharacter::DropMarker() {
  if (!MarkersEnabled || !MarkerClass || !ClassRecordChainTest(MarkerClass, MovingShapeActor::StaticClass())) return;
  const Rotation view = GetViewRotation();
  // Angles are wrapped before the comparison, so a yaw of 350 counts as -10 and passes the 45
  // degree bound. A yaw of 90 fails, and one failing angle is enough to use the character's facing
  // instead.
  auto nearZero = [](float degrees) { return std::fabs(Rotation::NormalizeAxis(degrees)) <= kMarkerViewBound; };
  Vector3 direction =
      nearZero(view.pitch) && nearZero(view.yaw) && nearZero(view.roll) ? view.GetForwardVector() : GetForwardVector();
  const float lengthSquared = direction.LengthSquared();
  // A near-zero vector is left alone to avoid dividing by almost nothing, and one already of unit
  // length skips the square root.
  if (lengthSquared >= 1e-8f && lengthSquared != 1.0f) direction = direction / std::sqrt(lengthSquared);
  LaunchMarker(direction);
  World* world = GetWorld();
  if (!world) return;
  // LaunchMarker reports no result, so the cost is charged whether or not a marker was created.
  // The budget may pass below zero, which still counts as spent.
  MarkerBudget -= MarkerCost;
  // The distance restarts with each drop, so the spacing is measured from the latest marker.
  TravelledDistance = 0.0f;
  LastMarkerTime = world->GetTimeSeconds();
}

void UntargetedPlayerCharacter::LaunchMarker(const Vector3& direction) {
  World* world = GetWorld();
  auto* marker = world ? CastObject<MovingShapeActor>(world->CreateActorAt(MarkerClass, GetLocation(),
                                                                           Rotation::FromDirection(direction)))
                       : nullptr;
  // When creation or the cast fails, nothing is counted, launched or registered.
  if (!marker) return;
  ++MarkersDropped;
  if (marker->Motion) marker->Motion->Launch(direction);
  // The markers are the actors that register with the local player's untargeted character: a
  // finished character takes the ones still flying with it.
  if (GetLocalControlPawn(GetLocalPlayerControl(this)) == this) RegisterActor(marker);
}
