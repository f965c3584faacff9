#include "runtime/input/InputKeys.h"

#include <string>
#include <unordered_map>

namespace {

struct KeyTable {
  std::vector<KeyRecord> keys;
  std::unordered_map<NameValue, size_t> byName;

  void Add(const std::string& name, KeyKind kind, bool gamepad = false, bool mouse = false, bool resets = false) {
    KeyRecord record;
    record.name = NameValue(std::string_view(name));
    record.kind = kind;
    record.isGamepad = gamepad;
    record.isMouse = mouse;
    record.resetsEachFrame = resets;
    byName.emplace(record.name, keys.size());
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
  }
};

const KeyTable& Table() {
  static const KeyTable* table = new KeyTable;
  return *table;
}

}  // namespace

namespace InputKeys {

const KeyRecord* Find(NameValue name) {
  const KeyTable& table = Table();
  const auto found = table.byName.find(name);
  return found == table.byName.end() ? nullptr : &table.keys[found->second];
}

const std::vector<KeyRecord>& All() { return Table().keys; }

}  // namespace InputKeys
