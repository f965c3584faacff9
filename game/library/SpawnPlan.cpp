/*
 * Carries out one spawn for a point and a plan, both handed in as plain objects and cast here. The
 * attempt is counted on the point first, then the plan's class is made at the point's location and
 * rotation; the two predicates read the plan's flag bytes.
 */
#include "game/library/SpawnPlan.h"

#include "game/library/CounterActorBase.h"
#include "runtime/log/Checks.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/World.h"

Actor* PickRandomListEntries(ObjectBase* point, ObjectBase* plan) {
  auto* at = CastObject<Actor>(point);
  const auto* settings = CastObject<SpawnPlan>(plan);
  if (!at || !settings) return nullptr;
  // Counted ahead of the world and class tests, so a plan without a class still raises SpawnsMade.
  if (auto* counter = CastObject<CounterActorBase>(at)) ++counter->SpawnsMade;
  World* world = at->GetWorld();
  if (!world || !settings->ActorClass) return nullptr;
  GW_ENSURE(ClassDerivesFrom(settings->ActorClass, Actor::StaticClass()), nullptr, "spawn class %s is no actor class",
            settings->ActorClass->name.ToNarrowString().c_str());
  return world->CreateActorAt(settings->ActorClass, at->GetLocation(), at->GetRotation());
}

bool IsMarkedSpawnPlan(const ObjectBase* plan) {
  // An object of another class reads as unmarked.
  const auto* settings = CastObject<SpawnPlan>(plan);
  return settings && settings->Marked;
}

bool IsExcludedSpawnPlan(const ObjectBase* plan) {
  const auto* settings = CastObject<SpawnPlan>(plan);
  return settings && settings->Excluded;
}

GW_DESCRIBE_CLASS(SpawnPlan, d) {
  d.Member("ActorClass", &SpawnPlan::ActorClass)
      .Member("Marked", &SpawnPlan::Marked)
      .Member("Excluded", &SpawnPlan::Excluded)
      .Member("Amount", &SpawnPlan::Amount)
      .Member("Kind", &SpawnPlan::Kind);
}
