#pragma once
// StartupProgressScope: the progress of one stretch of the start-up. Headless there is no
// progress display: a scope only keeps its record (total and completed work, title, the text of
// the latest step, its flag and context) and, while its flag is set, logs what it shows and each
// step at Verbose. Its texts are held through thread-safe holders, since a progress display would
// read them from another thread. Ending a scope releases its texts; a scope that goes out of
// reach ends itself, so every path out of a start-up stretch ends its scope. Game thread only.
#include <cstdint>

#include "core/SharedHolder.h"
#include "core/StdFunction.h"
#include "runtime/reflect/DisplayText.h"

class MessageCollector;

using ProgressScopeText = SharedHolder<DisplayText, SharedHolderKind::ThreadSafe>;

struct ProgressScopeRecord {
  float TotalWork = 0;
  float CompletedWork = 0;
  ProgressScopeText Title;
  ProgressScopeText StepText;
  // Whether the scope reports its progress (logs it); cleared once its texts are released.
  bool ReportsProgress = false;
  MessageCollector* Context = nullptr;
  bool Shown = false;
};

// Clears the record's flag and releases its text holders; the last release of a text destroys it.
void ReleaseProgressScopeTexts(ProgressScopeRecord& record);

enum class ProgressScopeEvent : uint8_t { Opened, Shown, Stepped, Ended };
// Told of every scope event with the record as it stands (Ended: before its texts are released).
// Empty: nobody is told. For tests and tools that follow the start-up.
using ProgressScopeListener = std::function<void(ProgressScopeEvent, const ProgressScopeRecord&)>;
void SetProgressScopeListener(ProgressScopeListener listener);

class StartupProgressScope {
 public:
  StartupProgressScope(float totalWork, const DisplayText& title, bool reportsProgress, MessageCollector* context);
  ~StartupProgressScope() { End(); }
  StartupProgressScope(const StartupProgressScope&) = delete;
  StartupProgressScope& operator=(const StartupProgressScope&) = delete;

  void Show();
  // Adds amount to the completed work; text replaces the previous step's text.
  void Step(float amount, const DisplayText& text);
  // Ends the scope and releases its texts; later calls (and steps) do nothing.
  void End();

  const ProgressScopeRecord& GetRecord() const { return record_; }
  bool IsEnded() const { return ended_; }

 private:
  void Log(const char* what) const;

  ProgressScopeRecord record_;
  bool ended_ = false;
};
