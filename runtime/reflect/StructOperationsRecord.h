#pragma once
// StructOperationsRecord: how the runtime constructs, copies and destroys the values of one
// reflected struct {operations table, size, alignment}. Structs without a record are handled
// as plain bytes: zero-filled on construction, byte-copied, and nothing on destruction.
#include <cstdint>
#include <new>
#include <type_traits>

struct StructOperationsTable {
  void (*construct)(void* memory);
  bool (*copy)(void* destination, const void* source, int32_t count);
  void (*destroy)(void* memory);
};

struct StructOperationsRecord {
  const StructOperationsTable* operations = nullptr;
  uint32_t size = 0;
  uint32_t alignment = 0;

  // Builds a default value in memory; null memory does nothing.
  void Construct(void* memory) const;
  // Copies count values; true when the record copied them (a count of 0 copies nothing).
  bool Copy(void* destination, const void* source, int32_t count) const;
  // Destroys the value in memory (not null-tested: the caller owns a live value).
  void Destroy(void* memory) const;
};

// The record of the C++ type T: its default constructor, copy assignment and destructor.
template <class T>
const StructOperationsRecord* StructOperationsFor() {
  static const StructOperationsTable table = {
      [](void* memory) { if (memory) ::new (memory) T(); },
      [](void* destination, const void* source, int32_t count) {
        for (int32_t i = 0; i < count; ++i) static_cast<T*>(destination)[i] = static_cast<const T*>(source)[i];
        return true;
      },
      [](void* memory) { static_cast<T*>(memory)->~T(); },
  };
  static const StructOperationsRecord record{&table, sizeof(T), alignof(T)};
  return &record;
}

// The registry of records by struct name (case-insensitive); filled before main.
void RegisterStructOperations(const char* structName, const StructOperationsRecord* record);
const StructOperationsRecord* FindStructOperations(const char* structName);
