/*
 * Locates a bool member by setting it in a shared zeroed buffer and scanning for the first
 * non-zero byte. The lock is held from the probe's first write through its clearing write, because
 * the next probe relies on finding only zeros.
 */
#include "runtime/reflect/FindBoolBitLocation.h"

#include <cstring>
#include <mutex>
#include <new>

namespace {

constexpr size_t kScratchAlignment = 16;

struct Scratch {
  std::mutex lock;
  uint8_t* buffer = nullptr;
  int32_t capacity = 0;
  ~Scratch() {
    if (buffer) ::operator delete(buffer, std::align_val_t(kScratchAlignment));
  }
};

Scratch& ProbeScratch() {
  static Scratch scratch;
  return scratch;
}

}  // namespace

void FindBoolBitLocation(BoolBitProbe& probe, int32_t size) {
  Scratch& scratch = ProbeScratch();
  std::lock_guard guard(scratch.lock);
  if (!scratch.buffer || scratch.capacity < size) {
    if (scratch.buffer) ::operator delete(scratch.buffer, std::align_val_t(kScratchAlignment));
    scratch.buffer = static_cast<uint8_t*>(::operator new(static_cast<size_t>(size), std::align_val_t(kScratchAlignment)));
    std::memset(scratch.buffer, 0, static_cast<size_t>(size));
    scratch.capacity = size;
  }
  probe.byteOffset = 0;
  probe.mask = 0;
  probe.Set(scratch.buffer, true);
  // A setter that turns on bit 2 of byte 5 leaves 4 there, so byteOffset becomes 5 and mask 4.
  for (int32_t i = 0; i < size; ++i) {
    if (scratch.buffer[i] != 0) {
      probe.byteOffset = i;
      probe.mask = scratch.buffer[i];
      break;
    }
  }
  // Clearing the member leaves the buffer zero for the next probe.
  probe.Set(scratch.buffer, false);
}
