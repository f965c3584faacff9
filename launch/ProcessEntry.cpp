#include "launch/ProcessEntry.h"

#include "core/WideText.h"
#include "launch/ConsoleLogSink.h"
#include "launch/LaunchState.h"
#include "launch/LaunchSwitches.h"
#include "launch/StartupProgress.h"
#include "runtime/config/ConfigStore.h"
#include "runtime/platform/ExitRequest.h"
#include "runtime/modules/RuntimeEvents.h"
#include "runtime/engine/StartupProgressScope.h"
#include "runtime/log/Log.h"
#include "runtime/log/LogHub.h"
#include "runtime/log/MessageCollector.h"
#include "runtime/platform/CommandLine.h"
#include "runtime/platform/PerformanceCounter.h"
#include "runtime/platform/SingleInstanceLock.h"
#include "core/TextEncoding.h"

#include <csignal>
#include <cstdio>
#include <exception>

namespace {

SingleInstanceLock gInstanceLock;

// The crash handling of a caught exception: a report on stderr (unless -no-crash-report).
void ReportCrash(const char* where, const char* what) {
  if (!RuntimeCrashReports) return;
  std::fprintf(stderr, "%s: unhandled exception: %s\n", where, what);
  std::fflush(stderr);
  GW_LOG(LogLaunch, Error, "%s: unhandled exception: %s", where, what);
}

// After an exception: the shutdown still runs unless it has run already (an exception from the
// shutdown itself does not start it again).
void ShutdownAfterException() {
  RequestExit(true);
  FrameLoop& loop = GetProcessFrameLoop();
  if (loop.IsShutDown()) return;
  try {
    loop.Shutdown();
  } catch (...) {
    ReportCrash("shutdown", "a second exception during the shutdown");
  }
}

// Ctrl-C, a termination request or a hang-up (the terminal went away) ends the run like an exit
// request: the frame ends, the shutdown and the clean-up run (configuration is flushed, a pending
// save written). A second signal ends the process at once.
extern "C" void OnStopSignal(int signal) {
  RequestExit(false);  // an atomic store: safe in a signal handler
  std::signal(signal, SIG_DFL);
}

}  // namespace

FrameLoop& GetProcessFrameLoop() {
  static FrameLoop loop;
  return loop;
}

bool CheckSingleInstance(const std::u16string& commandLine) {
  const InstanceLockResult result = gInstanceLock.Create(kSingleInstanceName);
  if (result != InstanceLockResult::Created) return false;
  if (HasSwitch(commandLine, LaunchSwitch::kSecondary)) {
    gInstanceLock.Close();
    return false;
  }
  return true;
}

void CloseSingleInstanceMutex() { gInstanceLock.Close(); }

bool IsTokenInProgramPath(const std::u16string& commandLine, std::u16string_view token) {
  const WideText line(commandLine);
  const WideText needle(token);
  const char16_t* found = FindWideTextNoCase(line.CStr(), needle.CStr());
  const char16_t* args = SkipProgramPath(line.CStr());
  return found && found < args;
}

int StartEngineWithProgress(FrameLoop& loop) {
  StartupProgressScope progress(kMainProgressTotal, DisplayText(WideText(kMainProgressTitle)), true,
                                GetMessageCollector());
  progress.Show();
  progress.Step(kMainProgressPreparedStep, DisplayText());
  progress.Step(kMainProgressEngineStep, DisplayText());
  const int result = loop.StartEngine();
  progress.End();
  return result;
}

int MainBody(const std::u16string& commandLine) {
  // 1.
  BroadcastRuntimeEvent(RuntimeEvent::StartUp);
  // 3. The arguments, and whether the program's own path marks a debug build.
  const char16_t* args = SkipProgramPath(commandLine.c_str());
  ProgramPathHasDebugToken = IsTokenInProgramPath(commandLine, kProgramPathDebugToken);
  // 4.
  FrameLoop& loop = GetProcessFrameLoop();
  int result = loop.PrepareRun(args);
  GW_LOG(LogLaunch, Display, "Instance: %s", IsFirstInstance ? "first" : "later");
  GW_LOG(LogLaunch, Display, "Seeds: %u %u", FirstSeed, SecondSeed);
  // 5.
  if (result == 0 && !IsExitRequested()) {
    result = StartEngineWithProgress(loop);
    QueryPerformanceCounter();
    while (!IsExitRequested()) loop.RunFrame();
  }
  // 6.
  RequestExit(false);
  loop.Shutdown();
  // A failure the run reported and went on from still makes its exit code 1.
  if (result == 0 && HasRunFailed()) result = 1;
  return result;
}

int RunMainBody(const std::u16string& commandLine) {
  if (!ExceptionGuardEnabled) return MainBody(commandLine);
  try {
    return MainBody(commandLine);
  } catch (const std::exception& error) {
    ReportCrash("main body", error.what());
  } catch (...) {
    ReportCrash("main body", "not a standard exception");
  }
  // A caught exception is a failure, never a success: exit code 1, and the shutdown runs.
  ShutdownAfterException();
  return 1;
}

int ProcessEntry(int argc, const char* const* argv) {
  std::signal(SIGINT, &OnStopSignal);
  std::signal(SIGTERM, &OnStopSignal);
  std::signal(SIGHUP, &OnStopSignal);
  // 3.
  SetProcessCommandLine(BuildCommandLine(argc, argv));
  const std::u16string commandLine = GetProcessCommandLine();
  // 4. A later instance runs all the same.
  IsFirstInstance = CheckSingleInstance(commandLine);
  // 5.
  if (HasSwitch(commandLine, LaunchSwitch::kUnattended)) RuntimeUnattended = true;
  if (HasSwitch(commandLine, LaunchSwitch::kNoGuard) || FrameCountLimitMode) ExceptionGuardEnabled = false;
  if (HasSwitch(commandLine, LaunchSwitch::kNoCrashReport)) RuntimeCrashReports = false;
  // 6-7.
  int result = 0;
  try {
    MainBodyRunning = true;
    result = RunMainBody(commandLine);
    MainBodyRunning = false;
  } catch (...) {
    MainBodyRunning = false;
    CloseSingleInstanceMutex();
    result = 1;
    try {
      throw;
    } catch (const std::exception& error) {
      ReportCrash("process entry", error.what());
    } catch (...) {
      ReportCrash("process entry", "not a standard exception");
    }
    ShutdownAfterException();
  }
  // 8. Clean-up.
  if (ConfigStore* store = GetConfigStore()) {
    store->Flush();
    DeleteConfigStore();
  }
  if (LogHub* hub = GetLogHub()) hub->Shutdown();
  RemoveConsoleLogSink();
  CloseSingleInstanceMutex();
  return result;
}
