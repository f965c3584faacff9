/*
 * Tracks the progress of one piece of start-up work and reports each change to a single
 * process-wide listener. Opening tells the listener at once; showing, stepping and ending update
 * the record, log it and then tell the listener. Once ended, a scope ignores further calls.
 */
#include "runtime/engine/StartupProgressScope.h"

#include <string>
#include <utility>

#include "runtime/log/Log.h"

namespace {

ProgressScopeListener& Listener() {
  static ProgressScopeListener listener;
  return listener;
}

void Tell(ProgressScopeEvent event, const ProgressScopeRecord& record) {
  // With no listener set, events are dropped.
  if (const ProgressScopeListener& listener = Listener()) listener(event, record);
}

std::string TextOf(const ProgressScopeText& text) { return text ? text->GetText().ToUtf8() : std::string(); }

}  // namespace

void ReleaseProgressScopeTexts(ProgressScopeRecord& record) {
  record.ReportsProgress = false;
  record.Title.Reset();
  record.StepText.Reset();
}

void SetProgressScopeListener(ProgressScopeListener listener) { Listener() = std::move(listener); }

StartupProgressScope::StartupProgressScope(float totalWork, const DisplayText& title, bool reportsProgress,
                                           MessageCollector* context) {
  record_.TotalWork = totalWork;
  // The record holds its own title object, so the caller's need not outlive the scope.
  record_.Title = MakeShared<DisplayText, SharedHolderKind::ThreadSafe>(title);
  record_.ReportsProgress = reportsProgress;
  record_.Context = context;
  Tell(ProgressScopeEvent::Opened, record_);
}

void StartupProgressScope::Show() {
  if (ended_) return;
  record_.Shown = true;
  Log("shown");
  Tell(ProgressScopeEvent::Shown, record_);
}

void StartupProgressScope::Step(float amount, const DisplayText& text) {
  if (ended_) return;
  // Not capped at the total: three steps of 0.5 in a total of 1 read 1.5.
  record_.CompletedWork += amount;
  record_.StepText = MakeShared<DisplayText, SharedHolderKind::ThreadSafe>(text);
  Log("step");
  Tell(ProgressScopeEvent::Stepped, record_);
}

void StartupProgressScope::End() {
  if (ended_) return;
  // Set before the listener is told, so a call it makes back into this scope does nothing.
  ended_ = true;
  Log("ended");
  Tell(ProgressScopeEvent::Ended, record_);
  // Comes last because the log line and the listener still need the texts and the reporting flag.
  ReleaseProgressScopeTexts(record_);
}

void StartupProgressScope::Log(const char* what) const {
  // Silences the log alone; the listener is still told.
  if (!record_.ReportsProgress) return;
  const std::string step = TextOf(record_.StepText);
  // A step to 1 of 4 with the text Maps under the title Load reads: Progress "Load" step: 1 of 4,
  // Maps. Without a step text the comma goes too.
  GW_LOG(LogProgress, Verbose, "Progress \"%s\" %s: %g of %g%s%s", TextOf(record_.Title).c_str(), what,
         static_cast<double>(record_.CompletedWork), static_cast<double>(record_.TotalWork),
         step.empty() ? "" : ", ", step.c_str());
}
