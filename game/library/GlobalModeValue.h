#pragma once
// The process-wide mode number (0 at start): while it is not 0 the in-game displays that follow
// the player's own character (the overlay's player marker) stay hidden. Game thread only.
#include <cstdint>

int32_t GetGlobalModeValue();
void SetGlobalModeValue(int32_t value);
