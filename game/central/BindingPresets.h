#pragma once
// Binding presets: a record list of the record book becomes the mapping store's mappings, one
// action's key in a list is changed while clearing it from the actions that would clash, and the
// first list can be restored.
//
// How the book's words read as bindings (the book keeps raw words from its saved image):
// - a record's FirstList is its first binding set and SecondList its second (the one rebinding
//   changes); its Bytes[2] is the key index of the key last given to it;
// - every sub-entry of a set is one scaled and one flagged entry under the same name: Word is an
//   action id whose action text names the entry, 0 or an id with no action the empty name;
// - an item's Word1 is the key's value in the key enumeration (the empty key when it names none);
//   a first-part item is a flagged mapping (Bits: the four flag bits), a second-part item a scaled
//   mapping (Bits: the scale's float bits, 0 meaning the unscaled 1.0).
#include <cstdint>
#include <string_view>

#include "core/WideText.h"
#include "game/library/RecordBook.h"
#include "runtime/object/NameValue.h"

class EnumDescriptor;
class WorldHub;

struct BindingKey {
  NameValue Name;  // the runtime's empty key is the none name
  // Keyboard and mouse keys (and the empty key); the gamepad's are of the other kind.
  bool IsKindA() const;
};

namespace BindingPresets {

// The fixed action enumeration ("BA_" and the action name) and the key enumeration.
const EnumDescriptor& ActionEnum();
const EnumDescriptor& KeyEnum();

// The record's action name: its action text without the first three characters (empty for a
// text of three characters or fewer, or an id without an action).
NameValue ActionName(uint8_t actionId);
// The key a book word names: the key enumerator of that value, the empty key for none.
BindingKey KeyOfWord(uint64_t word);
// The key's value in the key enumeration as a byte (255 for a key without one).
uint8_t KeyEnumValue(BindingKey key);

// Replaces the mappings the presets put in the store with those of the list; false and no change
// for an index out of range.
bool ApplyRecordBookEntry(const RecordBook& book, int32_t listIndex);
// Adds the set's mappings; an entry with the empty name takes the given name.
void ApplyBindingSet(const DynamicArray<RecordBookSubEntry>& set, NameValue actionName);
// Gives the action the key in the list and the empty key to the non-exempt records that had it
// first, then refreshes the bindings screen of the book's hub; false and no change for an index
// out of range.
bool RebindRecord(RecordBook& book, int32_t listIndex, uint8_t actionId, BindingKey key);
// When the hub's screen manager has the pause menu (the screen showing the bound keys) up, its
// key images are drawn again for the session's input layout (Option3).
void RefreshBindingsScreen(WorldHub* hub);
// RebindRecord by the action's name ("Jump"); false for a name that is no action.
bool RebindByActionName(RecordBook& book, int32_t listIndex, const WideText& actionName, BindingKey key);
// Whether a non-exempt record of the list has the key first in its second set; false for an index
// out of range.
bool IsKeyUsedByFixedRecord(const RecordBook& book, int32_t listIndex, BindingKey key);
// The last list becomes list 0 again, is applied and stored.
void RebuildRecordBook(RecordBook& book);

}  // namespace BindingPresets
