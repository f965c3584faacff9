/*
 * Fills a freshly streamed level with what its pieces offer. RunRules::PopulateLevel runs the
 * steps in order: the world's actors are sorted by tag and class into lists on the rules object,
 * and later steps draw from those lists at random, switch actors on or place spawns, and empty the
 * lists they used. How many spawns are placed comes from the current row's groups and its counter.
 * The last steps place the counter display, ready the start trigger and the used portal, and move
 * the player's character to the start.
 */
#include "game/central/LevelPopulation.h"

#include <algorithm>
#include <cmath>

#include <vector>

#include "game/base/RandomPick.h"
#include "game/central/CentralAccess.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/RunRules.h"
#include "game/screens/TimedEffectList.h"
#include "game/library/BaseForCounterPartActor.h"
#include "game/library/CounterActorBase.h"
#include "game/library/DualCounterItem.h"
#include "game/library/SpawnPools.h"
#include "game/library/SpawnPlan.h"
#include "game/framework/ModePortal.h"
#include "game/state/LevelCellGrid.h"
#include "runtime/log/Checks.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/platform/Random.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/ShapeComponent.h"
#include "runtime/world/Character.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {
// Our choices: where the player's character arrives at a streamed level, from its start trigger.
constexpr float kArrivalDistance = 80.0f;
constexpr float kArrivalHeight = 50.0f;

bool Tagged(const Actor* actor, const char* tag) { return actor->HasTag(NameValue(tag)); }

// The dynamic_cast reaches an interface from a plain object; null and objects without that
// interface are passed over.
void SwitchActor(ObjectBase* object) {
  if (auto* switchable = dynamic_cast<SwitchableActorInfo*>(object)) switchable->SwitchOn();
}

// One excluded plan bars the whole group, not just that plan.
bool GroupHoldsExcludedPlan(const SpawnGroup& group) {
  for (const WeakObjectPtr<ObjectBase>& plan : group.Plans)
    if (IsExcludedSpawnPlan(plan.Get())) return true;
  return false;
}

// Null for an empty group, and also when the plan drawn no longer exists, since the group holds
// weak references.
ObjectBase* RandomPlanOf(const SpawnGroup& group) {
  if (group.Plans.IsEmpty()) return nullptr;
  return group.Plans[RandomIndexBelow(group.Plans.Num())].Get();
}

DynamicArray<SpawnGroup>* GroupsOfRow(RunRules* rules, int32_t rowIndex) {
  auto* pools = CastObject<PlainGameComponent>(rules->SpawnPools);
  return pools ? pools->ListOf(rowIndex) : nullptr;
}

// round-to-nearest of (x + 0.5), halved: the rounding the spawn counts share.
int32_t HalfRounded(float x) { return static_cast<int32_t>(std::nearbyint(x + 0.5f)) >> 1; }

}  // namespace

// The group's base plus a share that grows with the counter, limited by Cap. A Cap of 0 or less
// means no limit, and the result is never negative.
int32_t SpawnGroupCopies(const SpawnGroup& group, int32_t counter) {
  // Example: Base 1 and a product of 3.2 give 3.7, rounded to 4 and halved to 2, so 3 copies; a
  // Cap of 2 would bring that down to 2.
  int32_t copies = group.Base + HalfRounded(static_cast<float>(counter) * group.LevelWeight * kSpawnGrowthFactor);
  if (group.Cap > 0) copies = std::min(copies, group.Cap);
  return std::max(copies, 0);
}

// Draws without replacement until the row's number is reached or the candidates run out.
// SwitchedCount then holds how many were drawn, which PopulateLevel logs.
void SwitchRandomCandidates(RunRules* rules) {
  if (!rules) return;
  int32_t left = rules->RowSwitchCount();
  int32_t count = 0;
  ObjectBase* previous = nullptr;
  DynamicArray<WeakObjectPtr<ObjectBase>>& candidates = rules->SwitchCandidates;
  // A candidate gone since it was collected is no candidate (and would read as null for ever).
  for (int32_t i = candidates.Num() - 1; i >= 0; --i)
    if (!candidates[i]) candidates.RemoveAt(i);
  while (left >= 1 && !candidates.IsEmpty()) {
    const int32_t at = RandomIndexBelow(candidates.Num());
    ObjectBase* pick = candidates[at].Get();
    if (pick != previous) {
      if (auto* switchable = dynamic_cast<SwitchableActorInfo*>(pick)) switchable->SwitchOn();
      candidates.RemoveAt(at);
      --left;
      ++count;
    }
    previous = pick;
  }
  rules->SwitchedCount = count;
  // Candidates not drawn are dropped, because CollectLevelActors only appends and they would
  // otherwise join the next level's draw.
  candidates.Empty();
}

void UnlockAllModes(RunRules* rules) {
  if (!rules) return;
  for (uint8_t index = 1; index <= 4; ++index) {
    RulesTableRow* row = rules->FindRow(index);
    if (!row) continue;
    // The row is filled in before the events go out, so a handler that reads it finds the finished
    // state.
    row->LevelIndex = 23;
    row->FlaggedLevelIndex = 23;
    row->SeenOnce = 1;
    // A copy, so a handler that writes through the pointer cannot disturb the loop's index.
    uint8_t mode = index;
    BroadcastNamedBindings(rules->ModeSeenEvent, &mode);
    BroadcastNamedBindings(rules->ModeCompletedEvent, &mode);
    BroadcastNamedBindings(rules->ModeUnlockedEvent, &mode);
  }
}

// Only StartPlaces is cleared here. The other lists are appended to and rely on the steps that use
// them to empty them.
void CollectLevelActors(RunRules* rules) {
  if (!rules) return;
  rules->StartPlaces.Empty();
  std::vector<Actor*> actors;
  CollectWorldActorsOfClass(rules, Actor::StaticClass(), actors);
  for (Actor* actor : actors) {
    // The tests form a chain, so an actor lands in one list at most. Start tags come first and
    // need no particular class; among counter actors the switch tag wins over the spawn tags.
    if (Tagged(actor, kOpenStartTag) || Tagged(actor, kGroundStartTag)) {
      rules->StartPlaces.Add(actor);
    } else if (CastObject<CounterActorBase>(actor)) {
      if (Tagged(actor, kSwitchTag)) rules->SwitchCandidates.Add(actor);
      else if (Tagged(actor, kMarkedSpawnTag) || Tagged(actor, kSpawnTag)) rules->SpawnPoints.Add(actor);
      else if (Tagged(actor, kOptionalSpawnTag)) rules->OptionalSpawnPoints.Add(actor);
    } else if (CastObject<BaseForCounterPartActor>(actor)) {
      rules->CounterParts.Add(actor);
    }
  }
}

// Keeps the start places that suit the ground beneath them and takes the others out of play, then
// switches on the collected counter parts.
void PrepareStartPlaces(RunRules* rules, const DynamicArray<WeakObjectPtr<ObjectBase>>& places) {
  if (!rules) return;
  const PhysicsScene* scene = PhysicsScene::Find(rules->GetWorld());
  for (int32_t i = places.Num() - 1; i >= 0; --i) {
    auto* place = CastObject<Actor>(places[i]);
    if (!place) continue;
    // The trace begins a step along the place's own up vector but runs straight down the world's
    // z, whatever the place's tilt.
    const Vector3 start = place->GetLocation() + place->GetUpVector() * kStartTraceStep;
    HitResult hit;
    const bool ground = scene && scene->LineTraceSingle(hit, start, start - Vector3(0, 0, kStartTraceHeight),
                                                        CollisionChannel_Visibility);
    // An open start needs nothing below it and a ground start needs a hit, so a place with both
    // tags is always unfit. Without a physics scene nothing is hit: open starts stay and ground
    // starts go.
    const bool unfit = (Tagged(place, kOpenStartTag) && ground) || (Tagged(place, kGroundStartTag) && !ground);
    if (!unfit) continue;
    // An unfit place is hidden and loses its collision but is not destroyed, so StartPlaces still
    // refers to it.
    place->SetHidden(true);
    std::vector<ShapeComponent*> shapes;
    place->CollectComponentsOfClass(shapes);
    for (ShapeComponent* shape : shapes) shape->SetCollisionEnabled(false);
  }
  for (int32_t i = rules->CounterParts.Num() - 1; i >= 0; --i) SwitchActor(rules->CounterParts[i].Get());
  rules->CounterParts.Empty();
}

// First builds a pool with each allowed group repeated by its copy count, then gives each plan a
// random free point with the fitting tag. The number placed can fall short of the number wanted
// when points run out.
void PlaceSpawns(RunRules* rules) {
  if (!rules) return;
  DynamicArray<SpawnGroup> pool;
  if (DynamicArray<SpawnGroup>* groups = GroupsOfRow(rules, rules->RowIndex)) {
    const int32_t counter = rules->CurrentRowCounter();
    for (const SpawnGroup& group : *groups) {
      if (GroupHoldsExcludedPlan(group)) continue;
      const int32_t copies = SpawnGroupCopies(group, counter);
      for (int32_t c = 0; c < copies; ++c) pool.Add(group);
    }
  }
  // The pool is always tried in full and weighted picks fill the rest: a row value of 10 with 6
  // pooled groups makes 6 pool draws and 4 weighted ones, while a row value of 4 still makes 6
  // draws.
  const int32_t n = std::max(rules->RowRoundedValue(), pool.Num());
  int32_t count = 0;
  DynamicArray<WeakObjectPtr<ObjectBase>>& points = rules->SpawnPoints;
  for (int32_t i = 0; i < n && !points.IsEmpty(); ++i) {
    ObjectBase* plan = nullptr;
    if (pool.IsEmpty()) {
      plan = PickWeightedPlan(rules, rules->RowIndex);
    } else {
      // Taken from the end, so when points run out it is the row's first groups that go without.
      plan = RandomPlanOf(pool[pool.Num() - 1]);
      pool.RemoveAt(pool.Num() - 1);
    }
    const char* tag = IsMarkedSpawnPlan(plan) ? kMarkedSpawnTag : kSpawnTag;
    DynamicArray<ObjectBase*> candidates;
    for (const WeakObjectPtr<ObjectBase>& point : points)
      if (auto* actor = CastObject<Actor>(point); actor && Tagged(actor, tag)) candidates.Add(actor);
    // The turn is used up: the plan is not tried on a point of the other tag, and the count does
    // not rise.
    if (candidates.IsEmpty()) continue;
    ObjectBase* point = candidates[RandomIndexBelow(candidates.Num())];
    // Removed so that the point is not drawn again for a later plan.
    points.RemoveAt(points.Find(point));
    PickRandomListEntries(point, plan);
    ++count;
  }
  points.Empty();
  rules->PlacedSpawns = count;
}

// Null when the row has no groups, when no group's first plan is alive, or when the weights leave
// nothing to draw from.
ObjectBase* PickWeightedPlan(RunRules* rules, uint8_t rowIndex) {
  DynamicArray<SpawnGroup>* groups = rules ? GroupsOfRow(rules, rowIndex) : nullptr;
  if (!groups) return nullptr;
  bool live = false;
  for (const SpawnGroup& group : *groups)
    if (!group.Plans.IsEmpty() && group.Plans[0].Get()) live = true;
  if (!live) return nullptr;
  // With a single group there is nothing to weigh, so neither its PickWeight nor the exclusion
  // test is consulted.
  if (groups->Num() == 1) {
    const SpawnGroup& only = (*groups)[0];
    return only.Plans.IsEmpty() ? nullptr : RandomPlanOf(only);
  }
  DynamicArray<ObjectBase*> pool;
  for (const SpawnGroup& group : *groups) {
    if (GroupHoldsExcludedPlan(group) || group.Plans.IsEmpty()) continue;
    // Products of 4.0 and 2.0 round to 4 and 2 and halve to 2 and 1 entries, so the first group is
    // drawn twice as often. A product of 0.8 gives 1, halved to 0, and that group is never drawn.
    const int32_t copies = HalfRounded(group.PickWeight * kPickWeightFactor);
    for (int32_t c = 0; c < copies; ++c) pool.Add(RandomPlanOf(group));
  }
  return pool.IsEmpty() ? nullptr : pool[RandomIndexBelow(pool.Num())];
}

// Each optional point gets its own chance of a spawn, with a plan made up on the spot instead of
// one from the row's groups.
void PlaceOptionalSpawns(RunRules* rules) {
  if (!rules) return;
  rules->SpawnedOptionals = 0;
  for (const WeakObjectPtr<ObjectBase>& held : rules->OptionalSpawnPoints) {
    ObjectBase* point = held.Get();
    if (!point) continue;
    // Done before the chance test, so points that end up without a spawn are set too.
    if (auto* counter = CastObject<CounterActorBase>(point)) {
      counter->ActiveByte = 1;
      counter->TimerFloat = -1.0f;
    }
    if (PlatformRandFraction() >= kOptionalSpawnChance) continue;
    auto* plan = CreateObject<SpawnPlan>(rules);
    // Each property takes its own draw from the shared generator, so reordering these lines
    // changes what a given seed produces.
    plan->FlagA = PlatformRandFraction() > 0.5f;
    plan->FlagB = 1;
    plan->FlagC = PlatformRandFraction() > 0.5f;
    plan->Amount = std::min(static_cast<int32_t>(PlatformRandFraction() * kOptionalAmountFactor), 8);
    plan->Kind = 5;
    // Truncation gives 0 or 1 with even odds; the limit covers a fraction of exactly 1, which
    // would give 2.
    plan->Choice = std::min(static_cast<int32_t>(PlatformRandFraction() * 2.0f), 1);
    PickRandomListEntries(point, plan);
    ++rules->SpawnedOptionals;
  }
  rules->OptionalSpawnPoints.Empty();
}

void PlaceLevelCounterDisplay(RunRules* rules) {
  World* world = rules ? rules->GetWorld() : nullptr;
  TimedEffectList* list = rules ? GetEffectList(rules) : nullptr;
  if (!world) return;
  int32_t index = rules->CounterDisplayIndex;
  const int32_t classes = list ? list->DisplayClasses.Num() : 0;
  // A negative CounterDisplayIndex asks for a random class. An index beyond the list picks none,
  // and then no display is made.
  if (index < 0 && classes > 0) index = RandomIndexBelow(classes);
  ClassRecord* cls = index >= 0 && index < classes ? list->DisplayClasses[index] : nullptr;
  if (!cls) return;
  GW_ENSURE(ClassDerivesFrom(cls, Actor::StaticClass()), , "counter display class %s is no actor class",
            cls->name.ToNarrowString().c_str());
  LevelCellGrid* grid = rules->Grid;
  // The grid's transform counts only once TransformSet is raised; otherwise the display stands
  // above the world's origin at the default height.
  const bool placed = grid && grid->TransformSet;
  const Transform at = placed ? grid->DisplayTransform : Transform(Vector3(0.0f, 0.0f, kDefaultDisplayHeight));
  Actor* display = world->CreateActorWithTransform(cls, at);
  rules->LevelCounterDisplay = display;
  const int32_t counter = rules->CurrentRowCounter();
  // Shows the counter plus one, held between 1 and 3: counters -1 and 0 give 1, 1 gives 2, and 2
  // or more give 3.
  const int32_t v = counter < 0 ? 1 : std::min(counter + 1, 3);
  if (auto* dual = CastObject<DualCounterItem>(display)) dual->RaiseEventIntA(v);
}

// Takes effect when PlaceLevelCounterDisplay next runs, so it must come before PopulateLevel to
// count for that level. Without a grid the transform is dropped.
void RunRules::SetCounterDisplayTransform(const Transform& transform) {
  if (!Grid) return;
  Grid->DisplayTransform = transform;
  Grid->TransformSet = 1;
}

void RunRules::PopulateLevel() {
  // Must come first, as the steps below work on the lists it fills.
  CollectLevelActors(this);
  PrepareStartPlaces(this, StartPlaces);
  SwitchRandomCandidates(this);
  // The member PlaceSpawns is a switch that hides the function of the same name, hence the leading
  // ::.
  if (PlaceSpawns) ::PlaceSpawns(this);
  PlaceOptionalSpawns(this);
  // A flagged row gets no counter display. Otherwise the old one is cleared before its successor
  // is made, since LevelCounterDisplay holds just one.
  if (!CurrentRowFlag()) {
    ClearCounterDisplay(this, false);
    PlaceLevelCounterDisplay(this);
  }
  if (auto* trigger = CastObject<RunStation>(StartTrigger)) {
    trigger->SetHomePlace(Grid ? Grid->StartLocation : Vector3{});
    trigger->EnterControlledMode();
  }
  if (auto* used = CastObject<ModePortal>(UsedPortal)) used->Reset();
  GW_LOG(LogRun, Display, "level streamed: %d spawn(s) placed, %d actor(s) switched", PlacedSpawns, SwitchedCount);
  // The portal's way into the level: the player's character arrives at rest beside the start
  // trigger, which it then uses to begin the level (a fall begun in the level before, whose
  // pieces are gone, ends here without a landing).
  if (LocalPlayerControl* control = GetLocalPlayerControl(this))
    if (Pawn* pawn = control->GetPawn(); pawn && Grid) {
      // Example: a start location of (1000, 200, 0) puts the character at (920, 200, 50).
      pawn->SetLocation(Grid->StartLocation + Vector3{-kArrivalDistance, 0.0f, kArrivalHeight});
      if (auto* character = CastObject<Character>(pawn))
        if (CharacterMovementComponent* motion = character->GetCharacterMovement()) motion->StopMovementImmediately();
    }
}
