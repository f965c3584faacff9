#pragma once
// How the reflection layer works on a DynamicArray<T> value without knowing T: generated for
// the array's C++ type (ArrayOperationsFor), kept apart from the array descriptor so that the
// light describer (ValueDescriber.h) can name it.
#include <cstdint>
#include <new>

#include "core/DynamicArray.h"

struct ArrayOperations {
  void (*construct)(void* array);  // an empty array
  int32_t (*num)(const void* array);
  void* (*data)(void* array);
  void (*setNum)(void* array, int32_t count);  // new elements value-initialised (their defaults)
  void (*destroy)(void* array);
  void (*assign)(void* array, const void* source);
};

template <class T>
const ArrayOperations* ArrayOperationsFor() {
  using Array = DynamicArray<T>;
  static const ArrayOperations operations = {
      [](void* a) { ::new (a) Array(); },
      [](const void* a) { return static_cast<const Array*>(a)->Num(); },
      [](void* a) -> void* { return static_cast<Array*>(a)->GetData(); },
      [](void* a, int32_t n) { static_cast<Array*>(a)->SetNum(n); },
      [](void* a) { static_cast<Array*>(a)->~Array(); },
      [](void* a, const void* s) { *static_cast<Array*>(a) = *static_cast<const Array*>(s); },
  };
  return &operations;
}
