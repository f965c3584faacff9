#pragma once
// The screens' hash maps keyed by an 8-byte key (a name or an object reference), on the
// program's one keyed-map design (KeyedMap over HashedSlotTable): elements {key, value, next,
// bucket} in a SlotArray, bucket of a key = (low 32 bits + high 32 bits) & (bucket count - 1),
// one bucket below 4 elements, else the smallest power of two not below n/2 + 8.
//
// Adds grow the buckets by themselves. Owners that removed elements run ResizeKeyedMap, which
// also shrinks; RehashKeyedMap rebuilds the chains for the current bucket count.
#include "core/EightByteKeyMap.h"
#include "core/KeyedMap.h"
#include "game/base/KeyedMapTraits.h"
#include "runtime/object/WeakObjectRef.h"

template <typename V>
using NameKeyedMap = KeyedMap<NameValue, V, NameKeyTraits>;

template <typename V>
using ObjectKeyedMap = KeyedMap<WeakObjectRef, V, EightByteKeyTraits<WeakObjectRef>>;

// Rebuilds every bucket chain for the map's current bucket count; each chain then lists its
// elements from the highest slot index to the lowest. With no buckets nothing is found until the
// next resize.
template <typename Map>
void RehashKeyedMap(Map& map) {
  map.Rehash();
}

// The resize check: with n live elements above 0 and a bucket count other than the wanted one,
// the map takes the wanted count and is rehashed. Answers whether it rehashed.
template <typename Map>
bool ResizeKeyedMap(Map& map) {
  return map.ReserveBuckets(map.Num(), true);
}
