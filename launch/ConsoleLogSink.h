#pragma once
// The console log sink: prints each log line of low enough verbosity on standard output and
// flushes after every line. Display (4) and more severe lines are printed; Log (5) lines too with
// -console-all; Verbose (6) never. At most one sink exists (InstalledConsoleLogSink).
#include "runtime/log/LogSink.h"

#include <cstdio>

class ConsoleLogSink : public LogSink {
 public:
  // Our choice: log time mode 1 prints plain seconds since the start.
  static constexpr double kTimeScale = 1.0;

  explicit ConsoleLogSink(bool showAll, std::FILE* out = stdout) : showAll_(showAll), out_(out) {}
  void Write(std::u16string_view text, LogVerbosity verbosity, std::string_view category) override;

  bool ShowsAll() const { return showAll_; }

 private:
  bool showAll_;
  std::FILE* out_;
};

// Makes the sink (show-all from -console-all on the runtime command line), deletes the previous
// one after taking it off the log hub, and adds the new one to the hub.
void InstallConsoleLogSink();
// Takes the installed sink off the hub and deletes it (process clean-up, tests).
void RemoveConsoleLogSink();
