/*
 * Writes one byte across a whole list of entries at once and describes the entries and their list
 * to reflection; with an empty list both writers do nothing.
 */
#include "game/characters/CharacterRegistry.h"

#include "runtime/reflect/Describe.h"

GW_DESCRIBE_STRUCT(CharacterRegistryEntry, d) {
  d.Member("Active", &CharacterRegistryEntry::Active).Member("State", &CharacterRegistryEntry::State);
}

GW_DESCRIBE_CLASS(CharacterRegistry, d) { d.Member("Entries", &CharacterRegistry::Entries); }

void CharacterRegistry::ClearActiveBytes() {
  for (CharacterRegistryEntry& entry : Entries) entry.Active = 0;
}

void CharacterRegistry::SetStateBytes(uint8_t state) {
  for (CharacterRegistryEntry& entry : Entries) entry.State = state;
}
