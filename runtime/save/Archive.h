#pragma once
// Archive: the base of the runtime's byte archives. One archive either loads or saves; the same
// Serialize calls read into or write from the caller's values, so a type describes its stored
// form once. Concrete archives: ByteArrayWriterArchive (saving) and ByteArrayReaderArchive
// (loading).
//
// Stored form (our choice, fixed for every archive):
// - numbers are little-endian, of their own width (float/double as IEEE-754 bits);
// - a text is an int32 unit count that includes the terminator, then that many UTF-16LE units,
//   the last one 0; the empty text is the count 0 and no units (WideText's own count);
// - a float array is an int32 element count, then the floats.
//
// Error bit: sticky. Set by a read past the end (or past the reader's limit), a bad count or text,
// a write past the byte-array limit, or a bad seek; it is never cleared. While it is set, every
// read copies nothing from the stored bytes and yields zeros, and every write writes nothing. So a
// loader may read a whole record and test HasError() once at the end, and stored data, which is
// untrusted, can never make the archive touch memory outside its bytes.
//
// Flags: kArchiveFlagSwapBytes (bit 3) asks the typed number operations to reverse the bytes of
// each 2-, 4- and 8-byte number; it is never set by our own archives (the host is little-endian).
// Version fields: a loader sets them from the stored header, so a body is read as its writer
// wrote it.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/WideText.h"

// Bit 3 of the archive's flag byte: byte-swap each typed number.
inline constexpr std::uint8_t kArchiveFlagSwapBytes = 0x08;

// Largest text (in UTF-16 units, terminator included) an archive reads or writes. Our choice: 4 Mi
// units (8 MiB), far above any text the program stores, so a corrupt count is refused before any
// allocation even when the stored bytes would be large enough.
inline constexpr std::int32_t kMaxArchiveTextUnits = 4 * 1024 * 1024;

// The versions a body was written with (set by the slot reader from the stored header).
struct ArchiveVersion {
  std::int32_t packageVersion = 0;
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint16_t patch = 0;
  std::uint32_t build = 0;
};

// The number types the typed operations accept.
template <class T>
concept ArchiveNumber = std::is_same_v<T, std::int8_t> || std::is_same_v<T, std::uint8_t> ||
                        std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::uint16_t> ||
                        std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t> ||
                        std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t> ||
                        std::is_same_v<T, float> || std::is_same_v<T, double>;

class Archive {
 public:
  virtual ~Archive() = default;
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  bool IsLoading() const { return loading_; }
  bool IsSaving() const { return !loading_; }

  // --- The operations every archive implements (an outer archive forwards these) ---

  // Loading: copies byteCount stored bytes into data and advances; a read that would pass the end
  // sets the error bit, copies nothing, zero-fills data and does not advance.
  // Saving: writes byteCount bytes from data at the position and advances.
  // byteCount < 0 sets the error bit. With the error bit set: zero-fills data (loading) or does
  // nothing (saving).
  virtual void Serialize(void* data, std::int64_t byteCount) = 0;
  // Current byte position.
  virtual std::int64_t Tell() const = 0;
  // Loading: the readable size (the reader's limit). Saving: the bytes written so far.
  virtual std::int64_t TotalSize() const = 0;
  // Moves to position, which must lie in [0, TotalSize()]; otherwise sets the error bit and
  // returns false without moving.
  virtual bool Seek(std::int64_t position) = 0;
  // Hands buffered bytes on; nothing to do for byte-array archives.
  virtual void Flush() {}
  virtual bool HasError() const { return error_; }
  // Sets the sticky error bit (a loader calls it when the stored values make no sense).
  virtual void SetError() { error_ = true; }

  // Loading: bytes left before the end (0 once in error). Bound every stored count by it.
  std::int64_t RemainingBytes() const;

  std::uint8_t GetFlags() const { return flags_; }
  void SetFlags(std::uint8_t flags) { flags_ = flags; }
  const ArchiveVersion& GetVersion() const { return version_; }
  void SetVersion(const ArchiveVersion& version) { version_ = version; }

  // --- Typed operations, both directions ---

  template <ArchiveNumber T>
  void Serialize(T& value) {
    SerializeNumber(&value, sizeof(T));
  }
  // Text in the stored form above. Loading: a negative count, a count over kMaxArchiveTextUnits or
  // over the bytes left, or a non-zero last unit sets the error bit and leaves text empty.
  // Saving: a text longer than kMaxArchiveTextUnits - 1 units sets the error bit, writes nothing.
  void SerializeWideText(WideText& text);
  // A float array as an int32 count and the floats; a bad stored count sets the error bit and
  // leaves values empty.
  void SerializeFloatArray(std::vector<float>& values);
  // (bitCount + 7) / 8 bytes; on load, the bits of the last byte above bitCount are cleared.
  void SerializeBits(void* data, std::int64_t bitCount);
  // An int32 element count of a following array whose elements take at least minElementBytes each
  // (>= 1). Loading: a negative count or one whose elements cannot fit in the bytes left sets the
  // error bit, makes count 0 and returns false. Saving: writes count; a negative count sets the
  // error bit. Returns !HasError().
  bool SerializeCount(std::int32_t& count, std::int64_t minElementBytes);

  // --- One-direction conveniences (Write* on a saving archive, Read* on a loading one) ---

  template <ArchiveNumber T>
  void Write(T value) {
    assert(IsSaving());
    Serialize(value);
  }
  template <ArchiveNumber T>
  T Read() {
    assert(IsLoading());
    T value{};
    Serialize(value);
    return value;
  }
  void WriteBytes(const void* data, std::int64_t byteCount);
  void ReadBytes(void* data, std::int64_t byteCount) { Serialize(data, byteCount); }
  void WriteWideText(std::u16string_view text);
  WideText ReadWideText();

  // Reverses byteCount bytes in place.
  static void SwapBytes(void* data, std::size_t byteCount);

  // The memory window of fast number reads: stored bytes [windowCursor, windowEnd) that a loading
  // archive may expose for direct copies (the reflection layer's number reads use it first).
  // Reads through the window are never byte-swapped. Our byte-array archives expose none.
  const std::uint8_t* windowCursor = nullptr;
  const std::uint8_t* windowEnd = nullptr;

 protected:
  explicit Archive(bool loading) : loading_(loading) {}

 private:
  // Serializes one number of 1, 2, 4 or 8 bytes in little-endian order (honouring the swap flag).
  void SerializeNumber(void* value, std::size_t byteCount);

  bool loading_;
  bool error_ = false;
  std::uint8_t flags_ = 0;
  ArchiveVersion version_;
};
