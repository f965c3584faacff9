/*
 * Keeps one screen size and four margins in file-level state and broadcasts a display change when
 * they are altered. The size settles on first use: GetViewportSize reads -res over the default
 * once, and both SetViewportSize and QueryDisplayMetrics go through it, so neither can act on a
 * size that ignores the switch. Nothing here locks the shared state.
 */
#include "runtime/world/GameViewport.h"

#include <charconv>
#include <string>

#include "core/TextEncoding.h"
#include "runtime/log/Log.h"
#include "runtime/platform/CommandLine.h"
#include "runtime/platform/KnownSwitches.h"
#include "runtime/platform/QuoteForDisplay.h"

namespace {

const SwitchDeclaration gResolutionSwitch("res", SwitchForm::Value);
// Our bound on a side: far above any real screen, and small enough that w * h fits an int32.
constexpr int32_t kMaxSide = 16384;

ViewportSize gSize;
bool gRead = false;
float gMargins[4] = {0, 0, 0, 0};

}  // namespace

bool ParseViewportSize(std::u16string_view text, ViewportSize& size) {
  const std::string narrow = Utf16ToUtf8(text);
  const size_t x = narrow.find_first_of("xX");
  if (x == std::string::npos) return false;
  ViewportSize parsed;
  const char* begin = narrow.data();
  // from_chars stops at the first character it cannot use, so each end pointer must land exactly
  // on the separator or the end of the text. 1280x720p fails on the trailing p and x720 on its
  // empty width; size is written only once everything has passed.
  const auto w = std::from_chars(begin, begin + x, parsed.width);
  const auto h = std::from_chars(begin + x + 1, begin + narrow.size(), parsed.height);
  if (w.ec != std::errc() || w.ptr != begin + x || h.ec != std::errc() || h.ptr != begin + narrow.size()) return false;
  if (parsed.width <= 0 || parsed.height <= 0 || parsed.width > kMaxSide || parsed.height > kMaxSide) return false;
  size = parsed;
  return true;
}

ViewportSize GetViewportSize() {
  if (!gRead) {
    // Set before the parse, so a bad value is reported once and not on every later call.
    gRead = true;
    std::u16string value;
    if (GetSwitchValue(GetRuntimeCommandLine(), u"res", value) && !ParseViewportSize(value, gSize))
      GW_LOG(LogViewport, Error, "-res=%s is not WIDTHxHEIGHT; the screen stays %dx%d", QuoteForDisplay(value).c_str(),
             gSize.width, gSize.height);
  }
  return gSize;
}

bool SetViewportSize(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
  GetViewportSize();  // a -res not read yet must not override this size later
  const bool changed = gSize.width != width || gSize.height != height;
  gSize = {width, height};
  // Setting the current size again succeeds without a broadcast, while SetDisplayMargins
  // broadcasts on every accepted call.
  if (changed) DisplayChangeEventList().Broadcast();
  return true;
}

DisplayMetrics QueryDisplayMetrics() {
  const ViewportSize size = GetViewportSize();
  DisplayMetrics metrics;
  metrics.width = size.width;
  metrics.height = size.height;
  for (int i = 0; i < 4; ++i) metrics.margins[i] = gMargins[i];
  return metrics;
}

bool SetDisplayMargins(float left, float top, float right, float bottom) {
  const float margins[4] = {left, top, right, bottom};
  for (float margin : margins)
    if (!(margin >= 0)) return false;  // also refuses NaN
  for (int i = 0; i < 4; ++i) gMargins[i] = margins[i];
  DisplayChangeEventList().Broadcast();
  return true;
}

EventList<>& DisplayChangeEventList() {
  static EventList<> list;
  return list;
}
