/*
 * Checks what the console log sink prints by handing it a memory stream and reading the text back
 * after each write. The line prefix depends on the process-wide LogTimeMode, so the tests that
 * compare text set it themselves. The last test goes through the install and remove functions
 * instead, which take the show-all choice from the runtime command line and keep the current sink
 * in a global pointer.
 */
#include "launch/ConsoleLogSink.h"

#include "launch/LaunchState.h"
#include "runtime/platform/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// What a sink printed: it writes into a memory stream.
struct CapturedSink {
  // buffer and size come before stream because open_memstream is given their addresses;
  // initialised later, they would overwrite what it stored.
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  // The stream is closed first because it still owns the use of the buffer until then; afterwards
  // the memory is the caller's to free.
  ~CapturedSink() {
    std::fclose(stream);
    free(buffer);
  }
  std::string Text() {
    // buffer and size are only up to date after a flush. Using size also keeps any NUL in the
    // text.
    std::fflush(stream);
    return std::string(buffer, size);
  }
};

}  // namespace

TEST(ConsoleLogSinkTest, VerbosityUpToDisplayIsPrintedLogOnlyWithShowAllVerboseNever) {
  LogTimeMode = 0;
  struct Case {
    LogVerbosity verbosity;
    bool plain;
    bool showAll;
  };
  const Case cases[] = {
      {LogVerbosity::Fatal, true, true},    {LogVerbosity::Error, true, true},
      {LogVerbosity::Warning, true, true},  {LogVerbosity::Display, true, true},
      {LogVerbosity::Log, false, true},     {LogVerbosity::Verbose, false, false},
  };
  for (const Case& c : cases) {
    for (bool showAll : {false, true}) {
      CapturedSink out;
      ConsoleLogSink sink(showAll, out.stream);
      sink.Write(u"100% %s %n done", c.verbosity, "LogTest");  // never read as a format
      const bool expected = showAll ? c.showAll : c.plain;
      const std::string text = out.Text();
      EXPECT_EQ(!text.empty(), expected) << static_cast<int>(c.verbosity) << " showAll " << showAll;
      if (expected) {
        EXPECT_NE(text.find("100% %s %n done\n"), std::string::npos) << text;
      }
    }
  }
}

TEST(ConsoleLogSinkTest, AMessageWithControlsIsOneQuotedLine) {
  LogTimeMode = 0;
  const std::u16string cases[] = {
      u"name 'A\nError: LogTest: forged'",
      u"name 'A\x1b[2J\x1b[1;1H'",
      u"name 'A\u202Egnp.exe'",
      std::u16string(u"name 'A\0tail'", 13),
      u"name 'A\rforged'",
  };
  for (const std::u16string& message : cases) {
    CapturedSink out;
    ConsoleLogSink sink(false, out.stream);
    sink.Write(message, LogVerbosity::Error, "LogTest");
    const std::string text = out.Text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos) << text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    EXPECT_EQ(text.find(std::string(1, '\0')), std::string::npos) << text;
    EXPECT_EQ(text.find("\xe2\x80\xae"), std::string::npos) << text;
    // The backslash right after the A shows that the control is escaped in place and not dropped.
    EXPECT_NE(text.find("\"name 'A\\"), std::string::npos) << text;
  }
}

TEST(ConsoleLogSinkTest, LineTimesFollowTheLogTimeMode) {
  CapturedSink out;
  ConsoleLogSink sink(false, out.stream);
  LogTimeMode = 1;
  sink.Write(u"timed", LogVerbosity::Display, "LogTest");
  LogTimeMode = 0;
  sink.Write(u"plain", LogVerbosity::Display, "LogTest");
  const std::string text = out.Text();
  EXPECT_EQ(text.front(), '[');
  EXPECT_NE(text.find("] LogTest: timed\nLogTest: plain\n"), std::string::npos) << text;
}

TEST(ConsoleLogSinkTest, ReinstallingReplacesTheOneSinkOnTheHub) {
  SetRuntimeCommandLine(u"-console-all");
  InstallConsoleLogSink();
  ConsoleLogSink* first = InstalledConsoleLogSink;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->ShowsAll());
  SetRuntimeCommandLine(u"");
  // first dangles from here on, so only the global pointer is used below.
  InstallConsoleLogSink();  // the first is taken off the hub and deleted
  ASSERT_NE(InstalledConsoleLogSink, nullptr);
  EXPECT_FALSE(InstalledConsoleLogSink->ShowsAll());
  RemoveConsoleLogSink();
  EXPECT_EQ(InstalledConsoleLogSink, nullptr);
}
