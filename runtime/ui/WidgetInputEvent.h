#pragma once
// The events the toolkit routes: a pointer event (screen position and button) and a key event.
// Keys are named (the input layer's key names, e.g. "Enter", "LeftMouseButton"); user 0 is the
// first local player.
#include <cstdint>

#include "core/SharedHolder.h"
#include "runtime/object/NameValue.h"
#include "runtime/ui/WidgetGeometry.h"

struct WidgetPointerEvent {
  WidgetVector2 ScreenPosition;
  NameValue Button;
  int32_t UserIndex = 0;
  SharedHolder<void> Shared;  // what the input layer attaches (kept, not read)
};

struct WidgetKeyEvent {
  NameValue Key;
  int32_t UserIndex = 0;
  bool Repeat = false;
};
