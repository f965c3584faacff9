// The process entry run whole, each time in a fresh child process (death tests in the
// "threadsafe" style re-run the test binary), with its folders in a temporary folder that parent
// and child share through an environment variable.
#include "launch/ProcessEntry.h"

#include "LaunchTestSupport.h"
#include "core/WideText.h"
#include "runtime/config/ConfigStore.h"
#include "runtime/engine/EngineObject.h"
#include "runtime/engine/StartupProgressScope.h"
#include "runtime/engine/UtilityCommand.h"
#include "runtime/log/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Throws from its third tick; marks its exit on stderr; leaves a configuration change that only
// the entry's clean-up writes.
class ThrowingTestEngine : public EngineObject {
  GW_CLASS(ThrowingTestEngine, EngineObject)

 public:
  void Init(FrameLoopTiming* loop) override {
    Super::Init(loop);
    if (ConfigStore* store = GetConfigStore()) store->SetBool("Probe", "Written", true, "probe");
  }
  void Tick(float delta, bool idle) override {
    Super::Tick(delta, idle);
    if (GetTickCount() == 3) throw std::runtime_error("tick three failed");
  }
  void Exit() override {
    if (!HasExited()) std::fprintf(stderr, "test engine exited\n");
    Super::Exit();
  }
};

class ErrorsUtilityCmd : public UtilityCommand {
  GW_CLASS(ErrorsUtilityCmd, UtilityCommand)

 public:
  ErrorsUtilityCmd() { commandFlags_ = UtilityCommandFlag_FailOnErrors; }
  int Run(std::u16string_view) override {
    GW_LOG(LogTest, Error, "something was wrong");
    return 0;
  }
};

class ErrorsNoRuleUtilityCmd : public UtilityCommand {
  GW_CLASS(ErrorsNoRuleUtilityCmd, UtilityCommand)

 public:
  int Run(std::u16string_view) override {
    GW_LOG(LogTest, Error, "something was wrong");
    return 0;
  }
};

class FlagsOnlyUtilityCmd : public UtilityCommand {
  GW_CLASS(FlagsOnlyUtilityCmd, UtilityCommand)

 public:
  FlagsOnlyUtilityCmd() { commandFlags_ = UtilityCommandFlag_FlagsOnly; }
  int Run(std::u16string_view) override {
    std::fprintf(stderr, "flags-only ran\n");
    return 0;
  }
};

class WordUtilityCmd : public UtilityCommand {
  GW_CLASS(WordUtilityCmd, UtilityCommand)

 public:
  int Run(std::u16string_view parameters) override {
    std::fprintf(stderr, "word ran with [%s]\n", WideText(parameters).ToUtf8().c_str());
    return 0;
  }
};

class SwitchUtilityCmd : public UtilityCommand {
  GW_CLASS(SwitchUtilityCmd, UtilityCommand)

 public:
  int Run(std::u16string_view) override {
    std::fprintf(stderr, "switch ran\n");
    return 3;
  }
};

// Not a command: naming it must not even construct it.
class NotACommand : public ObjectBase {
  GW_CLASS(NotACommand, ObjectBase)

 public:
  NotACommand() { std::fprintf(stderr, "NotACommand constructed\n"); }
};

struct ProcessEntryTest : testing::Test {
  // The parent makes (and at the end removes) the folder; a death test's child finds it by name.
  std::optional<TempDir> made;
  std::filesystem::path folder;
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (const char* existing = std::getenv("GW_PROCESS_ENTRY_TEST_FOLDER")) {
      folder = existing;
    } else {
      folder = made.emplace("gw-entry").Path();
      setenv("GW_PROCESS_ENTRY_TEST_FOLDER", folder.c_str(), 1);
    }
    for (const char* name : {"home", "run", "config"}) std::filesystem::create_directories(folder / name);
    setenv("HOME", (folder / "home").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  }
  void TearDown() override {
    // Only the parent removes the folder (the child's test ends inside the death statement).
    made.reset();
    unsetenv("GW_PROCESS_ENTRY_TEST_FOLDER");
  }
  void WriteEngineConfig(const std::string& engineClass) {
    std::filesystem::create_directories(folder / "data" / "config");
    std::ofstream(folder / "data" / "config" / "engine.ini") << "[Engine]\nEngineClass=" << engineClass << "\n";
  }
  // The data folder switch goes last, so the first argument stays the test's own.
  [[noreturn]] void Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "gridwalk");
    arguments.push_back("-data-dir=" + (folder / "data").string());
    std::vector<const char*> argv;
    for (const auto& argument : arguments) argv.push_back(argument.c_str());
    std::fflush(stdout);
    std::_Exit(ProcessEntry(static_cast<int>(argv.size()), argv.data()));
  }
};

}  // namespace

TEST_F(ProcessEntryTest, ACaughtExceptionEndsWithOneAfterTheShutdownAndTheCleanUp) {
  WriteEngineConfig("ThrowingTestEngine");
  for (const char* guard : {"-unattended", "-no-guard"}) {
    std::filesystem::remove_all(folder / "config");
    EXPECT_EXIT(Run({guard}), testing::ExitedWithCode(1),
                testing::AllOf(testing::HasSubstr("unhandled exception: tick three failed"),
                               testing::HasSubstr("test engine exited")))
        << guard;
    // The entry's clean-up flushed the configuration change of the engine's Init.
    EXPECT_THAT(ReadFile(folder / "config" / "gridwalk" / "probe.ini"), testing::HasSubstr("Written=True")) << guard;
  }
}

TEST_F(ProcessEntryTest, CollectedErrorsTurnAZeroResultIntoOneOnlyWithTheCommandsFlag) {
  WriteEngineConfig("GameEngine");
  EXPECT_EXIT(Run({"tool=Errors"}), testing::ExitedWithCode(1), testing::_);
  EXPECT_EXIT(Run({"tool=ErrorsNoRule"}), testing::ExitedWithCode(0), testing::_);
  EXPECT_EXIT(Run({"tool=FlagsOnly"}), testing::ExitedWithCode(1), testing::Not(testing::HasSubstr("flags-only ran")));
}

TEST_F(ProcessEntryTest, TheCommandWordWinsOverTheSwitchAndGetsTheRestAsParameters) {
  WriteEngineConfig("GameEngine");
  EXPECT_EXIT(Run({"-tool=Switch", "tool=Word", "-x=1"}), testing::ExitedWithCode(0),
              testing::AllOf(testing::HasSubstr("word ran with [-tool=Switch -x=1 -data-dir="),
                             testing::Not(testing::HasSubstr("switch ran"))));
  EXPECT_EXIT(Run({"-TOOL=Switch"}), testing::ExitedWithCode(3), testing::HasSubstr("switch ran"));
}

TEST_F(ProcessEntryTest, OnlyClassesDerivedFromTheCommandBaseAreCommands) {
  WriteEngineConfig("GameEngine");
  for (const char* name : {"tool=NotACommand", "tool=GameEngine", "tool=UtilityCommand", "tool=", "tool=no-such"}) {
    EXPECT_EXIT(Run({name}), testing::ExitedWithCode(1),
                testing::AllOf(testing::HasSubstr("unknown utility command"),
                               testing::Not(testing::HasSubstr("NotACommand constructed"))))
        << name;
  }
}

TEST_F(ProcessEntryTest, AFirstWordNamingACommandStopsWithAHint) {
  WriteEngineConfig("GameEngine");
  EXPECT_EXIT(Run({"Word", "-frames=1"}), testing::ExitedWithCode(1), testing::HasSubstr("run it as tool=Word"));
}

TEST_F(ProcessEntryTest, TheStartUpEndsEveryProgressScopeItOpens) {
  WriteEngineConfig("ThrowingTestEngine");
  struct Case {
    const char* argument;
    const char* events;  // O opened, S shown, T step, E ended
    int exitCode;
  };
  // Pre-initialisation's scope; then the main body's around the engine start's.
  const Case cases[] = {{"-unattended", "OEOSTTOSTTTEE", 1}, {"tool=Word", "OE", 0}};
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          // Each end prints the events so far, so the last line holds the whole start-up.
          SetProgressScopeListener([events = std::string()](ProgressScopeEvent event, const ProgressScopeRecord&) mutable {
            events += "OSTE"[static_cast<int>(event)];
            if (event == ProgressScopeEvent::Ended) std::fprintf(stderr, "progress scopes: %s\n", events.c_str());
          });
          Run({c.argument});
        },
        testing::ExitedWithCode(c.exitCode), testing::HasSubstr(std::string("progress scopes: ") + c.events + "\n"))
        << c.argument;
  }
}

TEST(ProgramPathTokenTest, OnlyATokenInsideTheProgramsOwnPathCounts) {
  struct Case {
    const char16_t* line;
    bool inPath;
  };
  const Case cases[] = {{u"/opt/gridwalk-DEBUG/gridwalk -console", true},
                        {u"\"/opt/my games/gridwalk-debug\" -x", true},
                        {u"/opt/gridwalk -debug", false},
                        {u"/opt/gridwalk -console", false},
                        {u"/opt/gridwalk-debug", true}};
  for (const Case& c : cases) EXPECT_EQ(IsTokenInProgramPath(c.line, u"-debug"), c.inPath) << WideText(c.line).ToUtf8();
}
