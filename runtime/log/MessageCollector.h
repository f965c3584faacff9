#pragma once
// Start-up warnings and errors, collected from any thread under one lock. The LogHub feeds it
// every Warning (warnings) and every Error or Fatal line (errors) once it exists.
#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/platform/CriticalSection.h"

#include <string_view>

class MessageCollector {
 public:
  void AddError(std::u16string_view text);
  void AddWarning(std::u16string_view text);

  // The arrays may be read only while Lock() is held.
  CriticalSection& Lock() { return lock_; }
  const DynamicArray<WideText>& ErrorsLocked() const { return errors_; }
  const DynamicArray<WideText>& WarningsLocked() const { return warnings_; }

  void Clear();

 private:
  CriticalSection lock_;
  DynamicArray<WideText> errors_;
  DynamicArray<WideText> warnings_;
};

// The process's collector: null until CreateMessageCollector; created once and kept for the
// process (a second create returns the same one).
MessageCollector* GetMessageCollector();
MessageCollector* CreateMessageCollector();
