#pragma once
// Asynchronous asset loads: a request names object paths and a completion callable; the paths
// are loaded at the start of a later frame (from the core ticker), then the callable runs once.
// A cancelled request loads nothing more and never calls back. Game thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/WideText.h"

using AsyncLoadHandle = uint64_t;  // 0 is no request

// Starts a request under a name (kept for the log); answers its handle (0 for no paths).
AsyncLoadHandle RequestAsyncLoad(const WideText& name, std::vector<WideText> paths, std::function<void()> done);
// Cancels a running request; false when it already finished or never ran.
bool CancelAsyncLoad(AsyncLoadHandle handle);
bool IsAsyncLoadRunning(AsyncLoadHandle handle);
// Runs every request started before this call: loads its paths, then calls it back. Answers how
// many completed. The core ticker runs it each frame; tests call it directly.
int32_t RunAsyncLoads();
