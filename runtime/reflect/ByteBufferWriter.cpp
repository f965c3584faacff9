/*
 * Appends bytes at the vector's end; a negative count answers false and adds nothing.
 */
#include "runtime/reflect/ByteBufferWriter.h"

bool ByteBufferWriter::Write(const void* src, int64_t n) {
  if (n < 0) return false;
  const auto* bytes = static_cast<const uint8_t*>(src);
  bytes_.insert(bytes_.end(), bytes, bytes + n);
  return true;
}
