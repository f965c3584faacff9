/*
 * Copies bytes in at the offset and moves it on. Seek refuses positions beyond the current end.
 */
#include "runtime/save/ByteArrayWriterArchive.h"

#include <cstring>

void ByteArrayWriterArchive::Serialize(void* data, std::int64_t byteCount) {
  if (HasError()) return;
  // Subtracting keeps a huge byteCount from overflowing the sum.
  if (byteCount < 0 || byteCount > kMaxArchiveByteArraySize - offset_) {
    SetError();
    return;
  }
  if (byteCount == 0) return;
  const auto end = static_cast<std::size_t>(offset_ + byteCount);
  // Writing 8 bytes at offset 6 of 10 gives 14.
  if (end > bytes_.size()) bytes_.resize(end);
  std::memcpy(bytes_.data() + offset_, data, static_cast<std::size_t>(byteCount));
  offset_ += byteCount;
}

bool ByteArrayWriterArchive::Seek(std::int64_t position) {
  if (HasError()) return false;
  if (position < 0 || position > TotalSize()) {
    SetError();
    return false;
  }
  offset_ = position;
  return true;
}
