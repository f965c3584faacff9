#pragma once
// Small shared operations of the characters' code: the keyed-record sort, collecting an actor's
// components (and those of the actors its child-actor components hold), and destroying a held
// thing of either kind.
#include <cstdint>
#include <vector>

class Actor;
class ActorComponent;
class ObjectBase;
struct ClassRecord;

// A 24-byte record sorted by the signed key that follows its first 8 bytes.
struct KeyedRecord24 {
  uint64_t Head = 0;
  int32_t Key = 0;
  uint32_t Pad = 0;
  uint64_t Tail = 0;
};
static_assert(sizeof(KeyedRecord24) == 24);

// Ascending by Key, in place; equal keys keep no particular order. Quicksort on an explicit
// stack (the smaller side first, so 31 pending ranges always suffice), ranges of up to 8
// records finished by moving the largest key to the end.
void SortRecordsByKey(KeyedRecord24* records, int32_t count);

// out is emptied (capacity kept), then takes every component of the actor of class cls; with
// recurse, the components of the child actors of its child-actor components follow, in order.
void CollectOwnedComponentsOfClass(const Actor* actor, std::vector<ActorComponent*>& out, bool recurse,
                                   const ClassRecord* cls);

// An actor is destroyed; a component gets its destroy operation; anything else (and null) is
// left alone.
void DestroyHeldThing(ObjectBase* thing);
