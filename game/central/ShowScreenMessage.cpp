#include "game/central/ShowScreenMessage.h"

// The engine's on-screen message operation shows nothing in this program, so the hand-off ends here.
void ShowScreenMessage(uint32_t, const WideText&) {}
