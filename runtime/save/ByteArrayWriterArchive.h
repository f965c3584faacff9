#pragma once
// ByteArrayWriterArchive: a saving Archive that writes into a caller-owned byte array. It writes at
// its offset (0 at the start), overwriting what is there and growing the array by what is
// missing, so Seek back and a second write patch earlier bytes (a size written before its payload).
// The array must outlive the archive; the archive allocates only by growing it.
#include <cstdint>
#include <vector>

#include "runtime/save/Archive.h"

// Largest byte array an archive may make or read: 2147483646 bytes. A write that would grow the
// array past it sets the error bit and writes nothing (a result, not a stop of the program).
inline constexpr std::int64_t kMaxArchiveByteArraySize = 2147483646;

class ByteArrayWriterArchive final : public Archive {
 public:
  explicit ByteArrayWriterArchive(std::vector<std::uint8_t>& bytes) : Archive(false), bytes_(bytes) {}

  void Serialize(void* data, std::int64_t byteCount) override;
  using Archive::Serialize;
  std::int64_t Tell() const override { return offset_; }
  std::int64_t TotalSize() const override { return static_cast<std::int64_t>(bytes_.size()); }
  bool Seek(std::int64_t position) override;

  const std::vector<std::uint8_t>& GetBytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t>& bytes_;
  std::int64_t offset_ = 0;
};
