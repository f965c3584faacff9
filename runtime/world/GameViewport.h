#pragma once
// The headless screen: a size in pixels and nothing drawn. 1280 x 720 unless -res=WxH gives
// another; a value that cannot be read (or is 0 or less on a side) is reported and the default
// stays, so nothing ever sees a 0 x 0 screen.
#include <cstdint>
#include <string_view>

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
