/*
 * Makes actors on demand or after a delay, and joins neighbouring pieces in a level. In the
 * spawner, Spawn tries the definitions first, then the template, then SpawnClass, and Tick decides
 * when to call it from StartValue, Spawned and the player's view. Links gathers what was made,
 * while Spawned holds the one actor Tick follows. A counter piece searches its surroundings in
 * Activate: it takes over an opposed neighbour or the pieces overlapping it and shows PartOne, or
 * finds neither and shows PartTwo.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/central/CentralAccess.h"
#include "game/library/BaseForCounterPartActor.h"
#include "game/library/CounterActorBase.h"
#include "runtime/object/Objects.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/physics/TraceQueryParams.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/MemberValues.h"
#include "runtime/reflect/PropertyDescriptor.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/HitResult.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/world/World.h"

// ---------------------------------------------------------------- spawner

CounterActorBase::CounterActorBase() {
  primaryTick.canEverTick = true;
  primaryTick.startEnabled = false;  // switched on at start of play when there is something to wait for
  AssignRootComponent(CreateDefaultSubobject<PlacedComponent>(NameValue("Root")));
}

void CounterActorBase::OnStartPlay() {
  Actor::OnStartPlay();
  // Tick counts StartValue down, so the full delay is kept here for later respawns; a value given
  // to CurrentValue before play is overwritten. With no delay, KeepUpdating or Watch the tick
  // stays off and Spawn runs only when called.
  CurrentValue = StartValue;
  if (StartValue > 0.0f || KeepUpdating || Watch) SetTickEnabled(true);
}

DynamicArray<Actor*> CounterActorBase::GetLinks() const {
  DynamicArray<Actor*> out;
  for (const WeakObjectPtr<Actor>& link : Links)
    if (Actor* actor = link.Get()) out.Add(actor);
  return out;
}

// Null and already linked actors are ignored, so callers can pass a failed spawn straight in.
// Links of destroyed actors stay in the array and are skipped by GetLinks.
void CounterActorBase::AddLink(Actor* actor) {
  if (!actor) return;
  for (const WeakObjectPtr<Actor>& link : Links)
    if (link.Get() == actor) return;
  Links.Add(WeakObjectPtr<Actor>(actor));
}

Actor* CounterActorBase::MakeActorOfClass(ClassRecord* cls, SpawnCollisionHandling mode) {
  World* world = GetWorld();
  // ActorClass and SpawnClass are plain class records that may name any class, so anything not
  // derived from Actor ends here with null.
  if (!world || !cls || !ClassDerivesFrom(cls, Actor::StaticClass())) return nullptr;
  ActorSpawnParameters params;
  params.collisionHandling = mode;
  Actor* made = world->CreateActorAt(cls, GetLocation(), GetRotation(), params);
  HandOutSpawnedItem(this, made);  // a use item is prepared for the player's level
  return made;
}

Actor* CounterActorBase::MakeActorFromTemplate(ObjectBase* templateObject) {
  World* world = GetWorld();
  if (!world || !TemplateClass || !ClassDerivesFrom(TemplateClass, Actor::StaticClass())) return nullptr;
  // A copy, so the hook added below does not pile up in SpawnParams from one spawn to the next.
  // Collision handling comes from these parameters too, not from SpawnMode.
  ActorSpawnParameters params = SpawnParams;
  ClassRecord* templateClass = templateObject->GetClass();
  // The template's values go in before the components register, as a level's values do.
  if (ClassDerivesFrom(TemplateClass, templateClass)) {
    // Values only: references to the template's own parts and its bound handlers stay behind.
    std::vector<PropertyDescriptor*> members;
    for (PropertyDescriptor* member : GetClassReflection(templateClass)->AllMembers()) {
      const PropertyKind kind = member->Kind();
      if (kind == PropertyKind::ObjectRef || kind == PropertyKind::WeakObjectRef || kind == PropertyKind::Delegate ||
          kind == PropertyKind::MulticastEvent)
        continue;
      members.push_back(member);
    }
    // The hook holds the template weakly: if it is gone when the hook runs, the actor keeps its
    // class defaults. A hook already in the parameters runs first, so the template's values win
    // over what it set.
    const WeakObjectPtr<ObjectBase> source(templateObject);
    auto before = std::move(params.prepare);
    params.prepare = [members, source, before](Actor& made) {
      if (before) before(made);
      if (ObjectBase* from = source.Get()) CopyMemberValues(members, &made, from);
    };
  }
  Actor* made = world->CreateActorAt(TemplateClass, GetLocation(), GetRotation(), params);
  HandOutSpawnedItem(this, made);
  return made;
}

// Each of the Count tries rolls separately, so an entry can give anything from no actor to Count
// actors. With Chance 30, a fraction of 0.29 makes one and 0.30 does not; Chance 0 makes none.
void CounterActorBase::PickRandomListEntries(DynamicArray<Actor*>& out, CounterSpawnDefinition& definition) {
  for (int32_t n = definition.Count; n > 0; --n) {
    // The rolled chance is written back into the definition, so later tries and later Spawn calls
    // share it. A fraction of 0.376 gives 37.6, stored as 37.
    if (definition.Chance < 0)
      definition.Chance = static_cast<int32_t>(std::min(PlatformRandFraction() * kCounterRollLimit, 100.0f));
    if (PlatformRandFraction() * 100.0f >= static_cast<float>(definition.Chance)) continue;
    Actor* made = MakeActorOfClass(definition.ActorClass, static_cast<SpawnCollisionHandling>(SpawnMode));
    if (!made) continue;
    AddLink(made);
    out.Add(made);
  }
}

void CounterActorBase::CollectPicks(DynamicArray<Actor*>& out) {
  for (int32_t i = 0; i < Definitions.Num(); ++i) {
    if (!Definitions[i].ActorClass) continue;  // an unusable entry
    DynamicArray<Actor*> picks;
    PickRandomListEntries(picks, Definitions[i]);
    for (Actor* pick : picks) out.Add(pick);
  }
}

// KeepUpdating overrides StopAfterSpawn. Watch does not: a watching spawner with StopAfterSpawn
// set and KeepUpdating clear stops ticking after a spawn.
void CounterActorBase::AfterSpawn() {
  if (StopAfterSpawn && !KeepUpdating) SetTickEnabled(false);
}

Actor* CounterActorBase::Spawn() {
  DynamicArray<Actor*> picks;
  CollectPicks(picks);
  // Also reached when definitions exist but every roll or creation failed, so the template or
  // SpawnClass acts as a fallback. Picks are linked but leave Spawned as it was, so Tick does not
  // follow them.
  if (picks.Num() == 0) {
    if (ObjectBase* templateObject = Template.Get()) {
      SpawnedTemplate = templateObject;
      Spawned = MakeActorFromTemplate(templateObject);
      AddLink(Spawned.Get());
    } else if (SpawnClass) {
      Spawned = MakeActorOfClass(SpawnClass, static_cast<SpawnCollisionHandling>(SpawnMode));
      AddLink(Spawned.Get());
    }
  }
  AfterSpawn();
  return picks.Num() > 0 ? picks[0] : Spawned.Get();
}

// Leaves Spawned untouched, so Tick does not follow this actor, and uses its own collision
// handling instead of SpawnMode. AfterSpawn runs even when nothing was made.
Actor* CounterActorBase::SpawnOfClass(ClassRecord* cls) {
  Actor* made = MakeActorOfClass(cls, SpawnCollisionHandling::AdjustIfPossibleButAlwaysSpawn);
  AddLink(made);
  AfterSpawn();
  return made;
}

bool CounterActorBase::IsPlayerFacing() const {
  World* world = GetWorld();
  PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr;
  ViewingObject* view = control ? control->GetViewingObject() : nullptr;
  // Without a local player's view the answer is false, which lets Tick's watch branches spawn.
  if (!view) return false;
  const Vector3 from = GetRootComponent() ? GetLocation() : Vector3::Zero();
  Vector3 toView = view->GetViewLocation() - from;
  const float length = toView.Length();
  // A view exactly at the spawner would divide by zero; the zero vector makes the dot product 0
  // and the answer false.
  toView = length > 0.0f ? toView / length : Vector3::Zero();
  return Vector3::Dot(view->GetViewRotation().GetForwardVector(), toView) > 0.0f;
}

void CounterActorBase::Tick(float deltaSeconds) {
  Actor::Tick(deltaSeconds);
  if (StartValue > 0.0f) {
    StartValue -= deltaSeconds;
    // With 0.1 left and a frame of 0.25 seconds, StartValue becomes -0.15 and the spawn happens.
    // It then stays negative, so later ticks skip the countdown and go on to the checks below.
    if (StartValue < 0.0f) {
      Spawn();
      if (!KeepUpdating) SetTickEnabled(false);
    }
    return;
  }
  Actor* current = Spawned.Get();
  // Null covers both an actor never made and one destroyed since; the stale test tells them apart,
  // so a spawner that has made nothing yet does not start here.
  if (!current) {
    // A watched actor that was destroyed is replaced like a dead one.
    if (Watch && Spawned.IsStale() && !IsPlayerFacing()) Spawn();
    return;
  }
  const float distance = DistanceTo(current);
  if (Watch) {
    // A watched stray is replaced without the respawn delay. The old actor is not destroyed; it
    // merely stops being Spawned and remains in Links.
    if (KeepUpdating && distance > Range) {
      if (!IsPlayerFacing()) Spawn();
      return;
    }
    if ((!IsObjectUsable(current) || IsGameCharacterDead(current)) && !IsPlayerFacing()) Spawn();
    return;
  }
  // Forgetting the stray keeps this test from restarting the delay every frame. With Range 50 and
  // CurrentValue 3, an actor at distance 60 is let go and its successor comes after about three
  // seconds.
  if (KeepUpdating && distance > Range) {
    StartValue = CurrentValue;
    Spawned = nullptr;
  }
}

GW_DESCRIBE_STRUCT(CounterSpawnDefinition, d) {
  d.Member("ActorClass", &CounterSpawnDefinition::ActorClass)
      .Member("Count", &CounterSpawnDefinition::Count)
      .Member("Chance", &CounterSpawnDefinition::Chance);
}

GW_DESCRIBE_CLASS(CounterActorBase, d) {
  d.Member("ActiveByte", &CounterActorBase::ActiveByte)
      .Member("Variant", &CounterActorBase::Variant)
      .Member("Definitions", &CounterActorBase::Definitions)
      .Member("SpawnClass", &CounterActorBase::SpawnClass)
      .Member("StartValue", &CounterActorBase::StartValue)
      .Member("StopAfterSpawn", &CounterActorBase::StopAfterSpawn)
      .Member("KeepUpdating", &CounterActorBase::KeepUpdating)
      .Member("Watch", &CounterActorBase::Watch)
      .Member("Range", &CounterActorBase::Range)
      .Member("CurrentValue", &CounterActorBase::CurrentValue)
      .Member("Template", &CounterActorBase::Template)
      .Member("TemplateClass", &CounterActorBase::TemplateClass)
      .Member("SpawnMode", &CounterActorBase::SpawnMode);
}
GW_DESCRIBE_CLASS(CounterActorB, d) { (void)d; }
GW_DESCRIBE_CLASS(CounterActorC, d) { (void)d; }

// ---------------------------------------------------------------- counter pieces

NameValue BaseForCounterPartActor::PieceTag() { return NameValue("CounterPiece"); }

BaseForCounterPartActor::BaseForCounterPartActor() {
  primaryTick.canEverTick = false;
  Volume = CreateDefaultSubobject<BoxVolume>(NameValue("Volume"));
  AssignRootComponent(Volume);
  Volume->SetBoxExtent(Vector3(kCounterPieceHalfWidth, kCounterPieceHalfWidth, kCounterPieceHalfHeight));
  // A volume: it blocks nothing, and pieces laid over each other overlap.
  Volume->SetResponseToAllChannels(CollisionResponse::Overlap);
  // Both parts start with no extent and hidden; SwitchPartOn later shows the one that matches
  // Activate's result.
  PartOne = CreateDefaultSubobject<BoxVolume>(NameValue("PartOne"));
  PartOne->AttachInConstructor(Volume);
  PartOne->SetBoxExtent(Vector3::Zero());
  PartTwo = CreateDefaultSubobject<BoxVolume>(NameValue("PartTwo"));
  PartTwo->AttachInConstructor(Volume);
  PartTwo->SetBoxExtent(Vector3::Zero());
  PartOne->SetVisibility(false);
  PartTwo->SetVisibility(false);
  tags.Add(PieceTag());
}

void BaseForCounterPartActor::OnStartPlay() {
  Actor::OnStartPlay();
  // Replaces whatever Weight held before play.
  Weight = 1.0f;
  if (WorldRulesIsRunRules(this)) return;
  // A neighbour that started play earlier may already have absorbed this piece, which must then
  // not search for others.
  if (IsMarkedForDestruction(this) || IsPendingKill()) return;
  Activate();
}

void BaseForCounterPartActor::SwitchPartOn(PlacedComponent* part) {
  if (!part) return;
  part->Activate();
  part->SetVisibility(true, true);
}

void BaseForCounterPartActor::RaiseMerged() { OnPieceMerged.Broadcast(this); }

namespace {
// A single-hit line trace ignoring the piece and its parts, carrying its first tag.
TraceQueryParams PieceQuery(BaseForCounterPartActor& piece, bool withTag) {
  // The piece is ignored as an actor and its attached components one by one, since the traces
  // start at or near its own volume and would otherwise report it.
  TraceQueryParams params = TraceQueryParams::Construct(
      withTag && piece.tags.Num() > 0 ? piece.tags[0] : NameValue(), &piece);
  if (PlacedComponent* root = piece.GetRootComponent()) {
    std::vector<PlacedComponent*> below;
    root->CollectChildComponents(below);
    for (PlacedComponent* c : below) params.ExcludeComponent(c);
  }
  return params;
}
}  // namespace

// Answers true when the piece merged with others, false when it stands alone or is being
// destroyed. Calls that are refused still raise ActivationCount.
bool BaseForCounterPartActor::Activate() {
  ++ActivationCount;
  if (IsMarkedForDestruction(this) || IsPendingKill()) return false;
  World* world = GetWorld();
  PhysicsScene* scene = PhysicsScene::Find(world);
  const Vector3 at = GetLocation();
  const Vector3 forward = GetForwardVector();
  const Vector3 up = GetUpVector();
  const float probe = kCounterPieceProbe;
  if (scene) {
    const TraceQueryParams tagged = PieceQuery(*this, true);
    // A query naming no object types stands for every type.
    ObjectQueryParams anyType;
    anyType.objectTypeMask = ~uint64_t{0};
    // Looks ahead first, then behind, and stops at the first match, so one call absorbs at most
    // one neighbour this way.
    for (float side : {1.0f, -1.0f}) {
      HitResult hit;
      if (!scene->LineTraceSingleByObjectType(hit, at, at + forward * (probe * side), anyType, tagged)) continue;
      auto* neighbour = CastObject<BaseForCounterPartActor>(hit.actor.GetAs<Actor>());
      // The two must face against each other by more than 120 degrees: opposite directions give -1
      // and merge, a right angle gives 0 and does not.
      if (!neighbour || Vector3::Dot(neighbour->GetForwardVector(), forward) >= -0.5f) continue;
      // Raised before Destroy, so listeners still receive an existing piece.
      neighbour->RaiseMerged();
      neighbour->Destroy();
      SwitchPartOn(PartOne);
      RaiseMerged();
      return true;
    }
    const TraceQueryParams plain = PieceQuery(*this, false);
    const ObjectQueryParams staticOnly{CollisionChannel_StaticGeometry};
    // Two rays drop past the piece's ends to look for static ground. With a probe of 50 at height
    // 100, facing along X, they start at X -50 and 50 and run down to height 0.
    const Vector3 behind = at - forward * probe;
    const Vector3 ahead = at + forward * probe;
    HitResult backHit;
    HitResult frontHit;
    const bool back = scene->LineTraceSingleByObjectType(backHit, behind, behind - up * (probe * 2.0f), staticOnly, plain);
    const bool front = scene->LineTraceSingleByObjectType(frontHit, ahead, ahead - up * (probe * 2.0f), staticOnly, plain);
    // Both ends need ground that belongs to an actor; otherwise overlapping pieces are left alone.
    if (back && front && backHit.actor.GetAs<Actor>() && frontHit.actor.GetAs<Actor>()) {
      std::vector<Actor*> overlapping;
      Volume->GetOverlappingActors(overlapping, BaseForCounterPartActor::StaticClass());
      for (Actor* other : overlapping) {
        // The cast relies on the class filter passed to GetOverlappingActors.
        auto* piece = static_cast<BaseForCounterPartActor*>(other);
        if (piece == this) continue;
        piece->RaiseMerged();
        piece->Destroy();
      }
      SwitchPartOn(PartOne);
      RaiseMerged();
      return true;
    }
  }
  // Also the outcome when the world has no physics scene, as no trace can run.
  SwitchPartOn(PartTwo);
  return false;
}

CounterPartActor::CounterPartActor() {
  // The base constructor has already made Volume and both parts, so this only replaces their
  // settings.
  Volume->SetBoxExtent(Vector3(kCounterPartLength, kCounterPartDepth, kCounterPieceHalfWidth));
  // The refined piece's volume answers queries and bodies alike (its setting 3), and is told
  // apart by its component tag (our choice of name).
  Volume->SetCollisionMode(CollisionMode::QueryAndBody);
  Volume->componentTags.Add(NameValue("CounterPartVolume"));
  PartOne->SetCollisionMode(CollisionMode::QueryOnly);
  PartTwo->SetCollisionMode(CollisionMode::None);
  auto* pad = CreateDefaultSubobject<BoxVolume>(NameValue("Pad"));
  pad->SetBoxExtent(Vector3(kCounterPartLength, kCounterPadDepth, 50.0f));
  pad->AttachInConstructor(Volume);
  Pad = pad;
}

void CounterPartActor::OnStartPlay() {
  BaseForCounterPartActor::OnStartPlay();
  // The base start has already activated the piece once, so this is a second search, which can
  // absorb a further neighbour. Activate's own destruction test covers a piece removed in between.
  if (!WorldRulesIsRunRules(this)) Activate();
}

GW_DESCRIBE_CLASS(BaseForCounterPartActor, d) { d.Member("Weight", &BaseForCounterPartActor::Weight); }
GW_DESCRIBE_CLASS(CounterPartActor, d) { (void)d; }
