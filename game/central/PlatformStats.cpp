#include "game/central/PlatformStats.h"

void PlatformStats::QueueValue(WorldHub*, const WideText&, float) {}
