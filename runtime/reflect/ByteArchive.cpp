/*
 * Supplies skipping and number transfer on top of the virtual Read, Write and Remaining.
 */
#include "runtime/reflect/ByteArchive.h"

#include <algorithm>
#include <vector>

void ByteArchive::SwapBytes(void* value, int n) {
  auto* bytes = static_cast<uint8_t*>(value);
  std::reverse(bytes, bytes + n);
}

bool ByteArchive::Skip(int64_t n) {
  // The whole length is tested first, so a refused skip moves nothing. A skip of 600 bytes then
  // reads 256, 256 and 88.
  if (n < 0 || n > Remaining()) {
    SetError();
    return false;
  }
  // Skipped bytes are read into a small scratch buffer so every archive kind can skip.
  uint8_t scratch[256];
  while (n > 0) {
    const int64_t step = std::min<int64_t>(n, sizeof(scratch));
    if (!Read(scratch, step)) return false;
    n -= step;
  }
  return true;
}

bool ByteArchive::SerializeNumber(void* value, int n) {
  if (IsSaving()) return Write(value, n);
  if (error_) {
    std::memset(value, 0, static_cast<size_t>(n));
    return false;
  }
  // A window with fewer than n bytes left falls through to Read, which decides whether the read
  // fails.
  if (windowCursor && windowEnd - windowCursor >= n) {
    std::memcpy(value, windowCursor, static_cast<size_t>(n));
    windowCursor += n;
    return true;
  }
  if (!Read(value, n)) return false;
  if ((flags & kSwapBytesFlag) && (n == 2 || n == 4 || n == 8)) SwapBytes(value, n);
  return true;
}
