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
  float WheelDelta = 0;       // wheel events: notches, positive away from the user
  SharedHolder<void> Shared;  // what the input layer attaches (kept, not read)
};

// Reply flag bits the toolkit reads (our choice of bits in InputReplyRecord::FlagBits): the
// widget that answered takes the pointer capture, or gives it up.
inline constexpr uint8_t kReplyCapturePointer = 0x20;
inline constexpr uint8_t kReplyReleasePointer = 0x40;

// Cursor kinds a widget answers a cursor query with.
enum WidgetCursor : uint8_t { WidgetCursor_Default = 0, WidgetCursor_None = 1, WidgetCursor_Hand = 2, WidgetCursor_Grab = 3 };

struct WidgetKeyEvent {
  NameValue Key;
  int32_t UserIndex = 0;
  bool Repeat = false;
};
