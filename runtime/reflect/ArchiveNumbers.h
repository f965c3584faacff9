#pragma once
// Number access of the reflection layer on the runtime's archives.
#include <cstdint>

#include "runtime/save/Archive.h"

// Writes or reads a number of n bytes (1, 2, 4 or 8) through the archive's typed operation.
void SerializeNumberBytes(Archive& archive, void* value, int n);
// Reads a stored number of n bytes: from the archive's memory window when it holds n more
// bytes (copied as stored, never swapped), else through the typed read (swapped when the
// archive's swap flag is set). A read past the end leaves value zero with the error set.
void ReadStoredBytes(Archive& archive, void* value, int n);
// Moves a loading archive n bytes on (an unknown member skipped); false (error set) past the end.
bool SkipStoredBytes(Archive& archive, int64_t n);
