/*
 * Builds and searches a query's ignore lists. Each exclusion first runs the matching lookup, so
 * null is dropped and an object added twice is stored once. Lookups compare addresses one entry at
 * a time, so their cost grows with the list.
 */
#include "runtime/physics/TraceQueryParams.h"

#include <algorithm>

#include "runtime/world/Actor.h"
#include "runtime/world/PlacedComponent.h"

void TraceQueryParams::ExcludeActor(const Actor* actor) {
  if (actor && !IgnoresActor(actor)) ignoredActors.emplace_back(actor);
}

void TraceQueryParams::ExcludeComponent(const PlacedComponent* component) {
  if (component && !IgnoresComponent(component)) ignoredComponents.emplace_back(component);
}

bool TraceQueryParams::IgnoresActor(const Actor* actor) const {
  // An empty list ignores no actor.
  return std::any_of(ignoredActors.begin(), ignoredActors.end(),
                     [actor](const WeakObjectRef& ref) { return ref.GetEvenIfDestroying() == actor; });
}

bool TraceQueryParams::IgnoresComponent(const PlacedComponent* component) const {
  return std::any_of(ignoredComponents.begin(), ignoredComponents.end(),
                     [component](const WeakObjectRef& ref) { return ref.GetEvenIfDestroying() == component; });
}
