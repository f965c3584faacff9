/*
 * Carries out one spawn for a point and a spec object, and reads the spec's two flag bytes for
 * callers that hold it as a plain object. The spawn is counted on the point before anything is
 * made.
 */
#include "game/library/SpawnSpec.h"

#include "game/library/CounterActorBase.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/World.h"

Actor* PickRandomListEntries(ObjectBase* point, ObjectBase* spec) {
  auto* at = CastObject<Actor>(point);
  const auto* settings = CastObject<SpawnSpec>(spec);
  if (!at || !settings) return nullptr;
  // Stays ahead of the tests below, so a spec without a class, or a point without a world, still
  // counts.
  if (auto* counter = CastObject<CounterActorBase>(at)) ++counter->SpawnsMade;
  World* world = at->GetWorld();
  // A class that is no actor class ends in null without a message.
  if (!world || !settings->ActorClass || !ClassDerivesFrom(settings->ActorClass, Actor::StaticClass())) return nullptr;
  return world->CreateActorAt(settings->ActorClass, at->GetLocation(), at->GetRotation());
}

bool IsMarkedSpawnSpec(const ObjectBase* spec) {
  const auto* settings = CastObject<SpawnSpec>(spec);
  return settings && settings->Marked;
}

bool IsExcludedSpawnSpec(const ObjectBase* spec) {
  const auto* settings = CastObject<SpawnSpec>(spec);
  return settings && settings->Excluded;
}

GW_DESCRIBE_CLASS(SpawnSpec, d) {
  d.Member("ActorClass", &SpawnSpec::ActorClass)
      .Member("Marked", &SpawnSpec::Marked)
      .Member("Excluded", &SpawnSpec::Excluded)
      .Member("Amount", &SpawnSpec::Amount)
      .Member("Kind", &SpawnSpec::Kind);
}
