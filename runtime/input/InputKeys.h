#pragma once
// The keys the program knows, by name (compared without case, like every NameValue). Buttons go
// down and up; axis keys carry a float value. The full list is in the README.
//
// Our names: keyboard letters "A".."Z", digits "Zero".."Nine", "F1".."F12", "SpaceBar", "Enter",
// "Escape", "Tab", "BackSpace", "LeftShift", "RightShift", "LeftControl", "RightControl",
// "LeftAlt", "RightAlt", "Up", "Down", "Left", "Right"; mouse buttons "LeftMouseButton",
// "RightMouseButton", "MiddleMouseButton" and axes "MouseX", "MouseY", "MouseWheelAxis"; gamepad
// buttons "GamepadFaceBottom", "GamepadFaceRight", "GamepadFaceLeft", "GamepadFaceTop",
// "GamepadLeftShoulder", "GamepadRightShoulder", "GamepadSpecialLeft", "GamepadSpecialRight",
// "GamepadDPadUp", "GamepadDPadDown", "GamepadDPadLeft", "GamepadDPadRight",
// "GamepadLeftThumbstick", "GamepadRightThumbstick" and axes "GamepadLeftX", "GamepadLeftY",
// "GamepadRightX", "GamepadRightY", "GamepadLeftTrigger", "GamepadRightTrigger".
#include <vector>

#include "runtime/object/NameValue.h"

enum class KeyKind : uint8_t { Button, Axis };

struct KeyRecord {
  NameValue name;
  KeyKind kind = KeyKind::Button;
  bool isGamepad = false;
  bool isMouse = false;
  // Mouse movement is a per-frame delta and reads 0 on a frame without movement; stick and
  // trigger values stay until they change.
  bool resetsEachFrame = false;

  bool IsAxis() const { return kind == KeyKind::Axis; }
};

namespace InputKeys {
// The record of a key name, or null for a name that is not a key.
const KeyRecord* Find(NameValue name);
inline bool IsKnown(NameValue name) { return Find(name) != nullptr; }
const std::vector<KeyRecord>& All();
}  // namespace InputKeys
