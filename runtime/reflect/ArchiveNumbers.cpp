/*
 * Moves numbers between memory and an archive, copying straight from the archive's memory window
 * where a read allows it and otherwise using the typed operations.
 */
#include "runtime/reflect/ArchiveNumbers.h"

#include <cstring>

void SerializeNumberBytes(Archive& archive, void* value, int n) {
  switch (n) {
    case 1: archive.Serialize(*static_cast<uint8_t*>(value)); break;
    case 2: archive.Serialize(*static_cast<uint16_t*>(value)); break;
    case 4: archive.Serialize(*static_cast<uint32_t*>(value)); break;
    case 8: archive.Serialize(*static_cast<uint64_t*>(value)); break;
    default: archive.Serialize(value, n); break;
  }
}

void ReadStoredBytes(Archive& archive, void* value, int n) {
  // After an error the window is bypassed, so the archive's own read decides the outcome.
  if (!archive.HasError() && archive.windowCursor && archive.windowEnd - archive.windowCursor >= n) {
    std::memcpy(value, archive.windowCursor, static_cast<size_t>(n));
    archive.windowCursor += n;
    return;
  }
  SerializeNumberBytes(archive, value, n);
}

bool SkipStoredBytes(Archive& archive, int64_t n) {
  // Checked before seeking, so a negative n cannot move the archive back and a large one cannot
  // pass its end.
  if (n < 0 || n > archive.RemainingBytes()) {
    archive.SetError();
    return false;
  }
  return archive.Seek(archive.Tell() + n);
}
