#pragma once
// The system's id of the calling thread (never 0).
#include <cstdint>

uint32_t GetCurrentThreadId();
