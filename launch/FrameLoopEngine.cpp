// Engine start and shutdown: FrameLoop::StartEngine, FrameLoop::Shutdown and their steps.
#include "core/ExitFlushTask.h"
#include "core/RenderSideTask.h"
#include "core/TaskBlock.h"
#include "launch/FrameLoop.h"
#include "launch/LaunchState.h"
#include "launch/StartupProgress.h"
#include "runtime/config/ConfigSchema.h"
#include "runtime/config/ConfigStore.h"
#include "runtime/config/ConfiguredClass.h"
#include "runtime/config/SettingsRegistry.h"
#include "runtime/engine/EndOfFrameBinding.h"
#include "runtime/engine/EngineObject.h"
#include "runtime/world/ActorDumpSwitch.h"
#include "runtime/platform/ExitRequest.h"
#include "runtime/modules/RuntimeEvents.h"
#include "runtime/engine/StartupProgressScope.h"
#include "runtime/log/Checks.h"
#include "runtime/log/Log.h"
#include "runtime/log/MessageCollector.h"
#include "runtime/object/Objects.h"
#include "core/TextEncoding.h"
#include "runtime/platform/Threading.h"
#include "runtime/render/RenderSide.h"
#include "runtime/render/RenderThread.h"
#include "runtime/tasks/TaskManager.h"
#include "runtime/tasks/ThreadPool.h"

namespace {

inline constexpr const char* kEngineClassKey = "EngineClass";
const ConfigDeclaration gEngineClassKey(kEngineConfigFile, kEngineConfigSection, kEngineClassKey, ConfigValueKind::Text);

// The render side's flush at exit, on the render thread while it runs (the command list is its).
class RenderFlushTask final : public RenderSideTask<RenderFlushTask> {};
const bool gFlushBodyInstalled = [] {
  RenderFlushTask::SetBody([] { FlushRenderCommands(-1); });
  return true;
}();

void FlushRenderSide() {
  (void)gFlushBodyInstalled;
  if (IsRenderThreadRunning()) {
    DispatchTask(CreateTask<RenderFlushTask>({}, static_cast<int32_t>(kGameThreadIndex)));
  } else {
    FlushRenderCommands(-1);
  }
}

}  // namespace

EngineObject* CreateConfiguredEngine(const char* checkFile, int checkLine) {
  std::u16string className;
  if (ConfigStore* store = GetConfigStore())
    className = store->GetText(kEngineConfigSection, kEngineClassKey, kEngineConfigFile).value_or(u"");
  ClassRecord* engineClass = className.empty() ? nullptr : FindClassByName(className);
  if (engineClass && (!ClassDerivesFrom(engineClass, EngineObject::StaticClass()) || engineClass->IsAbstract()))
    engineClass = nullptr;
  if (!engineClass) {
    const std::string message = "no engine class \"" + Utf16ToUtf8(className) + "\" (" + kEngineConfigFile + ".ini [" +
                                kEngineConfigSection + "] " + kEngineClassKey + ")";
    ReportCheckFailure("engine class", checkFile, checkLine, message);
    StopOnCheckFailure();
  }
  auto* engine = CastObject<EngineObject>(CreateObject(engineClass, GetTemporaryPackage()));
  GW_CHECK_MSG(engine != nullptr, "the engine object of class %s could not be created", Utf16ToUtf8(className).c_str());
  SetEngineObject(engine);
  return engine;
}

int FrameLoop::StartEngine() {
  // 2. Ended on every way out (15).
  StartupProgressScope progress(kEngineProgressTotal, DisplayText(), true, GetMessageCollector());
  progress.Show();
  progress.Step(kEngineProgressStep, DisplayText());
  // 3-5. The engine object from the configured class.
  EngineObject* engine = CreateConfiguredEngine(__FILE__, __LINE__);
  // 7-8.
  ResetTiming();
  progress.Step(kEngineProgressStep, DisplayText());
  engine->Init(this);
  // 9-10.
  BroadcastRuntimeEvent(RuntimeEvent::EngineInitialised);
  BroadcastRuntimeEvent(RuntimeEvent::EngineInitialisedLate);
  progress.Step(kEngineProgressStep, DisplayText());
  // 11. The start module, with the task system and outside the utility-command mode. A start
  //     without it goes on (the module registry normally has it).
  if (IsThreadingSupported() && !UtilityCommandMode) {
    auto* module = dynamic_cast<StartModule*>(ModuleRegistry::Instance().FindOrLoad(NameValue(kStartModuleName)));
    startModuleInterface.Reset();
    if (module) {
      startModuleInterface = module->GetStartInterface();
      if (startModuleInterface) startModuleInterface->Start();
    } else {
      GW_LOG(LogLaunch, Warning, "no start module %s", kStartModuleName);
    }
    startObject = std::make_unique<StartObject>();
    startObject->module = startModuleInterface;
  }
  // 12. Phase 5: loader two only after loader one.
  const bool loaded = loadPhaseModules(ModuleLoader::Engine, kLastLoadingPhase) &&
                      loadPhaseModules(ModuleLoader::Project, kLastLoadingPhase);
  if (!loaded) {
    // 14.
    GW_LOG(LogLaunch, Error, "loading phase %d failed; the engine does not start", kLastLoadingPhase);
    RequestExit(false);
    return 1;
  }
  // 13.
  engine->Start();
  EngineRunning = true;
  GetEndOfFrameBinding().BindFunction(&EndOfFrameHandler);
  BroadcastRuntimeEvent(RuntimeEvent::EngineStarted);
  return 0;
}

void FrameLoop::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  GW_LOG(LogLaunch, Display, "Frames: %llu, tick time: %.3f", static_cast<unsigned long long>(GetFrameCounter()),
         totalTickTime);
  // 1-2.
  EngineRunning = false;
  FlushRenderSide();
  // 4-5.
  startObject.reset();
  if (startModuleInterface) {
    startModuleInterface->Shutdown();
    startModuleInterface.Reset();
  }
  // 7. The actor dump (-dump-actors) while the game world still stands.
  if (EngineObject* engine = GetEngineObject()) WriteActorDumpIfAsked(engine->GetGameWorld());
  if (EngineObject* engine = GetEngineObject()) {
    engine->PreExit();
    engine->Exit();
  }
  // 9-10.
  ModuleRegistry::Instance().Unload(NameValue(kStartModuleName), true);
  PreExitBroadcast();
  // 12.
  FlushRenderThreadAtExit();
  // 13. The shutdown module's shutdown (unloaded with it, so the registry does not run it twice).
  if (GetShutdownModule()) ModuleRegistry::Instance().Unload(NameValue(kShutdownModuleName), true);
  // 14. Modules, the task system, the engine object, the settings.
  ModuleRegistry::Instance().Shutdown();
  GetEndOfFrameBinding().Destroy();
  GetThreadPool(1).Destroy();
  GetThreadPool(0).Destroy();
  GetTaskManager().Shutdown();
  if (EngineObject* engine = GetEngineObject()) {
    SetEngineObject(nullptr);
    Destroy(engine);
    CollectDestroyedObjects();
  }
  SettingsRegistry::Get().Shutdown();
}

void PreExitBroadcast() {
  BroadcastRuntimeEvent(RuntimeEvent::PreExit);
  BroadcastRuntimeEvent(RuntimeEvent::PreExitLate);
}

// The exit flush waits for the render thread only while that thread runs; a task queued to a
// thread that has stopped runs on the queuing thread, so the wait always ends.
void FlushRenderThreadAtExit() {
  FlushRenderSide();
  if (!IsRenderThreadRunning()) return;
  TaskManagerInterface* manager = GetActiveTaskManager();
  // The render thread is one of the task manager's; without it the render side goes unflushed.
  GW_ENSURE(manager != nullptr, , "the render thread runs with no task manager at exit");
  TaskHandle<ExitFlushTask> handle = CreateTask<ExitFlushTask>({}, static_cast<int32_t>(kGameThreadIndex));
  handle.task->SetTargetThread(static_cast<int32_t>(kRenderThreadIndex));
  TaskCompletionEvent* done = handle.TakeEventReference();
  DispatchTask(handle);
  WaitForTaskEvent(*manager, done, kGameThreadIndex | kLocalQueueBit);
  done->Release();
}

ModuleInterface* GetShutdownModule() {
  static const NameValue name(kShutdownModuleName);
  return ModuleRegistry::Instance().IsLoaded(name) ? ModuleRegistry::Instance().Get(name) : nullptr;
}

void EndOfFrameHandler(uint64_t frameNumber, float deltaSeconds, bool idle, int32_t reserved) {
  RenderEndOfFrame(frameNumber, deltaSeconds, idle, reserved);
}
