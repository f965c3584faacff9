/*
 * Drives a FrameLoop by hand and checks the engine start, single frames and the automatic exit.
 * The fixture writes a small engine.ini that makes StartEngine create FrameLoopTestEngine, whose
 * static members record what reached it; tests then call RunFrame directly or until an exit is
 * requested. Much of the state is process-wide, such as the config store, the settings, the frame
 * counter, the exit request and the engine object, so SetUp and TearDown reset it, and a test that
 * starts the engine twice clears the old one in between. The tests at the end need no fixture:
 * they cover a bad engine class, command line splitting and the frame cap.
 */
#include "launch/FrameLoop.h"

#include "LaunchTestSupport.h"
#include "launch/FrameMarkers.h"
#include "launch/LaunchState.h"
#include "launch/ProcessEntry.h"
#include "launch/StartupProgress.h"
#include "runtime/config/ConfigStore.h"
#include "runtime/config/SettingsRegistry.h"
#include "runtime/engine/EngineObject.h"
#include "runtime/platform/ExitRequest.h"
#include "runtime/engine/GameThread.h"
#include "runtime/engine/ProcessState.h"
#include "runtime/engine/StartupProgressScope.h"
#include "runtime/engine/WorkerTickRule.h"
#include "runtime/log/MessageCollector.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/CommandLine.h"
#include "runtime/platform/PerformanceCounter.h"
#include "core/TextEncoding.h"
#include "runtime/platform/ThreadId.h"
#include "runtime/platform/Threading.h"
#include "runtime/render/RenderSide.h"
#include "runtime/render/RenderThread.h"
#include "runtime/tasks/TaskManager.h"
#include "runtime/ui/PlayerReplyComponent.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/ui/Widget.h"
#include "runtime/world/World.h"
#include "game/central/SelfRegisteringWorldActor.h"
#include "runtime/engine/EngineViewport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <vector>

namespace {

struct TickRecord {
  float delta;
  bool idle;
};

// The engine the loop makes from the test configuration; it records what reaches it.
class FrameLoopTestEngine : public EngineObject {
  GW_CLASS(FrameLoopTestEngine, EngineObject)

 public:
  // Static because the loop creates the engine from its configured class name, so a test has no
  // instance to prepare beforehand. The values outlive each engine, which is why SetUp clears
  // them.
  static inline std::vector<TickRecord> ticks;
  static inline int starts = 0;
  static inline bool allowWorker = true;
  void Start() override {
    Super::Start();
    ++starts;
  }
  void Tick(float delta, bool idle) override {
    Super::Tick(delta, idle);
    ticks.push_back({delta, idle});
  }
  bool AllowsWorkerTick() const override { return allowWorker; }
};

// The counters are atomic because the worker writes them while the test thread reads them. wants
// is a plain bool and is changed only between frames, when no task is running.
struct CountingTarget : WorkerTickTarget {
  bool wants = true;
  std::atomic<int> ticks{0};
  std::atomic<uint32_t> thread{0};
  std::atomic<bool> stillRunning{false};
  bool WantsWorkerTick() const override { return wants; }
  void WorkerTick(float) override {
    // Stays true across the sleep, so a frame that returned without waiting would be caught either
    // by this flag or by a count that is one short.
    stillRunning = true;
    thread = GetCurrentThreadId();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the game thread must wait for this
    ++ticks;
    stillRunning = false;
  }
};

struct NoIdleViewport : EngineViewport {
  bool AllowsIdle() const override { return false; }
};

struct FrameLoopTest : testing::Test {
  TempDir folder;
  FrameLoop loop;
  // phaseCalls keeps each module loading call in order; failingPhases lists the loader and phase
  // pairs for which the hook answers false.
  std::vector<std::pair<ModuleLoader, int>> phaseCalls;
  std::vector<std::pair<ModuleLoader, int>> failingPhases;

  void SetUp() override {
    folder.Write("data/engine.ini", "[Engine]\nEngineClass=FrameLoopTestEngine\n");
    SetConfigStore(std::make_unique<ConfigStore>(folder.Path() / "data", folder.Path() / "user"));
    FrameLoopTestEngine::ticks.clear();
    FrameLoopTestEngine::starts = 0;
    FrameLoopTestEngine::allowWorker = true;
    ResetExitRequest();
    ResetLaunchState();
    SetFrameCounter(0);
    FrameCountLimitMode = false;
    // A fixed step makes the figures independent of the machine's speed. 0.125 is exact in binary,
    // so sums of it carry no rounding error.
    SetFixedDeltaSeconds(0.125);
    RecordGameThread();
    // Stands in for real module loading, so a test can choose where the start fails. It captures
    // the fixture, which also owns the loop, so the pointer stays valid as long as the hook.
    loop.loadPhaseModules = [this](ModuleLoader loader, int phase) {
      phaseCalls.emplace_back(loader, phase);
      for (const auto& failing : failingPhases)
        if (failing == std::make_pair(loader, phase)) return false;
      return true;
    };
  }
  void TearDown() override {
    if (EngineObject* engine = GetEngineObject()) {
      // Taken out of the global slot before it is destroyed, so nothing can reach a dying engine
      // through GetEngineObject.
      SetEngineObject(nullptr);
      Destroy(engine);
      CollectDestroyedObjects();
    }
    // The registry outlives the fixture, and a value of 1 left by an idle test would make later
    // tests sleep.
    SettingsRegistry::Get().Find(kIdleSettingName)->SetFromText(u"0", kSettingSourceGame);
    SetFixedDeltaSeconds(0);
    UseRealPerformanceCounter();
    ClearForcedThreadingSupport();
    DeleteConfigStore();
    ResetExitRequest();
    FrameCountLimitMode = false;
  }
  // The safety bound turns an exit that never comes into a wrong frame count instead of a hang.
  int RunUntilExit(int safety = 1000) {
    int frames = 0;
    while (!IsExitRequested() && frames < safety) {
      loop.RunFrame();
      ++frames;
    }
    return frames;
  }
};

}  // namespace

TEST_F(FrameLoopTest, AutomaticExitFigures) {
  struct Case {
    const char16_t* switches;
    uint64_t frames;
    double tickTime;
  };
  // -frames=5: the request comes when the counter at the exit test is 6, and that frame ends.
  // -seconds: frames 1 to 6 add nothing, and the total must exceed the limit.
  const Case cases[] = {
      {u"-frames=5", 7, 0.125},
      {u"-frames=1", 3, 0.0},
      {u"-seconds=1", 16, 1.25},     // 1.0 after frame 14 is not more than 1
      {u"-seconds=0.9", 15, 1.125},  // 1.0 after frame 14 is
      {u"-frames=100 -seconds=0.25", 10, 0.5},
  };
  // After frame n the total is (n - 6) x 0.125. With -seconds=0.25 it is 0.25 after frame 8, which
  // is not above the limit, and 0.375 after frame 9. The request therefore comes in frame 10,
  // which still finishes: the counter ends at 10 and the total at 0.5, long before the limit of
  // 100 frames.
  for (const Case& c : cases) {
    // The exit request, the counter and the mode are left over from the case before. Without this
    // reset RunUntilExit would return at once.
    ResetExitRequest();
    SetFrameCounter(0);
    FrameCountLimitMode = false;
    ASSERT_TRUE(SetRuntimeCommandLine(c.switches));
    ASSERT_EQ(loop.StartEngine(), 0);
    RunUntilExit();
    EXPECT_EQ(GetFrameCounter(), c.frames) << Utf16ToUtf8(c.switches);
    // The same loop object serves all cases, so this also shows that no time is carried over from
    // the previous one.
    EXPECT_DOUBLE_EQ(loop.totalTickTime, c.tickTime) << Utf16ToUtf8(c.switches);
    SetEngineObject(nullptr);
  }
}

TEST_F(FrameLoopTest, FrameLimitCountsOnlyInFrameCountLimitModeAndStartResetsTheLimits) {
  SetRuntimeCommandLine(u"");
  // Both limits get values no switch asked for, so the zeros below can only come from StartEngine.
  loop.runTimeLimit = 99;
  loop.frameCountLimit = 2;
  ASSERT_EQ(loop.StartEngine(), 0);
  EXPECT_EQ(loop.runTimeLimit, 0);
  EXPECT_EQ(loop.frameCountLimit, 0u);
  loop.frameCountLimit = 2;  // mode off: the limit alone stops nothing
  for (int i = 0; i < 10; ++i) loop.RunFrame();
  EXPECT_FALSE(IsExitRequested());
}

TEST_F(FrameLoopTest, IdleFramesSleepAndStillTickWithIdleSet) {
  SetRuntimeCommandLine(u"");
  ASSERT_EQ(loop.StartEngine(), 0);
  loop.RunFrame();
  EXPECT_FALSE(FrameLoopTestEngine::ticks.back().idle);  // the idle setting is 0 by default

  SettingsRegistry::Get().Find(kIdleSettingName)->SetFromText(u"1", kSettingSourceGame);
  const auto before = std::chrono::steady_clock::now();
  loop.RunFrame();
  // Only a lower bound is checked, since a busy machine may sleep longer. The sleep does not
  // change the delta, which stays at the fixed step.
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::duration<double>(FrameLoop::kIdleSleepSeconds));
  EXPECT_TRUE(FrameLoopTestEngine::ticks.back().idle);
  EXPECT_FLOAT_EQ(FrameLoopTestEngine::ticks.back().delta, 0.125f);

  NoIdleViewport busy;
  // One viewport that refuses idling is enough to keep the frame busy although the setting is on.
  // The context points at a local object, so it is removed before the test ends and the engine is
  // torn down.
  GetEngineObject()->GetWorldContexts().Add(WorldContext{WeakObjectRef(), &busy});
  loop.RunFrame();
  EXPECT_FALSE(FrameLoopTestEngine::ticks.back().idle);
  GetEngineObject()->GetWorldContexts().Empty();
  {
    // Blocks idling only while it lives; the frame after the closing brace is idle again.
    IdleBlocker blocker;
    loop.RunFrame();
    EXPECT_FALSE(FrameLoopTestEngine::ticks.back().idle);
  }
  loop.RunFrame();
  EXPECT_TRUE(FrameLoopTestEngine::ticks.back().idle);
}

namespace {

// A widget that counts its ticks and the deltas they had.
class FrameLoopTestWidget : public Widget {
  GW_CLASS(FrameLoopTestWidget, Widget)
 public:
  std::vector<float> deltas;
  void Tick(const WidgetGeometry& geometry, float delta) override {
    Super::Tick(geometry, delta);
    deltas.push_back(delta);
  }
};

// A viewport that shows widgets, with one player.
struct WidgetViewport : EngineViewport {
  // The content does not matter. The holder exists so that its strong count can show whether the
  // frame kept a reference.
  SharedHolder<void> widget = MakeShared<int>(7);
  WeakObjectRef player;
  bool IsWidgetViewport() const override { return true; }
  SharedHolder<void> GetViewportWidget() const override { return widget; }
  int32_t GetPlayerCount() const override { return 1; }
  WeakObjectRef GetPlayer(int32_t) const override { return player; }
};

}  // namespace

TEST_F(FrameLoopTest, WidgetApplicationStepsRunOnNonIdleFramesAndApplyThePlayersReplies) {
  SetRuntimeCommandLine(u"");
  ASSERT_EQ(loop.StartEngine(), 0);
  UiApplication* app = UiApplication::Find();
  ASSERT_NE(app, nullptr) << "made when the engine starts";
  // The application may have counted work already, so the test compares against these starting
  // values and not against zero.
  const uint64_t updates = app->GetFrameUpdates();
  const uint64_t applied = app->GetAppliedReplyCount();
  auto* widget = CreateObject<FrameLoopTestWidget>();
  widget->AddToScreen(0);

  ObjectBase* player = CreateObject(ObjectBase::StaticClass());
  // The viewport hands out only the player, so the component is created inside the player under
  // its fixed name, where the frame can find it.
  auto* replies = static_cast<PlayerReplyComponent*>(
      CreateObject(PlayerReplyComponent::StaticClass(), player, NameValue(kPlayerReplyComponentName)));
  // Both values differ from the default reply, which has Handled false and 7 in this byte, so the
  // reset after the frame can be seen.
  replies->PendingReply.Handled = true;
  replies->PendingReply.ModeBytes[1] = 9;
  replies->UserIndex = 3;
  WidgetViewport viewport;
  viewport.player.Set(player);
  GetEngineObject()->GetWorldContexts().Add(WorldContext{WeakObjectRef(), &viewport});

  loop.RunFrame();
  EXPECT_EQ(app->GetFrameUpdates(), updates + 1);
  EXPECT_EQ(widget->deltas, (std::vector<float>{0.125f}));
  EXPECT_EQ(app->GetAppliedReplyCount(), applied + 1);
  // A count of 1 means that only the viewport's own holder is left.
  EXPECT_EQ(viewport.widget.GetController()->GetStrongCount(), 1) << "the frame released its path";
  EXPECT_FALSE(replies->PendingReply.Handled) << "reset to the default reply";
  EXPECT_EQ(replies->PendingReply.ModeBytes[1], 7);

  // Idle frames run none of the widget steps.
  GetEngineObject()->GetWorldContexts().Empty();
  SettingsRegistry::Get().Find(kIdleSettingName)->SetFromText(u"1", kSettingSourceGame);
  loop.RunFrame();
  EXPECT_EQ(app->GetFrameUpdates(), updates + 1);
  EXPECT_EQ(widget->deltas.size(), 1u);
  // The application goes first, while the widget it was showing still exists.
  UiApplication::Shutdown();
  Destroy(widget);
  Destroy(player);
}

TEST_F(FrameLoopTest, EachFrameTellsTheProcessStateWhetherTheFrameStateSettingIsOn) {
  SetRuntimeCommandLine(u"");
  ASSERT_EQ(loop.StartEngine(), 0);
  Setting* setting = SettingsRegistry::Get().Find(kFrameStateSettingName);
  ASSERT_NE(setting, nullptr);
  // Any value other than zero counts as on, the negative one included. The zeros between them show
  // that the flag is also cleared again.
  for (const char16_t* value : {u"3", u"0", u"-1", u"0"}) {
    SCOPED_TRACE(std::string(value, value + 1));
    setting->SetFromText(value, kSettingSourceGame);
    ProcessState::Get().SetFrameStateFlag(value[0] == u'0');  // the opposite, so the frame must set it
    loop.RunFrame();
    EXPECT_EQ(ProcessState::Get().GetFrameStateFlag(), value[0] != u'0');
  }
}

TEST_F(FrameLoopTest, WorkerTaskRunsOnAWorkerAndIsAwaitedWithinTheFrame) {
  // The workers have to exist before the first frame, or there would be no other thread to run the
  // tick.
  GetTaskManager().Start(kGameThreadIndex);
  SetRuntimeCommandLine(u"");
  ASSERT_EQ(loop.StartEngine(), 0);
  CountingTarget target;
  // The rule keeps a pointer to a local object, so it is cleared at the end of the test, before
  // TearDown deals with the engine.
  GetEngineObject()->GetWorkerTickRule()->SetTarget(&target);
  for (int i = 0; i < 5; ++i) {
    loop.RunFrame();
    EXPECT_EQ(target.ticks, i + 1);  // done before the frame returned
    EXPECT_FALSE(target.stillRunning);
  }
  EXPECT_NE(target.thread.load(), GetCurrentThreadId());

  // The two refusals are tried one at a time: first the target does not want the tick while the
  // engine allows it, then the engine forbids it while the target wants it.
  target.wants = false;
  loop.RunFrame();
  FrameLoopTestEngine::allowWorker = false;
  target.wants = true;
  loop.RunFrame();
  EXPECT_EQ(target.ticks, 5);  // no task, no wait
  GetEngineObject()->GetWorkerTickRule()->SetTarget(nullptr);
}

TEST_F(FrameLoopTest, RenderWorkRunsInlineWithoutARenderThreadAndOnItWithOne) {
  GetTaskManager().Start(kGameThreadIndex);
  SetRuntimeCommandLine(u"");
  ASSERT_EQ(loop.StartEngine(), 0);
  // The counts are process-wide, so what earlier tests rendered must not be included.
  ResetRenderSideCounts();
  EXPECT_TRUE(RunsRenderWorkInline());
  loop.RunFrame();
  RenderSideCounts counts = GetRenderSideCounts();
  EXPECT_EQ(counts.framesStarted, 1u);
  EXPECT_EQ(counts.markersBegun, 1u);
  EXPECT_EQ(counts.markersEnded, 1u);
  EXPECT_EQ(counts.lastMarkerColour, kBeginFrameMarkerColour);
  EXPECT_EQ(counts.lastThreadId, GetCurrentThreadId());
  EXPECT_EQ(counts.lastMarkerName, u"Frame " + Utf8ToUtf16(std::to_string(GetFrameMarkerCount())));

  ASSERT_TRUE(StartRenderThread());
  EXPECT_FALSE(RunsRenderWorkInline());
  for (int i = 0; i < 3; ++i) loop.RunFrame();
  // Without this wait the counts could be read while the render thread still has frames queued.
  FlushRenderThreadAtExit();  // waits until the render thread has run what was queued before it
  counts = GetRenderSideCounts();
  // One frame ran inline and three on the render thread, because the counts were not reset in
  // between. A marker depth of 0 means every begin had its end.
  EXPECT_EQ(counts.framesStarted, 4u);
  EXPECT_EQ(counts.markersBegun, 4u);
  EXPECT_EQ(counts.markerDepth, 0);
  EXPECT_NE(counts.lastThreadId, GetCurrentThreadId());
  StopRenderThread();
}

TEST_F(FrameLoopTest, ExitFlushDoesNotWaitForARenderThreadThatHasStopped) {
  GetTaskManager().Start(kGameThreadIndex);
  ASSERT_TRUE(StartRenderThread());
  StopRenderThread();
  // Stopped before the flush, and asked to stop just before it: both end. (The flush runs on a
  // helper thread only so that a hang fails the test instead of blocking it.)
  auto first = std::async(std::launch::async, [] { FlushRenderThreadAtExit(); });
  ASSERT_EQ(first.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  ASSERT_TRUE(StartRenderThread());
  GetTaskManager().RequestReturn(kRenderThreadIndex);
  auto second = std::async(std::launch::async, [] { FlushRenderThreadAtExit(); });
  ASSERT_EQ(second.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  StopRenderThread();
}

TEST_F(FrameLoopTest, PhaseFiveFailingInLoaderOneStopsTheStart) {
  SetRuntimeCommandLine(u"");
  failingPhases = {{ModuleLoader::Engine, kLastLoadingPhase}};
  EXPECT_EQ(loop.StartEngine(), 1);
  // The engine's modules come before the project's, so a failure here means the project loader is
  // never asked.
  EXPECT_EQ(phaseCalls, (std::vector<std::pair<ModuleLoader, int>>{{ModuleLoader::Engine, kLastLoadingPhase}}));
  EXPECT_EQ(FrameLoopTestEngine::starts, 0);
  EXPECT_TRUE(IsExitRequested());
  // The failure falls between initialising the engine and starting it: the object is there and
  // initialised, but Start was not called.
  EXPECT_TRUE(GetEngineObject()->IsInitialised());

  ResetExitRequest();
  SetEngineObject(nullptr);
  phaseCalls.clear();
  failingPhases = {{ModuleLoader::Project, kLastLoadingPhase}};
  EXPECT_EQ(loop.StartEngine(), 1);
  // This time the engine loader succeeds and is recorded first, and the project loader's failure
  // is the second call.
  EXPECT_EQ(phaseCalls.size(), 2u);
  EXPECT_EQ(FrameLoopTestEngine::starts, 0);
}

namespace {

// Records the progress scope events while it lives: one letter each (O opened, S shown, T step,
// E ended), and the work each scope had done when it ended.
struct ProgressScopeRecorder {
  std::string events;
  std::vector<float> endedWork;
  std::vector<const MessageCollector*> contexts;
  ProgressScopeRecorder() {
    SetProgressScopeListener([this](ProgressScopeEvent event, const ProgressScopeRecord& record) {
      // The event's number picks the letter, so the letters must stay in the order of the enum.
      events += "OSTE"[static_cast<int>(event)];
      if (event == ProgressScopeEvent::Opened) contexts.push_back(record.Context);
      if (event == ProgressScopeEvent::Ended) endedWork.push_back(record.CompletedWork);
    });
  }
  // The listener holds a pointer to this recorder, so it must be gone before the recorder is.
  ~ProgressScopeRecorder() { SetProgressScopeListener({}); }
};

}  // namespace

TEST_F(FrameLoopTest, TheEngineStartRunsInsideTheMainProgressScopeAndEndsBothScopesEvenWhenItFails) {
  SetRuntimeCommandLine(u"");
  // Made before the start, so that both scopes can be checked to carry this same collector as
  // their context.
  const MessageCollector* collector = CreateMessageCollector();
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    ResetExitRequest();
    SetEngineObject(nullptr);
    if (fails) failingPhases = {{ModuleLoader::Engine, kLastLoadingPhase}};
    ProgressScopeRecorder recorder;
    EXPECT_EQ(StartEngineWithProgress(loop), fails ? 1 : 0);
    // The main scope, shown and stepped twice; inside it the engine's, shown and stepped three
    // times; the engine's ends first.
    EXPECT_EQ(recorder.events, "OSTTOSTTTEE");
    // The engine's scope ends first, so its total comes first. A failed start must report the full
    // work as well, or progress would stop short.
    EXPECT_EQ(recorder.endedWork, (std::vector<float>{kEngineProgressTotal, kMainProgressTotal}));
    EXPECT_EQ(recorder.contexts, (std::vector<const MessageCollector*>{collector, collector}));
  }
}

TEST_F(FrameLoopTest, StartModuleAndStartObjectOnlyWithThreading) {
  SetRuntimeCommandLine(u"");
  ForceThreadingSupport(false);
  ASSERT_EQ(loop.StartEngine(), 0);
  EXPECT_EQ(loop.startObject, nullptr);
  EXPECT_FALSE(loop.startModuleInterface);
  SetEngineObject(nullptr);
  ForceThreadingSupport(true);
  ASSERT_EQ(loop.StartEngine(), 0);
  EXPECT_NE(loop.startObject, nullptr);
  EXPECT_TRUE(loop.startModuleInterface);
  // The module is shut down and then unloaded, so the registry does not carry it into later tests.
  loop.startModuleInterface->Shutdown();
  ModuleRegistry::Instance().Unload(NameValue(kStartModuleName), true);
}

TEST_F(FrameLoopTest, TheEngineMakesTheConfiguredViewportObjectAndShowsItTheGameWorldsHub) {
  folder.Write("data/engine.ini",
               "[Engine]\nEngineClass=FrameLoopTestEngine\nViewportClass=SelfRegisteringWorldActor\n"
               "GameWideClass=GameWideObjectBase\n");
  // The store from SetUp was built from the earlier engine.ini, so a new one is set after the file
  // is rewritten.
  SetConfigStore(std::make_unique<ConfigStore>(folder.Path() / "data", folder.Path() / "user"));
  SetRuntimeCommandLine(u"");
  ASSERT_EQ(loop.StartEngine(), 0);
  auto* viewport = CastObject<SelfRegisteringWorldActor>(GetEngineObject()->GetViewportObject());
  ASSERT_NE(viewport, nullptr);
  World* world = GetEngineObject()->GetGameWorld();
  ASSERT_NE(world, nullptr);
  ASSERT_NE(world->GetGameWideOwner(), nullptr);
  EXPECT_EQ(viewport->Hub.Get(), world->GetGameWideOwner());
  EXPECT_TRUE(viewport->RunFixedCommand()) << "the shown world has its local player";
  SetEngineObject(nullptr);

  // A class that is no viewport class makes none, and says so.
  folder.Write("data/engine.ini", "[Engine]\nEngineClass=FrameLoopTestEngine\nViewportClass=WorkerTickRule\n");
  SetConfigStore(std::make_unique<ConfigStore>(folder.Path() / "data", folder.Path() / "user"));
  LogCapture log;
  // A wrong viewport class is only logged and the start still succeeds, unlike a wrong engine
  // class, which ends the process.
  ASSERT_EQ(loop.StartEngine(), 0);
  EXPECT_EQ(GetEngineObject()->GetViewportObject(), nullptr);
  EXPECT_TRUE(log.HasError("no viewport class \"WorkerTickRule\""));
}

TEST(FrameLoopDeathTest, AnEngineClassThatIsMissingOrNoEngineStopsNamingIt) {
  // In this style the child runs the test binary afresh instead of continuing from a bare fork,
  // which matters when earlier tests have started threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The first name belongs to no class, the second to a class that is not an engine. Both must
  // give the same message with the name in it.
  for (const char* name : {"NoSuchEngineClass", "WorkerTickRule"}) {
    TempDir folder;
    folder.Write("data/engine.ini", std::string("[Engine]\nEngineClass=") + name + "\n");
    SetConfigStore(std::make_unique<ConfigStore>(folder.Path() / "data", folder.Path() / "user"));
    FrameLoop loop;
    EXPECT_EXIT(loop.StartEngine(), testing::ExitedWithCode(1), std::string("no engine class \"") + name);
    // The exit happens in the child process, so the parent still has its store to delete.
    DeleteConfigStore();
  }
}

TEST(SplitCommandLineTest, SwitchesLoseTheirDashWordsStayAndOrderIsKept) {
  std::vector<std::u16string> words, switches;
  SplitCommandLine(u"first -a - tool=x \"-b c\" last", words, switches);
  // A dash on its own becomes an empty switch. The quotes keep "-b c" together as one switch, and
  // tool=x stays a word because it has no dash.
  EXPECT_EQ(words, (std::vector<std::u16string>{u"first", u"tool=x", u"last"}));
  EXPECT_EQ(switches, (std::vector<std::u16string>{u"a", u"", u"b c"}));
}

TEST(FrameCapTest, SleepsOutTheRestOfTheFrameUnlessUncappedOrFixed) {
  struct Case {
    int32_t rate;
    bool fixedStep;
    double start, now, sleep;
  };
  const Case cases[] = {
      {60, false, 10.0, 10.0, 1.0 / 60.0},
      {60, false, 10.0, 10.01, 1.0 / 60.0 - 0.01},
      {60, false, 10.0, 10.5, 0.0},  // late already
      {0, false, 10.0, 10.0, 0.0},    // uncapped
      {-5, false, 10.0, 10.0, 0.0},
      {60, true, 10.0, 10.0, 0.0},    // -fixed-dt stays uncapped
      {1000, false, 0.0, 0.0, 0.001},
  };
  // At 60 frames a second a frame lasts about 16.67 ms; with 10 ms already used, about 6.67 ms are
  // left to sleep. A frame that is already late gives 0, never a negative time.
  for (const Case& c : cases) EXPECT_NEAR(FrameCapSleepSeconds(c.rate, c.fixedStep, c.start, c.now), c.sleep, 1e-9) << c.rate;
  ASSERT_NE(SettingsRegistry::Get().Find(kMaxFrameRateSettingName), nullptr);
  EXPECT_EQ(SettingsRegistry::Get().Find(kMaxFrameRateSettingName)->GetInt(), 60);
}

// Refusal has to hold in both places: CanParse says no, and SetFromText reports the text as
// unparsable and leaves the stored 60 alone. The last text is the smallest 32-bit integer.
TEST(FrameCapTest, ARateBelowZeroIsRefusedAndTheDefaultStays) {
  Setting& rate = *SettingsRegistry::Get().Find(kMaxFrameRateSettingName);
  for (const char16_t* text : {u"-5", u"-1", u"-2147483648"}) {
    EXPECT_FALSE(rate.CanParse(text)) << Utf16ToUtf8(text);
    EXPECT_EQ(rate.SetFromText(text, kSettingSourceSections), SettingSetResult::Unparsable);
    EXPECT_EQ(rate.GetInt(), 60);
  }
  EXPECT_TRUE(rate.CanParse(u"0")) << "0 stays: uncapped";
}
