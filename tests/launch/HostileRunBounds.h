#pragma once
// Bounds shared by the black-box runs on hostile files.
#include <sys/types.h>

// A run that hangs is killed at this bound and fails, so a regression cannot stall the suite.
constexpr double kBoundSeconds = 5;
// What a refused huge file may cost the whole process (its own start-up included). Under
// AddressSanitizer or ThreadSanitizer the start-up alone grows with the program (their shadow
// memory, and the pages its registration touches at start-up: about 390 MB today), so the
// bound there is wider; either stays far below the huge file.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr long kPeakLimitKilobytes = 512 * 1024;
#else
constexpr long kPeakLimitKilobytes = 64 * 1024;
#endif
// A sparse file of 1.9 GB takes no disk space but claims far more than any bound.
constexpr off_t kHugeFileBytes = off_t{1900} * 1000 * 1000;
