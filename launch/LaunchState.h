#pragma once
// Process-wide state of the start-up and frame loop (plain globals, written on the game thread).
#include <atomic>
#include <cstdint>

class ConsoleLogSink;

extern bool IsFirstInstance;
extern bool ExceptionGuardEnabled;   // RunMainBody guards MainBody while set
extern bool MainBodyRunning;
extern bool RuntimeUnattended;       // runtime flag 1: set by -unattended (store only)
extern bool RuntimeCrashReports;     // runtime flag 2: cleared by -no-crash-report
extern bool ProgramPathHasDebugToken;

// The process label: "<product> build <number>", at most kProcessLabelUnits - 1 units.
constexpr int kProcessLabelUnits = 128;
extern char16_t ProcessLabel[kProcessLabelUnits];
// The project name: at most 63 units and a terminator.
constexpr int kProjectNameUnits = 64;
extern char16_t ProjectName[kProjectNameUnits];

extern bool FixedSeedFlag;   // the generators were seeded with 0
extern bool SeedSwitchFlag;  // -fixed-seed or -deterministic given (read by the runtime)
extern uint32_t FirstSeed;
extern uint32_t SecondSeed;

extern bool UtilityCommandMode;  // a utility command is selected
extern bool CommandFlagServer;   // from the command's flag bit 0
extern bool CommandFlagClient;   // from the command's flag bit 1
extern bool EngineRunning;

extern ConsoleLogSink* InstalledConsoleLogSink;

// Log time mode handed to the line formatter (0, 1 or 2) and its companion flag (wall-clock
// times in UTC). Atomic: every thread that logs reads them.
extern std::atomic<int32_t> LogTimeMode;
extern std::atomic<bool> LogTimeUtc;

// The product label and build number put into the process label.
inline constexpr const char16_t* kProductLabel = u"gridwalk";
inline constexpr int kBuildNumber = 1;

// Back to the values at process start (tests that run start-up steps more than once).
void ResetLaunchState();
