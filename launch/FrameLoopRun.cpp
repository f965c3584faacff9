// One frame: FrameLoop::RunFrame, the loop timing and the worker task.
#include "core/TaskBlock.h"
#include "core/WorkerTickTask.h"
#include "launch/FrameLoop.h"
#include "launch/FrameMarkers.h"
#include "runtime/config/SettingsRegistry.h"
#include "runtime/tasks/CoreTicker.h"
#include "runtime/engine/EndOfFrameBinding.h"
#include "runtime/engine/EngineObject.h"
#include "runtime/platform/ExitRequest.h"
#include "runtime/engine/EngineViewport.h"
#include "runtime/engine/GameThread.h"
#include "runtime/engine/ProcessState.h"
#include "runtime/modules/RuntimeEvents.h"
#include "runtime/engine/WorkerTickRule.h"
#include "runtime/log/LogHub.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/PerformanceCounter.h"
#include "runtime/platform/Random.h"
#include "runtime/platform/Sleep.h"
#include "runtime/platform/ThreadId.h"
#include "runtime/render/RenderThread.h"
#include "runtime/ui/ScreenCapture.h"
#include "runtime/ui/PlayerReplyComponent.h"
#include "runtime/ui/UiApplication.h"

namespace {

const SettingRegistration gIdleSetting(kIdleSettingName, SettingKind::Int, u"0",
                                       "1: a frame that nothing needs at full rate sleeps briefly (0: never)");
const SettingRegistration gFrameStateSetting(kFrameStateSettingName, SettingKind::Int, u"0",
                                             "non-zero: the process state is told the flag is on, frame by frame");
// A rate below 0 is refused (one warning, the default stays), never taken as uncapped.
const SettingRegistration gMaxFrameRateSetting(kMaxFrameRateSettingName, u"60",
                                               "frames a second at most (0: uncapped; -fixed-dt runs are never capped)",
                                               0);
const SettingRegistration gWorkerDebugDelaySetting(kWorkerDebugDelaySettingName, SettingKind::Int, u"0",
                                                   "> 0: the worker tick first sleeps a random moment");

// A setting's value, found once by name; null (counts as 0) when it is not registered.
const std::atomic<int32_t>* FindIntSetting(const char* name) {
  const Setting* setting = SettingsRegistry::Get().Find(name);
  return setting ? setting->IntValuePointer() : nullptr;
}

// The worker task's payload: lives in RunFrame's own frame, which waits for the task.
struct WorkerTickPayload {
  WorkerTickTarget* target;
  float deltaSeconds;
};

void RunWorkerTickTask(void* argument) {
  auto* payload = static_cast<WorkerTickPayload*>(argument);
  static const std::atomic<int32_t>* delay = FindIntSetting(kWorkerDebugDelaySettingName);
  if (delay && delay->load(std::memory_order_relaxed) > 0) SleepSeconds(PlatformRand() * FrameLoop::kWorkerDebugDelayFactor);
  if (payload->target) payload->target->WorkerTick(payload->deltaSeconds);
}

// The widget-path filter the replies are applied with (our choice: every widget of the path).
constexpr uint32_t kReplyPathFilter = 0;

double NowSeconds() { return static_cast<double>(QueryPerformanceCounter()) * GetSecondsPerCount(); }

// Waits for the worker task on every way out of the frame: its payload is on this stack.
class WorkerTaskWait {
 public:
  ~WorkerTaskWait() { Wait(); }
  void Hold(TaskCompletionEvent* event) { event_ = event; }
  void Wait() {
    if (!event_) return;
    if (TaskManagerInterface* manager = GetActiveTaskManager())
      WaitForTaskEvent(*manager, event_, kAnyWorkerThread);
    Release();
  }
  void Release() {
    if (event_) event_->Release();
    event_ = nullptr;
  }

 private:
  TaskCompletionEvent* event_ = nullptr;
};

}  // namespace

FrameLoop::FrameLoop() = default;
FrameLoop::~FrameLoop() = default;

bool RunsRenderWorkInline() {
  return !IsRenderThreadRunning() && (!IsGameThreadRecorded() || GetCurrentThreadId() == GetGameThreadId());
}

void FrameLoop::ResetTiming() {
  loopStartTime = NowSeconds();
  lastFrameTime = loopStartTime;
  totalTickTime = 0;
  runTimeLimit = 0;
  frameCountLimit = 0;
  counterSnapshot = static_cast<int32_t>(static_cast<uint32_t>(QueryPerformanceCounter() & 0xFFFFFFFFu));
  frameCountLimit = static_cast<uint64_t>(static_cast<int32_t>(static_cast<float>(runTimeLimit / kFixedFrameSeconds)));
}

void UpdateFrameRateEstimate(FrameLoop& loop) {
  const double now = NowSeconds();
  const double elapsed = now - loop.lastFrameTime;
  loop.lastFrameTime = now;
  loop.smoothedFrameTime = static_cast<float>(elapsed * FrameLoop::kFrameRateScale) * FrameLoop::kFrameRateNewWeight +
                           loop.smoothedFrameTime * FrameLoop::kFrameRateOldWeight;
  loop.frameRate = loop.smoothedFrameTime > 0 ? FrameLoop::kFrameRateNumerator / loop.smoothedFrameTime : 0.0f;
}

bool IsIdleFrame(FrameLoop&) {
  static const std::atomic<int32_t>* allowIdle = FindIntSetting(kIdleSettingName);
  if (!allowIdle || allowIdle->load(std::memory_order_relaxed) == 0) return false;
  if (IsIdleBlocked()) return false;
  if (EngineObject* engine = GetEngineObject())
    for (const WorldContext& context : engine->GetWorldContexts())
      if (context.viewport && !context.viewport->AllowsIdle()) return false;
  return true;
}

void ApplyPendingReplies(FrameLoop&) {
  UiApplication* app = UiApplication::Find();
  EngineObject* engine = GetEngineObject();
  if (!app || !engine) return;
  for (const WorldContext& context : engine->GetWorldContexts()) {
    EngineViewport* viewport = context.viewport;
    if (!viewport || !viewport->IsWidgetViewport()) continue;
    const SharedHolder<void> widget = viewport->GetViewportWidget();
    if (!widget) continue;
    WidgetPathDescription path;
    if (!app->FillWidgetPath(widget, kReplyPathFilter, path)) continue;
    for (int32_t index = 0; index < viewport->GetPlayerCount(); ++index) {
      PlayerReplyComponent* component = FindPlayerReplyComponent(viewport->GetPlayer(index).Get());
      if (!component) continue;
      InputReplyRecord copy(component->PendingReply);
      app->ApplyReply(copy, path, component->UserIndex);
      component->ResetPendingReply();
    }
    DestroyPathElements(path);
  }
}

double FrameCapSleepSeconds(int32_t maxFrameRate, bool fixedStep, double frameStart, double now) {
  if (fixedStep || maxFrameRate <= 0) return 0.0;
  const double left = frameStart + 1.0 / static_cast<double>(maxFrameRate) - now;
  return left > 0.0 ? left : 0.0;
}

void FrameLoop::RunFrame() {
  EngineObject* engine = GetEngineObject();
  frameStartTime = NowSeconds();
  // 5-8.
  SettingsRegistry::Get().Tick();
  RunBeginFrameMarkerStep();
  BroadcastRuntimeEvent(RuntimeEvent::StartOfFrame);
  if (LogHub* hub = GetLogHub()) hub->Tick();
  // 9. Automatic exit; the frame still runs to its end.
  if (FrameCountLimitMode && frameCountLimit != 0 && GetFrameCounter() > frameCountLimit) {
    RequestExit(false);
  } else if (runTimeLimit != 0 && totalTickTime > runTimeLimit) {
    RequestExit(false);
  }
  // 10. Pre-tick: the frame's delta seconds.
  if (engine) {
    engine->UpdateTime();
    engine->PreTick(GetDeltaSeconds());
  }
  const float delta = static_cast<float>(GetDeltaSeconds());
  // 11-12.
  UpdateFrameRateEstimate(*this);
  RunRenderFrameStartStep();
  // 14.
  const bool idle = IsIdleFrame(*this);
  if (idle) SleepSeconds(kIdleSleepSeconds);
  // 17. The widget application: queued input, then layout and the widgets' ticks.
  if (UiApplication* app = UiApplication::Find(); app && !idle) {
    app->UpdateInput();
    app->UpdateFrame(delta);
  }
  // 18. All the game's per-frame work runs inside the engine tick.
  if (engine) engine->Tick(delta, idle);
  // 20. At most one worker task beside the engine tick.
  WorkerTickPayload payload{nullptr, delta};
  WorkerTaskWait workerWait;
  if (engine && engine->AllowsWorkerTick()) {
    WorkerTickRule* rule = engine->GetWorkerTickRule();
    WorkerTickTarget* target = rule ? rule->GetTarget() : nullptr;
    if (target && target->WantsWorkerTick()) {
      payload.target = target;
      if (GetActiveTaskManager()) {
        TaskHandle<WorkerTickTask> handle = CreateTask<WorkerTickTask>({}, static_cast<int32_t>(kGameThreadIndex));
        handle.task->SetCall(&RunWorkerTickTask, &payload);
        workerWait.Hold(handle.TakeEventReference());
        DispatchTask(handle);
      } else {
        RunWorkerTickTask(&payload);  // no task system: the tick still happens, here
      }
    }
  }
  // 21. The players' replies, then the post-tick update (layout again and the overlay pass).
  if (UiApplication* app = UiApplication::Find(); app && !idle) {
    ApplyPendingReplies(*this);
    app->PostTickUpdate(true);
  }
  RunScreenCaptureStep(GetFrameCounter() + 1);
  // 22.
  workerWait.Wait();
  // 24. Frames 1 to 6 do not count towards the total tick time.
  IncrementFrameCounter();
  if (GetFrameCounter() > 6) totalTickTime += GetDeltaSeconds();
  // 25. The new scope first, then the old one goes.
  auto scope = std::make_unique<FrameScope>();
  scope->frameNumber = GetFrameCounter();
  std::swap(scope, perFrameScope);
  scope.reset();
  // 26.
  static const std::atomic<int32_t>* frameState = FindIntSetting(kFrameStateSettingName);
  ProcessState::Get().SetFrameStateFlag(frameState && frameState->load(std::memory_order_relaxed) != 0);
  // 27. Post-tick: objects destroyed this frame are freed, the core tickers, the end-of-frame
  //     binding, the engine's own post-tick.
  CollectDestroyedObjects();
  TickCoreTickers(delta);
  GetEndOfFrameBinding().ExecuteIfBound(GetFrameCounter(), delta, idle, 0);
  if (engine) engine->PostTick();
  // 28-29.
  BroadcastRuntimeEvent(RuntimeEvent::EndOfFrame);
  RunEndFrameMarkerStep();
  // 30.
  workerWait.Release();
  // The frame-rate cap: without it an uncapped loop spins a core at full speed doing nothing.
  static const std::atomic<int32_t>* maxFrameRate = FindIntSetting(kMaxFrameRateSettingName);
  const double sleep = FrameCapSleepSeconds(maxFrameRate ? maxFrameRate->load(std::memory_order_relaxed) : 0,
                                            GetFixedDeltaSeconds() > 0.0, frameStartTime, NowSeconds());
  if (sleep > 0.0) SleepSeconds(sleep);
}
