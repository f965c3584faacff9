/*
 * Reads from a fixed buffer; once the window is open, its cursor replaces position_ as the
 * position.
 */
#include "runtime/reflect/ByteBufferReader.h"

void ByteBufferReader::UseMemoryWindow() {
  windowCursor = data_ + position_;
  windowEnd = data_ + size_;
}

bool ByteBufferReader::Read(void* dst, int64_t n) {
  const int64_t at = Tell();
  // Subtracting avoids the overflow that at + n could cause.
  if (HasError() || n < 0 || n > size_ - at) {
    SetError();  // sticky: this and every later read copies nothing
    return false;
  }
  if (n > 0) std::memcpy(dst, data_ + at, static_cast<size_t>(n));
  if (windowCursor) windowCursor += n; else position_ += n;
  return true;
}
