// Pre-initialisation: FrameLoop::PrepareRun and its steps, with the utility-command mode.
#include "game/framework/ConstantFour.h"
#include "launch/CollectedMessages.h"
#include "launch/ConsoleLogSink.h"
#include "launch/FrameLoop.h"
#include "launch/LaunchState.h"
#include "launch/LaunchSwitches.h"
#include "launch/LogTimeSetting.h"
#include "launch/StartupProgress.h"
#include "runtime/config/ConfigStore.h"
#include "runtime/config/SettingsSections.h"
#include "runtime/engine/EngineObject.h"
#include "runtime/platform/ExitRequest.h"
#include "runtime/engine/DebugCommandSwitch.h"
#include "runtime/input/ScriptedInput.h"
#include "runtime/engine/FrameTiming.h"
#include "runtime/engine/GameThread.h"
#include "runtime/modules/RuntimeEvents.h"
#include "runtime/engine/RuntimeSharedObjects.h"
#include "runtime/engine/StartupProgressScope.h"
#include "runtime/engine/UtilityCommand.h"
#include "runtime/log/Checks.h"
#include "runtime/log/Log.h"
#include "runtime/log/LogHub.h"
#include "runtime/log/MessageCollector.h"
#include "runtime/modules/FeatureProviderRegistry.h"
#include "runtime/object/ObjectTable.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/CommandLine.h"
#include "runtime/platform/KnownSwitches.h"
#include "runtime/platform/Paths.h"
#include "runtime/platform/PerformanceCounter.h"
#include "runtime/platform/QuoteForDisplay.h"
#include "runtime/platform/Random.h"
#include "runtime/platform/StandardOutput.h"
#include "core/TextEncoding.h"
#include "runtime/platform/Threading.h"
#include "runtime/render/RenderThread.h"
#include "runtime/tasks/TaskManager.h"
#include "runtime/tasks/ThreadPool.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr size_t kGeneralPoolStackBytes = 131072;
constexpr size_t kBackgroundPoolStackBytes = 65536;

std::u16string ToWide(std::string_view text) { return Utf8ToUtf16(text); }

// Copies at most capacity - 1 units and terminates.
void CopyBounded(char16_t* buffer, int capacity, std::u16string_view text) {
  const size_t count = text.size() < static_cast<size_t>(capacity - 1) ? text.size() : static_cast<size_t>(capacity - 1);
  for (size_t i = 0; i < count; ++i) buffer[i] = text[i];
  buffer[count] = 0;
}

// The program's base name: its file name without extension, from the process command line (or
// the executable when the entry did not record one).
std::u16string ProgramBaseName() {
  std::u16string path;
  const std::u16string& processLine = GetProcessCommandLine();
  if (!processLine.empty()) {
    const char16_t* cursor = processLine.c_str();
    NextCommandLineToken(cursor, path);
  } else {
    std::error_code error;
    path = ToWide(std::filesystem::read_symlink("/proc/self/exe", error).string());
  }
  return ToWide(std::filesystem::path(Utf16ToUtf8(path)).stem().string());
}

// The first token and the text after it.
bool SplitFirstToken(const std::u16string& commandLine, std::u16string& first, std::u16string& rest) {
  const char16_t* cursor = commandLine.c_str();
  if (!NextCommandLineToken(cursor, first)) return false;
  while (*cursor == u' ' || *cursor == u'\t') ++cursor;
  rest = cursor;
  return true;
}

bool ParseProjectArgument(const std::u16string& commandLine, std::u16string& name, std::u16string& path) {
  std::u16string first, rest;
  if (!SplitFirstToken(commandLine, first, rest)) return false;
  if (first.size() <= 1 || first[0] == u'-') return false;
  const std::filesystem::path file(Utf16ToUtf8(first));
  if (!EqualsNoCase(ToWide(file.extension().string()), kProjectFileExtension)) return false;
  name = ToWide(file.stem().string());
  path = ToWide(file.parent_path().string());
  return true;
}

bool IsUsableProjectName(std::u16string_view name) { return !name.empty() && !EqualsNoCase(name, kReservedProjectName); }

// Resolves the project name into ProjectName; answers the command line without a project argument.
bool ResolveProjectName(const std::u16string& commandLine, std::u16string& remaining) {
  remaining = commandLine;
  CopyBounded(ProjectName, kProjectNameUnits, kBuiltInProjectName);
  std::u16string name, path;
  if (ParseProjectArgument(commandLine, name, path)) {
    CopyBounded(ProjectName, kProjectNameUnits, name);
    std::u16string first;
    SplitFirstToken(commandLine, first, remaining);
  } else {
    std::u16string base = ProgramBaseName();
    const size_t dash = base.find(u'-');
    if (dash != std::u16string::npos) base.resize(dash);
    CopyBounded(ProjectName, kProjectNameUnits, base);
    if (!EqualsNoCase(base, kBuiltInProjectName)) {
      // A differently named program runs the built-in project under its own name, which the
      // runtime reads as the first word.
      remaining = commandLine.empty() ? base : base + u" " + commandLine;
    }
  }
  GW_CHECK_MSG(IsUsableProjectName(ProjectName), "the project name \"%s\" is empty or reserved",
               Utf16ToUtf8(ProjectName).c_str());
  return true;
}

// The platform's file layers: the data folder (-data-dir=DIR). A folder that does not exist is
// an error and the default stays.
bool InitPlatformFileLayers(const std::u16string& commandLine) {
  std::u16string folder;
  if (GetSwitchValue(commandLine, LaunchSwitch::kDataDir, folder)) {
    std::error_code error;
    const std::filesystem::path path(Utf16ToUtf8(folder));
    if (!folder.empty() && std::filesystem::is_directory(path, error)) {
      SetDataDirectory(std::filesystem::absolute(path, error));
    } else {
      GW_LOG(LogLaunch, Error, "-data-dir=%s is not a folder; the default data folder %s is used",
             QuoteForDisplay(folder).c_str(), GetDataDirectory().c_str());
    }
  }
  return true;
}

// A project file beside the data of a program that has its project built in.
bool FindProjectFile() {
  std::error_code error;
  return std::filesystem::exists(GetDataDirectory() / (Utf16ToUtf8(ProjectName) + Utf16ToUtf8(kProjectFileExtension)),
                                 error);
}

ModuleInterface* LoadStartupModules() { return ModuleRegistry::Instance().FindOrLoad(NameValue(kRuntimeModuleName)); }

// The early modules: the render thread, when asked for. Without the task system the render work
// stays on the game thread, which is not a failure.
bool LoadEarlyModules(FrameLoop&) {
  if (HasSwitch(GetRuntimeCommandLine(), LaunchSwitch::kRenderThread) && !StartRenderThread())
    GW_LOG(LogLaunch, Warning, "no render thread could be started; render work runs on the game thread");
  return true;
}

bool LoadModulePhases(FrameLoop& loop) {
  for (int phase = 2; phase <= 4; ++phase) {
    if (!loop.loadPhaseModules(ModuleLoader::Engine, phase)) return false;
    if (!loop.loadPhaseModules(ModuleLoader::Project, phase)) return false;
  }
  return true;
}

void ApplyFeatureProviderChoice() {
  const std::u16string& commandLine = GetRuntimeCommandLine();
  if (HasSwitch(commandLine, LaunchSwitch::kAllFeatureProviders) ||
      HasSwitch(commandLine, LaunchSwitch::kKeepFeatureProviders))
    return;
  FeatureProviderRegistry& registry = FeatureProviderRegistry::Instance();
  std::u16string chosen;
  const bool named = GetSwitchValue(commandLine, LaunchSwitch::kFeatureProvider, chosen);
  const std::string chosenName = Utf16ToUtf8(chosen);
  for (const FeatureProvider& provider : registry.Providers(kChosenProviderFeature)) {
    const bool keep = named ? EqualsNoCase(ToWide(provider.name), chosen) : provider.enabledByDefault;
    if (!keep) registry.Unregister(provider.feature, provider.name);
  }
  if (named && !registry.IsRegistered(kChosenProviderFeature, chosenName))
    GW_LOG(LogLaunch, Error, "-feature-provider=%s names no provider of %s", QuoteForDisplay(chosen).c_str(),
           std::string(kChosenProviderFeature).c_str());
}

void FormatProcessLabel() {
  const std::u16string label = std::u16string(kProductLabel) + u" build " + ToWide(std::to_string(kBuildNumber));
  CopyBounded(ProcessLabel, kProcessLabelUnits, label);
}

bool BootstrapLoggingAndConfiguration(FrameLoop& loop) {
  CreateMessageCollector();
  FormatProcessLabel();
  CreateConfigStore();
  ApplyLogTimeSetting();
  if (!loop.loadPhaseModules(ModuleLoader::Engine, 0) || !loop.loadPhaseModules(ModuleLoader::Project, 0)) return false;
  ApplyFeatureProviderChoice();
  BroadcastRuntimeEvent(RuntimeEvent::ConfigurationReady);
  return true;
}

void ReportUnknownSwitches() {
  for (const std::u16string& token : FindUnknownSwitches(GetRuntimeCommandLine()))
    GW_LOG(LogLaunch, Error, "unknown switch %s (ignored)", QuoteForDisplay(token).c_str());
}

// Before logging is up: one line on standard error for a command line that cannot be taken.
int RefuseCommandLine(std::u16string_view text) {
  if (text.size() > kMaxRuntimeCommandLine) {
    std::fprintf(stderr, "the command line is longer than %zu characters; nothing was run\n", kMaxRuntimeCommandLine);
  } else {
    std::fprintf(stderr, "the command line holds a NUL character; nothing was run\n");
  }
  std::fflush(stderr);
  return -1;
}

uint32_t LowCounterBits() { return static_cast<uint32_t>(QueryPerformanceCounter() & 0xFFFFFFFFu); }

void SeedRandomGenerators(const std::u16string& commandLine) {
  FrameCountLimitMode = false;
  bool fixed = false;
  if (HasSwitch(commandLine, LaunchSwitch::kFixedSeed)) {
    SeedSwitchFlag = true;
    fixed = true;
  } else {
    SeedSwitchFlag = HasSwitch(commandLine, LaunchSwitch::kDeterministic);
    fixed = HasSwitch(commandLine, LaunchSwitch::kZeroSeed);
  }
  if (fixed) {
    FirstSeed = SecondSeed = 0;
    FixedSeedFlag = true;
  } else {
    FixedSeedFlag = false;
    FirstSeed = LowCounterBits();
    SecondSeed = LowCounterBits();
  }
  PlatformSrand(FirstSeed);
  SeedRuntimeRandom(SecondSeed);
}

// The command token: the first word "tool=NAME", else the first switch "-tool=NAME".
bool FindUtilityCommand(const std::vector<std::u16string>& words, const std::vector<std::u16string>& switches,
                        std::u16string& name, std::u16string& token) {
  for (const auto& word : words)
    if (StartsWithNoCase(word, kUtilityCommandWordPrefix)) {
      name = word.substr(kUtilityCommandWordPrefix.size());
      token = word;
      return true;
    }
  for (const auto& sw : switches)
    if (StartsWithNoCase(sw, kUtilityCommandSwitchPrefix)) {
      name = sw.substr(kUtilityCommandSwitchPrefix.size());
      token = u"-" + sw;
      return true;
    }
  return false;
}

// The command line without the command token, for the command's parameters.
std::u16string ParametersWithout(const std::u16string& commandLine, const std::u16string& token) {
  // The tokens stay UTF-16: a trip through UTF-8 would turn a stray byte's mark into U+FFFD.
  std::vector<std::u16string> kept;
  bool removed = false;
  for (auto& item : TokenizeCommandLine(commandLine)) {
    if (!removed && item == token) {
      removed = true;
      continue;
    }
    kept.push_back(std::move(item));
  }
  return BuildCommandLine(kept);
}

void PrintSummary(bool all) {
  MessageCollector* collector = GetMessageCollector();
  if (!collector) return;
  DynamicArray<WideText> errors, warnings;
  CopyCollectedErrors(*collector, errors);
  CopyCollectedWarnings(*collector, warnings);
  const MessageSummary summary = SummarizeMessages(errors, warnings, all);
  if (summary.errors.IsEmpty() && summary.warnings.IsEmpty()) return;
  std::printf("Summary: %d error(s), %d warning(s)\n", summary.errors.Num() + summary.droppedErrors,
              summary.warnings.Num() + summary.droppedWarnings);
  for (const WideText& text : summary.errors) std::printf("  error: %s\n", LineForDisplay(text.View()).c_str());
  if (summary.droppedErrors) std::printf("  ... %d more error(s)\n", summary.droppedErrors);
  for (const WideText& text : summary.warnings) std::printf("  warning: %s\n", LineForDisplay(text.View()).c_str());
  if (summary.droppedWarnings) std::printf("  ... %d more warning(s)\n", summary.droppedWarnings);
  std::fflush(stdout);
}

}  // namespace

void SplitCommandLine(std::u16string_view text, std::vector<std::u16string>& words, std::vector<std::u16string>& switches) {
  for (std::u16string& token : TokenizeCommandLine(text)) {
    if (!token.empty() && token[0] == u'-') switches.push_back(token.substr(1));
    else words.push_back(std::move(token));
  }
}

int FrameLoop::PrepareRun(const char16_t* commandLine) {
  // 1. The early step: a debugger user learns the process id before anything else happens.
  if (HasSwitch(commandLine, LaunchSwitch::kEarlyAttach))
    std::fprintf(stderr, "early attach: process %d\n", static_cast<int>(::getpid()));
  // 2. The runtime's command-line store.
  if (!SetRuntimeCommandLine(commandLine)) return RefuseCommandLine(commandLine);
  // 4. The project name; the rest of the command line replaces it.
  std::u16string remaining;
  ResolveProjectName(GetRuntimeCommandLine(), remaining);
  if (!SetRuntimeCommandLine(remaining)) return RefuseCommandLine(remaining);
  // 5. Logging: lines are kept until the sinks are in place; the console sink on request.
  if (LogHub* hub = GetLogHub()) hub->StartBuffering();
  if (HasSwitch(GetRuntimeCommandLine(), LaunchSwitch::kConsole)) InstallConsoleLogSink();
  // 7. File layers (the data folder).
  InitPlatformFileLayers(GetRuntimeCommandLine());
  // 8. A program with its project built in refuses to run beside that project's file.
  if (FindProjectFile()) {
    GW_LOG(LogLaunch, Error, "the project %s is built into this program; run it without its project file",
           Utf16ToUtf8(ProjectName).c_str());
    return 1;
  }
  // 9. The game thread, and the words and switches.
  RecordGameThread();
  const std::u16string line = GetRuntimeCommandLine();
  std::vector<std::u16string> words, switches;
  SplitCommandLine(line, words, switches);
  // 10. Utility-command detection.
  std::u16string commandName, commandToken;
  const bool commandSelected = FindUtilityCommand(words, switches, commandName, commandToken);
  UtilityCommandMode = commandSelected;
  // 12. Random seeds.
  SeedRandomGenerators(line);
  // 13. Settings derived from the command line: the fixed frame step.
  ApplyFixedDeltaSwitch(line);
  // 14. The task system, with the calling thread as the game thread.
  GetTaskManager().Start(kGameThreadIndex);
  ModuleRegistry::Instance().FindOrLoad(NameValue(kRuntimeModuleName));
  // 15. The general thread pool, then the start-up modules.
  if (IsThreadingSupported())
    GetThreadPool(0).Create(TaskManager::DefaultWorkerCounts().normal, kGeneralPoolStackBytes, 0);
  LoadStartupModules();
  // 16. Logging and configuration, then the background pool.
  if (!BootstrapLoggingAndConfiguration(*this)) return 1;
  if (IsThreadingSupported()) GetThreadPool(1).Create(ConstantFour(), kBackgroundPoolStackBytes, 1);
  // 17. Settings sections, the flags of the run, the switch check, then the kept log lines go
  //     to the sinks.
  if (ConfigStore* store = GetConfigStore()) ApplySettingsSections(*store, kSettingSourceSections);
  CommandFlagServer = false;
  CommandFlagClient = true;
  UtilityCommandMode = commandSelected;
  ReportUnknownSwitches();
  // A run limit that cannot be read would leave a run that was meant to end by itself without end.
  // The same for a scripted input file that cannot be read: the run would not be the one asked for.
  const bool limitsReadable = CheckTimingLimitSwitches(line) && LoadScriptedInputSwitch(line);
  if (LogHub* hub = GetLogHub()) hub->EndBuffering();
  if (!limitsReadable) {
    RequestExit(false);
    return 1;
  }
  // 18. The shared runtime object's start-up handler, early modules and loading phase 1, in a
  //     progress scope that ends when pre-initialisation returns.
  StartupProgressScope progress(kPrepareProgressTotal, DisplayText(), true, GetMessageCollector());
  AddSharedObjectStartupHandler();
  if (!LoadEarlyModules(*this)) return 1;
  if (!loadPhaseModules(ModuleLoader::Engine, 1) || !loadPhaseModules(ModuleLoader::Project, 1)) return 1;
  // 19. Phases 2 to 4.
  if (!LoadModulePhases(*this)) return 1;
  // The debug commands of the run must all read before the game starts (the classes are known now).
  if (!UtilityCommandMode && (!LoadDebugCommandSwitches(line) || !LoadScriptedDebugCommands(GetScriptedInputFeed()))) {
    RequestExit(false);
    return 1;
  }
  // 20. Utility-command mode.
  if (UtilityCommandMode) return RunUtilityCommand(commandName, ParametersWithout(line, commandToken));
  // 21. A first word that names a command without the prefix is a mistake worth stopping for.
  const std::vector<std::u16string> tokens = TokenizeCommandLine(line);
  if (!tokens.empty() && tokens.front().size() > 1 && tokens.front()[0] != u'-' &&
      FindUtilityCommandClass(tokens.front())) {
    const std::string word = Utf16ToUtf8(tokens.front());
    FailCheckFormatted("first word names a command", __FILE__, __LINE__, "%s is a utility command: run it as tool=%s",
                       word.c_str(), word.c_str());
  }
  if (IsExitRequested()) {
    if (EngineObject* engine = GetEngineObject()) engine->Exit();
    PreExitBroadcast();
    return 1;
  }
  // 22.
  perFrameScope.reset();
  return 0;
}

int FrameLoop::RunUtilityCommand(const std::u16string& commandName, const std::u16string& parameters) {
  const std::string name = Utf16ToUtf8(commandName);
  // 1. Only a class derived from the command base is a command; nothing else is instantiated.
  ClassRecord* commandClass = FindUtilityCommandClass(commandName);
  if (!commandClass) {
    const std::string shown = QuoteForDisplay(commandName);
    GW_LOG(LogLaunch, Error, "unknown utility command %s", shown.c_str());
    std::fprintf(stderr, "unknown utility command %s\n", shown.c_str());
    RequestExit(false);
    return 1;
  }
  // 2. Output goes straight out while the command runs.
  MakeStandardOutputUnbuffered();
  // 3. The default object carries the flags and parses the parameters.
  auto* defaults = CastObject<UtilityCommand>(GetClassDefaultObject(commandClass));
  if (!defaults || IsExitRequested()) {
    RequestExit(false);
    return 1;
  }
  // 4.
  const uint32_t flags = defaults->GetCommandFlags();
  CommandFlagServer = (flags & UtilityCommandFlag_Server) != 0;
  CommandFlagClient = (flags & UtilityCommandFlag_Client) != 0;
  if (flags & UtilityCommandFlag_FlagsOnly) {
    RequestExit(false);
    return 1;
  }
  // 5.
  UtilityCommandMode = true;
  if (!defaults->ParseParameters(parameters)) {
    GW_LOG(LogLaunch, Error, "utility command \"%s\": bad parameters %s", name.c_str(),
           QuoteForDisplay(parameters).c_str());
    RequestExit(false);
    return 1;
  }
  // 6. Commands run with an initialised (not started) engine.
  if (!GetEngineObject()) {
    EngineObject* engine = CreateConfiguredEngine(__FILE__, __LINE__);
    engine->Init(this);
    BroadcastRuntimeEvent(RuntimeEvent::EngineInitialised);
    loadPhaseModules(ModuleLoader::Engine, kLastLoadingPhase);
    loadPhaseModules(ModuleLoader::Project, kLastLoadingPhase);
  }
  // 7. A fresh object of the class runs the command.
  auto* command = CastObject<UtilityCommand>(CreateObject(commandClass, GetTemporaryPackage()));
  if (!command) {
    GW_LOG(LogLaunch, Error, "utility command \"%s\" could not be created", name.c_str());
    RequestExit(false);
    return 1;
  }
  ObjectTable::Get().SetKeepAlive(command, true);
  QueryPerformanceCounter();
  int result = command->Run(parameters);
  RequestExit(false);
  // 8. The error rule.
  if (flags & UtilityCommandFlag_FailOnErrors) {
    if (MessageCollector* collector = GetMessageCollector()) {
      DynamicArray<WideText> errors, warnings;
      CopyCollectedErrors(*collector, errors);
      CopyCollectedWarnings(*collector, warnings);
      if (result == 0 && !errors.IsEmpty()) result = 1;
    }
  }
  PrintSummary(HasSwitch(GetRuntimeCommandLine(), LaunchSwitch::kAllMessages));
  return result;
}
