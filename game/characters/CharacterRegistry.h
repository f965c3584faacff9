#pragma once
// CharacterRegistry: a placed list of entries that an untargeted player character answers for
// (its RegistryHolder). Each entry has an active byte and a state byte: the character's start of
// play clears every active byte, and the character losing its controller sets every state byte
// to LeftState. What the bytes mean to the entries' users is theirs; the registry only keeps them.
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/world/Actor.h"

struct CharacterRegistryEntry {
  uint8_t Active = 1;
  uint8_t State = 0;
};

class CharacterRegistry : public Actor {
  GW_CLASS(CharacterRegistry, Actor)
 public:
  // The state byte of every entry once its character has lost its controller.
  static constexpr uint8_t LeftState = 4;

  DynamicArray<CharacterRegistryEntry> Entries;

  void ClearActiveBytes();
  void SetStateBytes(uint8_t state);
};
