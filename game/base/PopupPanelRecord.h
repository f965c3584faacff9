#pragma once
// PopupPanelRecord: the panel record a record popup hands the screen manager, kept as given (a
// 16-byte value, in two halves, and an 8-byte value).
#include <cstdint>

struct PopupPanelRecord {
  uint64_t FirstLow = 0;
  uint64_t FirstHigh = 0;
  uint64_t Second = 0;
};
