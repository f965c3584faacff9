#pragma once
// ScopedInputMappings: the process's input mappings as they stand when it is made come back
// when it goes, whatever the test loaded, added or cleared meanwhile (a store whose file was not
// read yet reads it again on first use). Make it before the test's first change of the mappings.
#include "runtime/input/InputMappingStore.h"

class ScopedInputMappings {
 public:
  ScopedInputMappings() : saved_(GetInputMappings()) {}
  ~ScopedInputMappings() { GetInputMappings().RestoreFrom(saved_); }
  ScopedInputMappings(const ScopedInputMappings&) = delete;
  ScopedInputMappings& operator=(const ScopedInputMappings&) = delete;

 private:
  InputMappingStore saved_;
};
