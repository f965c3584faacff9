#pragma once
// A loading ByteArchive over bytes it does not own. UseMemoryWindow() exposes the unread bytes
// as the archive's memory window; Read() and the window share one position.
#include "runtime/reflect/ByteArchive.h"

class ByteBufferReader : public ByteArchive {
 public:
  ByteBufferReader(const uint8_t* data, int64_t size) : ByteArchive(true), data_(data), size_(size) {}
  void UseMemoryWindow();
  bool Read(void* dst, int64_t n) override;
  bool Write(const void*, int64_t) override { SetError(); return false; }
  int64_t Remaining() const override { return HasError() ? 0 : size_ - Tell(); }
  int64_t Tell() const override { return windowCursor ? windowCursor - data_ : position_; }

 private:
  const uint8_t* data_;
  int64_t size_;
  int64_t position_ = 0;
};
