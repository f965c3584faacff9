/*
 * Keeps the frame counter, delta, fixed step and process seconds as process-wide atomics, and
 * turns the timing switches into settings. One update per frame stores a delta and adds the same
 * amount to the process seconds, taking either the fixed step or the counts passed since the last
 * reading. The switch functions parse the text first and write a setting only when its value is
 * accepted, so a bad switch leaves that setting as it was.
 */
#include "runtime/engine/FrameTiming.h"

#include "runtime/log/Log.h"
#include "runtime/platform/CommandLine.h"
#include "runtime/platform/PerformanceCounter.h"
#include "runtime/platform/QuoteForDisplay.h"
#include "core/TextEncoding.h"

#include <atomic>
#include <charconv>
#include <cmath>

bool FrameCountLimitMode = false;

namespace {
std::atomic<uint64_t> gFrameCounter{0};
std::atomic<double> gDeltaSeconds{0};
std::atomic<double> gFixedDelta{0};
std::atomic<double> gProcessSeconds{0};

// The separate load and store are not one atomic addition, so this relies on a single writing
// thread; readers elsewhere see the old or the new sum.
void AdvanceProcessSeconds(double seconds) {
  gProcessSeconds.store(gProcessSeconds.load(std::memory_order_relaxed) + seconds, std::memory_order_relaxed);
}
// Not atomic, unlike the values above: the reset and the update must run on the same thread.
uint64_t gLastCounts = 0;
bool gClockStarted = false;
}  // namespace

uint64_t GetFrameCounter() { return gFrameCounter.load(std::memory_order_relaxed); }
void IncrementFrameCounter() { gFrameCounter.fetch_add(1, std::memory_order_relaxed); }
void SetFrameCounter(uint64_t value) { gFrameCounter.store(value, std::memory_order_relaxed); }

double GetProcessSeconds() { return gProcessSeconds.load(std::memory_order_relaxed); }
void SetProcessSeconds(double seconds) { gProcessSeconds.store(seconds, std::memory_order_relaxed); }

double GetDeltaSeconds() { return gDeltaSeconds.load(std::memory_order_relaxed); }
void SetDeltaSeconds(double seconds) { gDeltaSeconds.store(seconds, std::memory_order_relaxed); }

void SetFixedDeltaSeconds(double seconds) {
  // A negative step or NaN fails the comparison and is stored as 0, which means measured. Setting
  // 0 later does not switch the counter back from virtual.
  gFixedDelta.store(seconds > 0 ? seconds : 0, std::memory_order_relaxed);
  if (seconds > 0) UseVirtualPerformanceCounter();
}
double GetFixedDeltaSeconds() { return gFixedDelta.load(std::memory_order_relaxed); }

void ResetDeltaClock() {
  gLastCounts = QueryPerformanceCounter();
  gClockStarted = true;
}

void UpdateDeltaSeconds() {
  const double fixed = GetFixedDeltaSeconds();
  if (fixed > 0) {
    // Rounded to the nearest count, since the division can land just below a whole number: at
    // 0.0000001 seconds per count, a step of 0.016 moves the counter by 160000. The delta stored
    // next is the exact step, not the rounded one.
    AdvanceVirtualPerformanceCounter(static_cast<uint64_t>(std::llround(fixed / GetSecondsPerCount())));
    SetDeltaSeconds(fixed);
    AdvanceProcessSeconds(fixed);
    // Keeps the base current, so a later measured frame does not count the fixed steps again.
    gLastCounts = QueryPerformanceCounter();
    return;
  }
  const uint64_t now = QueryPerformanceCounter();
  // Without an earlier reset the first measured delta is 0 instead of the counter's whole value.
  if (!gClockStarted) {
    gLastCounts = now;
    gClockStarted = true;
  }
  // Subtracting as integers before converting keeps a small delta exact even when the counter is
  // large.
  SetDeltaSeconds(static_cast<double>(now - gLastCounts) * GetSecondsPerCount());
  AdvanceProcessSeconds(GetDeltaSeconds());
  gLastCounts = now;
}

bool ParseUnsignedSwitchValue(std::u16string_view text, uint64_t& value) {
  const std::string narrow = Utf16ToUtf8(text);
  if (narrow.empty() || narrow[0] < '0' || narrow[0] > '9') return false;
  const auto result = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
  // The whole text must be used up. For "12x" this answers false although value already holds 12,
  // so callers may read value only after true.
  return result.ec == std::errc() && result.ptr == narrow.data() + narrow.size();
}

bool ParsePositiveSecondsValue(std::u16string_view text, double& value) {
  const std::string narrow = Utf16ToUtf8(text);
  double parsed = 0;
  const auto result = std::from_chars(narrow.data(), narrow.data() + narrow.size(), parsed);
  if (narrow.empty() || result.ec != std::errc() || result.ptr != narrow.data() + narrow.size()) return false;
  // The parser accepts "inf" and "nan" as numbers, so they are turned away here, together with 0
  // and negatives.
  if (!std::isfinite(parsed) || parsed <= 0) return false;
  value = parsed;
  return true;
}

bool ApplyFixedDeltaSwitch(std::u16string_view commandLine) {
  std::u16string text;
  // An absent switch counts as success.
  if (!GetSwitchValue(commandLine, u"fixed-dt", text)) return true;
  double seconds = 0;
  if (!ParsePositiveSecondsValue(text, seconds)) {
    GW_LOG(LogTiming, Error, "-fixed-dt=%s is not a positive number of seconds; the delta stays measured",
           QuoteForDisplay(text).c_str());
    return false;
  }
  SetFixedDeltaSeconds(seconds);
  return true;
}

namespace {

// Reads -frames=N (N above 0: a limit of 0 would mean none) and -seconds=S into loop; each bad
// value is one error line that ends with consequence.
bool ReadTimingLimits(FrameLoopTiming& loop, std::u16string_view commandLine, bool& framesGiven,
                      const char* consequence) {
  // The two switches are judged apart: "-frames=0 -seconds=5" logs one error, still sets the 5
  // second limit and answers false.
  bool ok = true;
  std::u16string text;
  if (GetSwitchValue(commandLine, u"frames", text)) {
    uint64_t frames = 0;
    if (ParseUnsignedSwitchValue(text, frames) && frames > 0) {
      framesGiven = true;
      loop.frameCountLimit = frames;
    } else {
      GW_LOG(LogTiming, Error, "-frames=%s is not a whole number of frames above 0; %s", QuoteForDisplay(text).c_str(),
             consequence);
      ok = false;
    }
  }
  if (GetSwitchValue(commandLine, u"seconds", text)) {
    double seconds = 0;
    if (ParsePositiveSecondsValue(text, seconds)) {
      loop.runTimeLimit = seconds;
    } else {
      GW_LOG(LogTiming, Error, "-seconds=%s is not a positive number of seconds; %s", QuoteForDisplay(text).c_str(),
             consequence);
      ok = false;
    }
  }
  return ok;
}

}  // namespace

bool CheckTimingLimitSwitches(std::u16string_view commandLine) {
  FrameLoopTiming unused;
  bool framesGiven = false;
  return ReadTimingLimits(unused, commandLine, framesGiven, "the run stops");
}

bool ApplyTimingLimitSwitches(FrameLoopTiming& loop, std::u16string_view commandLine) {
  bool framesGiven = false;
  const bool ok = ReadTimingLimits(loop, commandLine, framesGiven, "ignored");
  // Turned on only for an accepted count and not cleared otherwise, so a true from an earlier call
  // stays.
  if (framesGiven) FrameCountLimitMode = true;
  return ok;
}
