#pragma once
// RuntimeSettings: the display and quality settings the settings menus drive: the screen size
// (set provisionally, made current by ApplyPending), three quality levels, the display's list of
// supported sizes and the list of cultures offered for the language row. Each setter stores what
// it is given and each getter answers it back. Game thread only.
#include <cstdint>
#include <vector>

#include "core/WideText.h"

struct ScreenSize {
  int32_t Width = 0;
  int32_t Height = 0;
  bool operator==(const ScreenSize&) const = default;
};

struct CultureName {
  WideText Code;
  WideText DisplayName;
};

namespace RuntimeSettings {
// The provisional size; GetResolution answers it once ApplyPending made it current.
void SetResolution(ScreenSize size);
ScreenSize GetResolution();
ScreenSize GetPendingResolution();
// Makes the pending values current. The flag asks for a check of the values first (this runtime
// stores what it is given, so there is nothing to check).
void ApplyPending(bool check);
// How often ApplyPending ran (the settings tests read it).
int32_t GetApplyCount();

// The quality levels (0..3; other values are clamped).
void SetLevelA(int32_t level);
int32_t GetLevelA();
void SetLevelB(int32_t level);
int32_t GetLevelB();
void SetLevelC(int32_t level);
int32_t GetLevelC();

// The sizes the display offers, in its order; the window's size is always among them.
std::vector<ScreenSize> ListSupportedResolutions();
void SetSupportedResolutions(std::vector<ScreenSize> sizes);
// The cultures the runtime offers (code and display name), in order.
std::vector<CultureName> ListCultures();
void SetCultures(std::vector<CultureName> cultures);

// Back to the start values (the tests run it between cases).
void Reset();
}  // namespace RuntimeSettings
