#pragma once
// StatusLine: one labelled line of a level's status text, the player's value and its target.
#include <cstdint>

#include "core/WideText.h"

struct StatusLine {
  WideText Label;
  int32_t Current = 0;
  int32_t Target = -1;  // -1: no target
  uint8_t Style = 0;
};
