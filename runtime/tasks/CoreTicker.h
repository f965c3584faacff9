#pragma once
// Per-frame callbacks outside any world, run by the frame loop after the engine tick with the
// frame's delta seconds. A callback that answers false is removed. Game thread only.
#include <cstdint>

#include "core/StdFunction.h"

using CoreTickerHandle = uint64_t;

CoreTickerHandle AddCoreTicker(std::function<bool(float deltaSeconds)> callback);
void RemoveCoreTicker(CoreTickerHandle handle);
void TickCoreTickers(float deltaSeconds);
