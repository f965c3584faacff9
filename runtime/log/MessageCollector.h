#pragma once
// Start-up warnings and errors, collected from any thread under one lock. The LogHub feeds it
// every Warning (warnings) and every Error or Fatal line (errors) once it exists.
#include "runtime/platform/CriticalSection.h"

#include <string>
#include <string_view>
#include <vector>

class MessageCollector {
 public:
  void AddError(std::u16string_view text);
  void AddWarning(std::u16string_view text);

  // The arrays may be read only while Lock() is held.
  CriticalSection& Lock() { return lock_; }
  const std::vector<std::u16string>& ErrorsLocked() const { return errors_; }
  const std::vector<std::u16string>& WarningsLocked() const { return warnings_; }

  void Clear();

 private:
  CriticalSection lock_;
  std::vector<std::u16string> errors_;
  std::vector<std::u16string> warnings_;
};

// The process's collector: null until CreateMessageCollector; created once and kept for the
// process (a second create returns the same one).
MessageCollector* GetMessageCollector();
MessageCollector* CreateMessageCollector();
