/*
 * Reads from a borrowed byte span, keeping a position and a readable end that every non-empty read
 * is checked against.
 */
#include "runtime/save/ByteArrayReaderArchive.h"

#include <algorithm>
#include <cstring>

void ByteArrayReaderArchive::Serialize(void* data, std::int64_t byteCount) {
  if (byteCount < 0) {
    SetError();
    return;
  }
  if (byteCount == 0) return;
  // Written so that no sum can overflow: offset_ <= limit_ holds while there is no error.
  if (!HasError() && offset_ <= limit_ && byteCount <= limit_ - offset_) {
    std::memcpy(data, bytes_.data() + offset_, static_cast<std::size_t>(byteCount));
    offset_ += byteCount;
    return;
  }
  // Reached by an earlier error or a read that is too long; the position stays where it was.
  SetError();
  std::memset(data, 0, static_cast<std::size_t>(byteCount));
}

bool ByteArrayReaderArchive::Seek(std::int64_t position) {
  if (HasError()) return false;
  if (position < 0 || position > limit_) {
    SetError();
    return false;
  }
  offset_ = position;
  return true;
}

void ByteArrayReaderArchive::SetLimit(std::int64_t limit) {
  if (limit < 0) {
    SetError();
    return;
  }
  // The position is not moved: with 100 bytes, position 60 and limit 40, the next non-empty read
  // fails.
  limit_ = std::min(limit, static_cast<std::int64_t>(bytes_.size()));
}
