#pragma once
// The game thread: recorded once by pre-initialisation (the thread that entered the process).
#include <cstdint>

void RecordGameThread();
bool IsGameThreadRecorded();
uint32_t GetGameThreadId();
// True on the recorded game thread; also true while none is recorded.
bool IsInGameThread();
