/*
 * Holds the fixed list of input keys and answers lookups by name. The constructor of the table
 * first appends the records, then builds a hash index over them; from then on nothing changes, so
 * lookups only read. The index stores positions into the record list, which is why it is built
 * last.
 */
#include "runtime/input/InputKeys.h"

#include <string>

namespace {

struct KeyTable {
  std::vector<KeyRecord> keys;
  // Name -> index into keys, open-addressed in one block: every key event and key-state read asks
  // it, so a lookup is a probe or two with no division. Built once; a power of two, at most half full.
  std::vector<NameValue> slotNames;
  std::vector<uint32_t> slotIndex;

  // The mask stands in for a modulo, which works only because the capacity is a power of two.
  static size_t Home(NameValue name, size_t mask) { return (name.GetHash() * 2654435761u) & mask; }

  void BuildSlots() {
    // Doubles until at least half the slots stay empty: the 89 keys added below need 178, so 16
    // grows to 256.
    size_t capacity = 16;
    while (capacity < keys.size() * 2) capacity *= 2;
    slotNames.assign(capacity, NameValue());
    slotIndex.assign(capacity, 0);
    const size_t mask = capacity - 1;
    for (size_t k = 0; k < keys.size(); ++k) {
      size_t at = Home(keys[k].name, mask);
      while (!slotNames[at].IsNone()) at = (at + 1) & mask;
      slotNames[at] = keys[k].name;
      slotIndex[at] = static_cast<uint32_t>(k);
    }
  }

  const KeyRecord* Find(NameValue name) const {
    // An empty slot holds the none name, so without this check a none name would match one and
    // return the first key.
    if (name.IsNone()) return nullptr;
    const size_t mask = slotNames.size() - 1;
    // Ends without a counter because the table is never full: the probe meets either the name or
    // an empty slot.
    for (size_t at = Home(name, mask);; at = (at + 1) & mask) {
      if (slotNames[at] == name) return &keys[slotIndex[at]];
      if (slotNames[at].IsNone()) return nullptr;
    }
  }

  void Add(const std::string& name, KeyKind kind, bool gamepad = false, bool mouse = false, bool resets = false) {
    KeyRecord record;
    record.name = NameValue(std::string_view(name));
    record.kind = kind;
    record.isGamepad = gamepad;
    record.isMouse = mouse;
    record.resetsEachFrame = resets;
    keys.push_back(record);
  }

  KeyTable() {
    for (char c = 'A'; c <= 'Z'; ++c) Add(std::string(1, c), KeyKind::Button);
    for (const char* digit : {"Zero", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"})
      Add(digit, KeyKind::Button);
    for (int f = 1; f <= 12; ++f) Add("F" + std::to_string(f), KeyKind::Button);
    for (const char* name : {"SpaceBar", "Enter", "Escape", "Tab", "BackSpace", "LeftShift", "RightShift",
                             "LeftControl", "RightControl", "LeftAlt", "RightAlt", "Up", "Down", "Left", "Right"})
      Add(name, KeyKind::Button);
    for (const char* name : {"LeftMouseButton", "RightMouseButton", "MiddleMouseButton"})
      Add(name, KeyKind::Button, false, true);
    for (const char* name : {"MouseX", "MouseY", "MouseWheelAxis"}) Add(name, KeyKind::Axis, false, true, true);
    for (const char* name : {"GamepadFaceBottom", "GamepadFaceRight", "GamepadFaceLeft", "GamepadFaceTop",
                             "GamepadLeftShoulder", "GamepadRightShoulder", "GamepadSpecialLeft",
                             "GamepadSpecialRight", "GamepadDPadUp", "GamepadDPadDown", "GamepadDPadLeft",
                             "GamepadDPadRight", "GamepadLeftThumbstick", "GamepadRightThumbstick"})
      Add(name, KeyKind::Button, true);
    for (const char* name : {"GamepadLeftX", "GamepadLeftY", "GamepadRightX", "GamepadRightY", "GamepadLeftTrigger",
                             "GamepadRightTrigger"})
      Add(name, KeyKind::Axis, true);
    BuildSlots();
  }
};

const KeyTable& Table() {
  // Made on first use and never deleted, so record pointers handed out stay valid until the
  // process ends, even during static destruction.
  static const KeyTable* table = new KeyTable;
  return *table;
}

}  // namespace

namespace InputKeys {

const KeyRecord* Find(NameValue name) {
  return Table().Find(name);
}

const std::vector<KeyRecord>& All() { return Table().keys; }

}  // namespace InputKeys
