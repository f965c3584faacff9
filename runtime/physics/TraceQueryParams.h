#pragma once
// What a trace, sweep or overlap query takes besides its channel: the actors and components it
// ignores, the querier's own response to each object type (all Block unless changed), a tag for
// debugging, and whether hits should carry the surface's physical material.
#include <cstdint>
#include <vector>

#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/world/CollisionChannel.h"

class Actor;
class PlacedComponent;

struct TraceQueryParams {
  NameValue traceTag;
  bool returnPhysicalMaterial = false;
  // Whether hits on boxes carry the face and its texture coordinate (HitResult::hasTexCoord).
  bool returnFaceInfo = false;
  std::vector<WeakObjectRef> ignoredActors;
  std::vector<WeakObjectRef> ignoredComponents;
  CollisionResponseSet responses = CollisionResponseSet::All(CollisionResponse::Block);

  static TraceQueryParams Construct(NameValue tag = NameValue(), const Actor* ignoredActor = nullptr) {
    TraceQueryParams params;
    params.traceTag = tag;
    params.ExcludeActor(ignoredActor);
    return params;
  }
  void ExcludeActor(const Actor* actor);
  void ExcludeComponent(const PlacedComponent* component);
  bool IgnoresActor(const Actor* actor) const;
  bool IgnoresComponent(const PlacedComponent* component) const;
};

// An object-type query: every shape of one of the listed types is a blocking hit.
struct ObjectQueryParams {
  uint64_t objectTypeMask = 0;

  ObjectQueryParams() = default;
  ObjectQueryParams(std::initializer_list<int> types) {
    for (int type : types) AddObjectType(type);
  }
  void AddObjectType(int type) {
    if (type >= 0 && type < CollisionChannel_Count) objectTypeMask |= uint64_t{1} << type;
  }
  bool Includes(int type) const { return type >= 0 && type < CollisionChannel_Count && (objectTypeMask >> type) & 1u; }
};
