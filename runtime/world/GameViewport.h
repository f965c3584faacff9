#pragma once
// The headless screen: a size in pixels and nothing drawn. 1280 x 720 unless -res=WxH gives
// another; a value that cannot be read (or is 0 or less on a side) is reported and the default
// stays, so nothing ever sees a 0 x 0 screen.
#include <cstdint>
#include <string_view>

#include "core/EventList.h"

struct ViewportSize {
  int32_t width = 1280;
  int32_t height = 720;
};

// Reads -res from the runtime command line the first time it is asked.
ViewportSize GetViewportSize();
// False (and nothing changed) for a side of 0 or less.
bool SetViewportSize(int32_t width, int32_t height);
// "WxH" -> size; false for anything else.
bool ParseViewportSize(std::u16string_view text, ViewportSize& size);

// The display's metrics: the screen size and the margins of its unsafe border in pixels (left,
// top, right, bottom). Headless: the viewport size and the margins last set (none at first).
struct DisplayMetrics {
  int32_t width = 0;
  int32_t height = 0;
  float margins[4] = {0, 0, 0, 0};
};
DisplayMetrics QueryDisplayMetrics();
// False (and nothing changed) for a negative margin.
bool SetDisplayMargins(float left, float top, float right, float bottom);
// Raised after the screen size or the margins change.
EventList<>& DisplayChangeEventList();
