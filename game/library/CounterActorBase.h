#pragma once
// CounterActorBase: a placed spawner. It makes actors from its spawn definitions or its class,
// keeps every one it made, and, when watching, replaces its actor once it died or strayed out of
// range while the player looks away. The rules also serve it while populating a level: a switch
// candidate, a spawn point or an optional spawn point, told apart by its tags; the sub-level exit
// zone and the creature's fall recovery send characters to the ones with the recovery tag.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/library/SwitchableActorInfo.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"
#include "runtime/world/ActorSpawnParameters.h"

struct ClassRecord;

// One entry of a spawner's list: Count actors of ActorClass, each made with Chance percent; a
// negative Chance is rolled once (0..kCounterRollLimit) the first time the entry is used.
struct CounterSpawnDefinition {
  ClassRecord* ActorClass = nullptr;
  int32_t Count = 1;
  int32_t Chance = 100;
};

// The roll of a negative chance: random fraction x 100, capped at 100 (our choice).
inline constexpr float kCounterRollLimit = 100.0f;

class CounterActorBase : public Actor, public SwitchableActorInfo {
  GW_CLASS(CounterActorBase, Actor)

 public:
  CounterActorBase();

  // Read by the level population.
  int32_t SwitchCount = 0;
  uint8_t ActiveByte = 0;
  float TimerFloat = 0.0f;
  int32_t SpawnsMade = 0;
  void SwitchOn() override { ++SwitchCount; }

  uint8_t Variant = 0;
  DynamicArray<CounterSpawnDefinition> Definitions;
  ClassRecord* SpawnClass = nullptr;
  float StartValue = 0.0f;  // seconds until the first spawn
  uint8_t StopAfterSpawn = 1;
  uint8_t KeepUpdating = 0;
  uint8_t Watch = 0;
  float Range = 50.0f;
  WeakObjectPtr<Actor> Spawned;
  // A spawn template: the actor made (of TemplateClass, with SpawnParams) takes the template's
  // described member values, where its class is the template's or derives from it.
  WeakObjectPtr<ObjectBase> Template;
  ClassRecord* TemplateClass = nullptr;
  ActorSpawnParameters SpawnParams;
  WeakObjectPtr<ObjectBase> SpawnedTemplate;
  float CurrentValue = 0.0f;  // the respawn delay after the actor strayed
  DynamicArray<WeakObjectPtr<Actor>> Links;  // every actor made here (they may be destroyed meanwhile)
  uint8_t SpawnMode = 2;  // SpawnCollisionHandling

  // The made actors still alive, in the order they were made.
  DynamicArray<Actor*> GetLinks() const;
  // The activation: the definitions' picks, else one actor of SpawnClass; answers the current
  // actor (or the first pick).
  Actor* Spawn();
  Actor* SpawnOfClass(ClassRecord* cls);
  void CollectPicks(DynamicArray<Actor*>& out);
  void PickRandomListEntries(DynamicArray<Actor*>& out, CounterSpawnDefinition& definition);
  // Whether the first local player's view looks towards this spawner.
  bool IsPlayerFacing() const;

  void Tick(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;

 private:
  Actor* MakeActorOfClass(ClassRecord* cls, SpawnCollisionHandling mode);
  void AddLink(Actor* actor);
  void AfterSpawn();
  Actor* MakeActorFromTemplate(ObjectBase* templateObject);
};

class CounterActorB : public CounterActorBase {
  GW_CLASS(CounterActorB, CounterActorBase)

 public:
  CounterActorB() { Variant = 1; }
};

class CounterActorC : public CounterActorBase {
  GW_CLASS(CounterActorC, CounterActorBase)
};
