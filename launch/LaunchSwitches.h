#pragma once
// The switch names and fixed words of the start-up (without the leading "-"), our choices.
// Every one is declared to KnownSwitches in LaunchSwitches.cpp.
#include <string_view>

namespace LaunchSwitch {
inline constexpr std::u16string_view kSecondary = u"secondary";            // count as a later instance
inline constexpr std::u16string_view kNoGuard = u"no-guard";               // main body without its guard
inline constexpr std::u16string_view kUnattended = u"unattended";          // runtime flag 1 := true
inline constexpr std::u16string_view kNoCrashReport = u"no-crash-report";  // runtime flag 2 := false
inline constexpr std::u16string_view kEarlyAttach = u"early-attach";       // log the pid before start-up
inline constexpr std::u16string_view kConsole = u"console";                // console log sink
inline constexpr std::u16string_view kConsoleAll = u"console-all";         // console shows log lines (5) too
inline constexpr std::u16string_view kFixedSeed = u"fixed-seed";           // first fixed-seed switch
inline constexpr std::u16string_view kZeroSeed = u"zero-seed";             // second fixed-seed switch
inline constexpr std::u16string_view kDeterministic = u"deterministic";    // the seed companion switch
inline constexpr std::u16string_view kLogTimes = u"log-times";             // log time mode 1
inline constexpr std::u16string_view kNoLogTimes = u"no-log-times";        // log time mode 0
inline constexpr std::u16string_view kLogWallClock = u"log-wallclock";     // log time mode 2
inline constexpr std::u16string_view kAllFeatureProviders = u"all-feature-providers";
inline constexpr std::u16string_view kKeepFeatureProviders = u"keep-feature-providers";
inline constexpr std::u16string_view kFeatureProvider = u"feature-provider";  // -feature-provider=NAME
inline constexpr std::u16string_view kAllMessages = u"all-messages";        // summary keeps every message
inline constexpr std::u16string_view kDataDir = u"data-dir";                // -data-dir=DIR
inline constexpr std::u16string_view kRenderThread = u"render-thread";
inline constexpr std::u16string_view kTool = u"tool";                       // -tool=NAME
}  // namespace LaunchSwitch

// The utility-command prefix as a word ("tool=NAME") and as a switch ("-tool=NAME").
inline constexpr std::u16string_view kUtilityCommandWordPrefix = u"tool=";
inline constexpr std::u16string_view kUtilityCommandSwitchPrefix = u"tool=";

// The single-instance mutex name (a lock file name).
inline constexpr std::string_view kSingleInstanceName = "gridwalk-instance";
// The project: built into the program; the reserved name is never a project.
inline constexpr std::u16string_view kBuiltInProjectName = u"gridwalk";
inline constexpr std::u16string_view kReservedProjectName = u"None";
inline constexpr std::u16string_view kProjectFileExtension = u".gwproject";
// Found inside the program's own path, it marks a debug build of the program.
inline constexpr std::u16string_view kProgramPathDebugToken = u"-debug";
// The feature whose providers the feature-provider switches choose between.
inline constexpr std::string_view kChosenProviderFeature = "PlatformServices";
