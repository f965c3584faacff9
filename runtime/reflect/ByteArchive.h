#pragma once
// The byte stream the reflection runtime serialises through. It is either loading or saving.
// Reading is bounds-checked: a read that would pass the end sets a sticky error, copies nothing
// and every later read does nothing; callers start their locals at a value before reading. A memory window {cursor, end} lets number reads skip the virtual call; reads
// through the window are never byte-swapped, reads through Read() are when bit 3 of the flag
// byte is set.
#include <cstdint>
#include <cstring>

class ByteArchive {
 public:
  // Bit 3 of the flag byte asks for byte-order swapping of 2-, 4- and 8-byte reads.
  static constexpr uint8_t kSwapBytesFlag = 0x08;

  explicit ByteArchive(bool loading) : loading_(loading) {}
  virtual ~ByteArchive() = default;
  ByteArchive(const ByteArchive&) = delete;
  ByteArchive& operator=(const ByteArchive&) = delete;

  bool IsLoading() const { return loading_; }
  bool IsSaving() const { return !loading_; }
  bool HasError() const { return error_; }
  void SetError() { error_ = true; }

  // Copies n bytes into dst; false (and the error set) when fewer remain.
  virtual bool Read(void* dst, int64_t n) = 0;
  // Appends n bytes; false when the archive cannot take them.
  virtual bool Write(const void* src, int64_t n) = 0;
  // Bytes left to read (loading), so counts read from the stream can be checked before use.
  virtual int64_t Remaining() const = 0;
  virtual int64_t Tell() const = 0;

  // Moves the read position forward by n bytes (a skipped member); false past the end.
  bool Skip(int64_t n);

  // Reads or writes n bytes: the memory window first, else the virtual path (with swapping).
  bool SerializeNumber(void* value, int n);

  uint8_t flags = 0;
  // The memory window for fast reads: [windowCursor, windowEnd). Empty means no window.
  const uint8_t* windowCursor = nullptr;
  const uint8_t* windowEnd = nullptr;

  static void SwapBytes(void* value, int n);

 private:
  bool loading_;
  bool error_ = false;
};
