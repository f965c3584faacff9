/*
 * Takes log hubs through their life: lines are kept until EndBuffering or Shutdown hands them to
 * the attached sinks, then go to the sinks as they are written, and after Shutdown are dropped.
 * Warnings and errors also reach the process-wide message collector. The last tests cover the text
 * form of a line and the failed checks and fatal lines that end the process.
 */
#include "runtime/log/LogHub.h"

#include "runtime/log/Checks.h"
#include "runtime/log/Log.h"
#include "runtime/log/LogLineFormat.h"
#include "runtime/log/MessageCollector.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Copies each line, because a string view does not own its text and may not outlive the call.
// Verbosity and category are ignored, so these tests compare text and order.
struct RecordingSink : LogSink {
  std::vector<std::u16string> lines;
  void Write(std::u16string_view text, LogVerbosity, std::string_view) override { lines.emplace_back(text); }
};

}  // namespace

TEST(LogHubTest, LinesKeptWhileBufferingReachTheSinksAttachedWhenBufferingEnds) {
  LogHub hub;
  hub.Write("LogA", LogVerbosity::Display, u"early");
  RecordingSink first, second;
  hub.AddSink(&first);
  hub.AddSink(&first);  // kept once
  // Attaching a sink delivers nothing yet; this is why the second sink, added later, still
  // receives the early line.
  EXPECT_TRUE(first.lines.empty());
  hub.AddSink(&second);
  hub.EndBuffering();
  hub.Write("LogA", LogVerbosity::Display, u"late");
  EXPECT_EQ(first.lines, (std::vector<std::u16string>{u"early", u"late"}));
  EXPECT_EQ(second.lines, first.lines);
  hub.RemoveSink(&second);
  hub.Write("LogA", LogVerbosity::Display, u"after");
  EXPECT_EQ(second.lines.size(), 2u);
  EXPECT_EQ(first.lines.size(), 3u);
}

TEST(LogHubTest, BufferKeepsTheNewestLinesUpToItsLimit) {
  LogHub hub;
  // Five lines more than fit: indices 0 to 4 are pushed out, and the oldest one left is index 5,
  // the letter f.
  for (size_t i = 0; i < LogHub::kMaxBufferedLines + 5; ++i)
    hub.Write("LogA", LogVerbosity::Log, std::u16string(1, static_cast<char16_t>(u'a' + i % 26)));
  RecordingSink sink;
  hub.AddSink(&sink);
  hub.EndBuffering();
  ASSERT_EQ(sink.lines.size(), LogHub::kMaxBufferedLines);
  EXPECT_EQ(sink.lines.front(), std::u16string(1, static_cast<char16_t>(u'a' + 5 % 26)));
}

TEST(LogHubTest, ShutdownDeliversKeptLinesThenDropsEverything) {
  LogHub hub;
  RecordingSink sink;
  hub.AddSink(&sink);
  hub.Write("LogA", LogVerbosity::Warning, u"kept");
  // Buffering was never ended here, so Shutdown itself has to deliver the kept line. The second
  // call must not deliver it again.
  hub.Shutdown();
  hub.Shutdown();
  hub.Write("LogA", LogVerbosity::Warning, u"dropped");
  EXPECT_EQ(sink.lines, (std::vector<std::u16string>{u"kept"}));
  EXPECT_TRUE(hub.IsShutDown());
}

TEST(LogHubTest, WarningsAndErrorsGoToTheCollectorFromAnyThread) {
  MessageCollector* collector = CreateMessageCollector();
  ASSERT_EQ(collector, GetMessageCollector());
  // The collector is shared by the process and may hold messages from earlier tests, which would
  // spoil the counts.
  collector->Clear();
  // This hub has no sink and never ends its buffering, so the collector must receive its messages
  // as they are written.
  LogHub hub;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&hub] {
      for (int i = 0; i < 100; ++i) {
        hub.Write("LogA", LogVerbosity::Error, u"e");
        hub.Write("LogA", LogVerbosity::Warning, u"w");
        hub.Write("LogA", LogVerbosity::Display, u"d");
      }
    });
  for (auto& thread : threads) thread.join();
  // The lists are read under the collector's lock. Four threads with 100 rounds each give 400
  // errors and 400 warnings, and the Display lines appear in neither list.
  std::lock_guard guard(collector->Lock());
  EXPECT_EQ(collector->ErrorsLocked().Num(), 400);
  EXPECT_EQ(collector->WarningsLocked().Num(), 400);
}

TEST(LogHubTest, LineFormatShowsCategoryAndSevereVerbosities) {
  struct Case {
    LogVerbosity verbosity;
    const char* category;
    std::u16string expected;
  };
  const Case cases[] = {
      {LogVerbosity::Display, "LogLaunch", u"LogLaunch: Frames: 7"},
      {LogVerbosity::Log, "LogLaunch", u"LogLaunch: Frames: 7"},
      {LogVerbosity::Warning, "LogLaunch", u"LogLaunch: Warning: Frames: 7"},
      {LogVerbosity::Error, "", u"Error: Frames: 7"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatLogLine(c.verbosity, c.category, u"Frames: 7", 0, 1.0), c.expected);
  const std::u16string timed = FormatLogLine(LogVerbosity::Display, "LogA", u"x", 1, 1.0);
  EXPECT_EQ(timed.front(), u'[');
  // "] LogA: x" has 9 characters, so finding it at size minus 9 means that it ends the line; what
  // stands inside the brackets is not compared.
  EXPECT_EQ(timed.find(u"] LogA: x"), timed.size() - 9);
}

TEST(LogHubDeathTest, FailedCheckPrintsExpressionFileAndLineAndExitsWithOne) {
  // Each statement ends its process, so it runs in a child process whose error output is matched.
  // The pattern is a regular expression, hence the escaped plus signs.
  EXPECT_EXIT(GW_CHECK_MSG(1 + 1 == 3, "sum was %d", 2), testing::ExitedWithCode(1),
              "Check failed: 1 \\+ 1 == 3 at .*LogHubTest.cpp:[0-9]+: sum was 2");
  EXPECT_EXIT(GW_LOG(LogTest, Fatal, "cannot go on"), testing::ExitedWithCode(1), "Fatal: LogTest: cannot go on");
}
