#pragma once
// StructOperationsRecord: how the runtime constructs, copies and destroys the values of one
// reflected struct {operations table, size, alignment}. Structs without a record are handled
// as plain bytes: zero-filled on construction, byte-copied, and nothing on destruction.
#include <cstdint>
#include <cstring>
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

// How a struct's Construct builds a value. Default runs the default constructor; ZeroFirst
// zeroes every byte first (for structs whose constructors leave members to that zeroing);
// Zero builds the all-zero value (the struct's default must be all zero: the constructor still
// runs so members that own storage start valid); None leaves the value to the runtime's zero
// fill and registers no construct of its own. A struct chooses its form with
//   static constexpr StructConstructForm kConstructForm = StructConstructForm::ZeroFirst;
// Copies are the struct's copy assignment: member by member, exact storage for texts and
// arrays, a self-copy does nothing, and a virtual-table pointer is never copied.
enum class StructConstructForm : uint8_t { Default, ZeroFirst, Zero, None };

template <class T>
constexpr StructConstructForm ConstructFormOf() {
  if constexpr (requires { T::kConstructForm; }) {
    return T::kConstructForm;
  } else {
    return StructConstructForm::Default;
  }
}

// The record of the C++ type T: its default constructor (in T's construct form), its copy
// assignment and its destructor.
template <class T>
const StructOperationsRecord* StructOperationsFor() {
  constexpr StructConstructForm form = ConstructFormOf<T>();
  static const StructOperationsTable table = {
      form == StructConstructForm::None
          ? nullptr
          : +[](void* memory) {
              if (!memory) return;
              if constexpr (form == StructConstructForm::ZeroFirst || form == StructConstructForm::Zero) {
                std::memset(memory, 0, sizeof(T));
              }
              ::new (memory) T();
            },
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
