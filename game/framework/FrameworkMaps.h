#pragma once
// The hashed maps of the actor and widget code, on the program's one keyed map (KeyedMap: add or
// replace in place, the shared bucket rule): a name to a shared holder, a byte to a cell of two
// floats, and an object to an 8-byte value.
#include <cstdint>

#include "core/KeyedMap.h"
#include "core/SharedHolder.h"
#include "game/base/KeyedMapTraits.h"
#include "runtime/object/WeakObjectRef.h"

// The mixing hash of a 64-bit key: a = the low 32 bits of (key >> 4), b = 0x9e3779b9, c = 0,
// eight subtract-xor-shift rounds on unsigned 32-bit values; the hash is c.
uint32_t PointerHash(uint64_t key);

// Two floats: the cell a byte key maps to.
struct FloatCell {
  float First = 0.0f;
  float Second = 0.0f;
  friend bool operator==(const FloatCell&, const FloatCell&) = default;
};

// Object keys are weak references (an address may be reused by the next object, a table entry's
// serial is not), hashed by PointerHash of the entry's slot and serial; equal when they name the
// same entry.
struct ObjectRefKeyTraits {
  static uint32_t Hash(const WeakObjectRef& key) {
    return PointerHash((static_cast<uint64_t>(static_cast<uint32_t>(key.serial)) << 32 |
                        static_cast<uint32_t>(key.slotIndex)) << 4);
  }
  static bool Equal(const WeakObjectRef& a, const WeakObjectRef& b) { return a == b; }
};

using NameSharedMap = KeyedMap<NameValue, SharedHolder<void>, NameKeyTraits>;
using ByteCellMap = KeyedMap<uint8_t, FloatCell, ByteKeyTraits>;
using PointerValueMap = KeyedMap<WeakObjectRef, uint64_t, ObjectRefKeyTraits>;
