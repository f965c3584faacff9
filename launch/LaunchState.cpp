/*
 * Holds the process-wide launch flags, names and seeds with their start values, and can put them
 * back. Those values stand both in the initialisers and in ResetLaunchState, so a changed default
 * must be changed in both places.
 */
#include "launch/LaunchState.h"

bool IsFirstInstance = false;
bool ExceptionGuardEnabled = true;
bool MainBodyRunning = false;
bool RuntimeUnattended = false;
bool RuntimeCrashReports = true;
bool ProgramPathHasDebugToken = false;
char16_t ProcessLabel[kProcessLabelUnits] = {};
char16_t ProjectName[kProjectNameUnits] = {};
bool FixedSeedFlag = false;
bool SeedSwitchFlag = false;
uint32_t FirstSeed = 0;
uint32_t SecondSeed = 0;
bool UtilityCommandMode = false;
bool CommandFlagServer = false;
bool CommandFlagClient = true;
bool EngineRunning = false;
ConsoleLogSink* InstalledConsoleLogSink = nullptr;
std::atomic<int32_t> LogTimeMode{0};
std::atomic<bool> LogTimeUtc{false};

void ResetLaunchState() {
  IsFirstInstance = false;
  ExceptionGuardEnabled = true;
  MainBodyRunning = false;
  RuntimeUnattended = false;
  RuntimeCrashReports = true;
  ProgramPathHasDebugToken = false;
  // A zero first unit is enough to make the text read as empty; the units after it keep their old
  // contents.
  ProcessLabel[0] = 0;
  ProjectName[0] = 0;
  FixedSeedFlag = false;
  SeedSwitchFlag = false;
  FirstSeed = SecondSeed = 0;
  UtilityCommandMode = false;
  CommandFlagServer = false;
  CommandFlagClient = true;
  EngineRunning = false;
  LogTimeMode = 0;
  LogTimeUtc = false;
}
