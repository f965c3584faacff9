/*
 * Holds all display and quality settings in one state object that setters and getters share. A new
 * size waits as pending until it is applied, while levels and lists take effect at once. After a
 * set to 1920 by 1080 the current size still reads 1280 by 720 until the apply.
 */
#include "runtime/engine/RuntimeSettings.h"

#include <algorithm>

namespace {
// The start values (our choice): the window's default size, every level at its highest, and the
// one culture the shipped texts are written in.
constexpr ScreenSize kStartSize{1280, 720};
// Must stay within the range ClampLevel allows, as start values do not pass through it.
constexpr int32_t kStartLevel = 3;

struct SettingsState {
  ScreenSize current = kStartSize;
  ScreenSize pending = kStartSize;
  int32_t applyCount = 0;
  int32_t levelA = kStartLevel, levelB = kStartLevel, levelC = kStartLevel;
  std::vector<ScreenSize> supported{kStartSize};
  std::vector<CultureName> cultures{{WideText(u"en-GB"), WideText(u"English")}};
};
SettingsState& State() {
  static auto* state = new SettingsState;
  return *state;
}
// Out-of-range levels move to the nearest end: 5 becomes 3 and -1 becomes 0.
int32_t ClampLevel(int32_t level) { return std::clamp(level, 0, 3); }
}  // namespace

namespace RuntimeSettings {
void SetResolution(ScreenSize size) { State().pending = size; }
ScreenSize GetResolution() { return State().current; }
ScreenSize GetPendingResolution() { return State().pending; }
void ApplyPending(bool) {
  State().current = State().pending;
  // Counts every call, even when the pending size equals the current one.
  ++State().applyCount;
}
int32_t GetApplyCount() { return State().applyCount; }

void SetLevelA(int32_t level) { State().levelA = ClampLevel(level); }
int32_t GetLevelA() { return State().levelA; }
void SetLevelB(int32_t level) { State().levelB = ClampLevel(level); }
int32_t GetLevelB() { return State().levelB; }
void SetLevelC(int32_t level) { State().levelC = ClampLevel(level); }
int32_t GetLevelC() { return State().levelC; }

std::vector<ScreenSize> ListSupportedResolutions() { return State().supported; }
// Replaces the list alone; the current and pending sizes are not matched against it.
void SetSupportedResolutions(std::vector<ScreenSize> sizes) { State().supported = std::move(sizes); }
std::vector<CultureName> ListCultures() { return State().cultures; }
void SetCultures(std::vector<CultureName> cultures) { State().cultures = std::move(cultures); }

// A fresh state also clears the apply count and restores both lists.
void Reset() { State() = SettingsState{}; }
}  // namespace RuntimeSettings
