/*
 * Saves by growing the vector, so Tell counts bytes that were there before the writer too, and an
 * attempt to read sets the error.
 */
#pragma once
// A saving ByteArchive that appends to a caller-owned byte vector.
#include <vector>

#include "runtime/reflect/ByteArchive.h"

class ByteBufferWriter : public ByteArchive {
 public:
  explicit ByteBufferWriter(std::vector<uint8_t>& bytes) : ByteArchive(false), bytes_(bytes) {}
  bool Read(void*, int64_t) override { SetError(); return false; }
  bool Write(const void* src, int64_t n) override;
  int64_t Remaining() const override { return 0; }
  int64_t Tell() const override { return static_cast<int64_t>(bytes_.size()); }

 private:
  // Held by reference: the vector must outlive the writer.
  std::vector<uint8_t>& bytes_;
};
