#pragma once
// ByteArrayReaderArchive: a loading Archive over stored bytes, which are untrusted. Every read is
// bounds-checked against min(limit, byte count): a read that would pass it sets the sticky error
// bit, copies nothing, yields zeros, and from then on every read yields zeros. The archive never
// reads outside the bytes and never allocates. The bytes must outlive the archive.
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/save/Archive.h"

class ByteArrayReaderArchive final : public Archive {
 public:
  explicit ByteArrayReaderArchive(std::span<const std::uint8_t> bytes) : Archive(true), bytes_(bytes) {
    limit_ = static_cast<std::int64_t>(bytes_.size());
  }
  explicit ByteArrayReaderArchive(const std::vector<std::uint8_t>& bytes)
      : ByteArrayReaderArchive(std::span<const std::uint8_t>(bytes)) {}

  void Serialize(void* data, std::int64_t byteCount) override;
  using Archive::Serialize;
  std::int64_t Tell() const override { return offset_; }
  // The readable end: min(limit, byte count).
  std::int64_t TotalSize() const override { return limit_; }
  bool Seek(std::int64_t position) override;

  // Lowers (or restores) the readable end to min(limit, byte count); a negative limit sets the
  // error bit. Reads already past the new end fail from then on.
  void SetLimit(std::int64_t limit);

 private:
  std::span<const std::uint8_t> bytes_;
  std::int64_t limit_ = 0;
  std::int64_t offset_ = 0;
};
