#pragma once
// The process's one frame loop: pre-initialisation (PrepareRun), engine start (StartEngine), one
// frame (RunFrame) and the shutdown (Shutdown), with the loop's timing fields.
//
// Our choices for the values left open:
// - clock: the performance counter's nanoseconds (GetSecondsPerCount) and no offset;
// - frame-rate estimate: smoothed = elapsed * 0.1 + smoothed * 0.9 (scale 1), rate = 1 / smoothed;
// - idle frames sleep kIdleSleepSeconds; the idle setting is "Frame.AllowIdle" (0: never idle);
// - the worker tick's debug delay is "Frame.WorkerDebugDelay" (> 0: sleep rand/32767 * 0.01 s);
// - the fixed frame time of ResetTiming is kFixedFrameSeconds;
// - frame markers are named "Frame <n>" with n counting from 1;
// - the frame-rate cap is "MaxFrameRate" ([FrameSettings], frames a second, 60 by default, 0 or
//   less: uncapped): a frame that ends early sleeps out the rest of its share. Runs with a fixed
//   frame step (-fixed-dt) are never capped.
#include "core/DynamicArray.h"
#include "core/SharedHolder.h"
#include "core/StdFunction.h"
#include "core/StdUniquePtr.h"
#include "core/WideText.h"
#include "runtime/engine/FrameTiming.h"
#include "runtime/modules/ModuleInterface.h"
#include "runtime/modules/ModuleRegistry.h"
#include "runtime/modules/StartModule.h"

#include <cstdint>
#include <string>
#include <vector>

// The per-frame scope object: made each frame, the previous one freed after the new one is in
// place (what is tied to one frame hangs off it).
struct FrameScope {
  uint64_t frameNumber = 0;
};

// The start object: made when the engine starts with the task system, freed at shutdown.
struct StartObject {
  SharedHolder<StartModuleInterface> module;  // keeps the start module's interface alive
  DynamicArray<WideText> items;               // the start-up items it announced
};

class FrameLoop : public FrameLoopTiming {
 public:
  static constexpr double kIdleSleepSeconds = 0.005;
  static constexpr double kFixedFrameSeconds = 1.0 / 30.0;
  static constexpr float kFrameRateNewWeight = 0.1f;
  static constexpr float kFrameRateOldWeight = 0.9f;
  static constexpr float kFrameRateScale = 1.0f;
  static constexpr float kFrameRateNumerator = 1.0f;
  static constexpr double kWorkerDebugDelayFactor = 0.01 / 32767.0;

  FrameLoop();
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // -1 (command line refused), 0 (go on to the engine), 1 (failure or exit requested) or the
  // utility command's result.
  int PrepareRun(const char16_t* commandLine);
  int StartEngine();
  void Shutdown();
  void RunFrame();
  void ResetTiming();

  bool IsShutDown() const { return shutDown_; }

  // The two module loaders; tests replace them.
  std::function<bool(ModuleLoader loader, int phase)> loadPhaseModules = [](ModuleLoader loader, int phase) {
    return ModuleRegistry::Instance().LoadPhaseModules(loader, phase);
  };

  std::unique_ptr<FrameScope> perFrameScope;
  std::unique_ptr<StartObject> startObject;
  SharedHolder<StartModuleInterface> startModuleInterface;

  // Frame-rate estimate.
  double lastFrameTime = 0;
  float smoothedFrameTime = 1.0f / 60.0f;
  float frameRate = 60.0f;
  double loopStartTime = 0;
  double frameStartTime = 0;  // when the current frame began (the frame-rate cap's reference)

 private:
  int RunUtilityCommand(const std::u16string& commandName, const std::u16string& parameters);
  bool shutDown_ = false;
};

// The loop's steps that stand on their own.
void SplitCommandLine(std::u16string_view text, std::vector<std::u16string>& words, std::vector<std::u16string>& switches);
void UpdateFrameRateEstimate(FrameLoop& loop);
bool IsIdleFrame(FrameLoop& loop);
bool RunsRenderWorkInline();
// For each world whose viewport shows widgets: hands each live player's pending input reply to the
// widget application and resets it to the default reply.
void ApplyPendingReplies(FrameLoop& loop);
void PreExitBroadcast();
void FlushRenderThreadAtExit();
ModuleInterface* GetShutdownModule();
void EndOfFrameHandler(uint64_t frameNumber, float deltaSeconds, bool idle, int32_t reserved);
// Creates the engine object from the configured class and initialises it; a missing class is a
// fatal check failure naming it. Shared by the engine start and the utility-command mode.
class EngineObject;
EngineObject* CreateConfiguredEngine(const char* checkFile, int checkLine);

// Names of the settings the loop reads.
inline constexpr const char* kIdleSettingName = "Frame.AllowIdle";
// The setting the frame loop hands to the process state each frame (our name).
inline constexpr const char* kFrameStateSettingName = "Frame.StateFlag";
inline constexpr const char* kWorkerDebugDelaySettingName = "Frame.WorkerDebugDelay";
inline constexpr const char* kMaxFrameRateSettingName = "MaxFrameRate";

// The seconds a frame that began at frameStart should still sleep at now under the cap (0 when
// uncapped, under a fixed step, or already late).
double FrameCapSleepSeconds(int32_t maxFrameRate, bool fixedStep, double frameStart, double now);
