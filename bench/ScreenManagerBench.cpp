// The screen manager's busiest paths: navigating to a screen and back among 50 open screens
// whose root holds 20 menus of 30 entries each, and 30 popups aged and laid out each frame.
#include <benchmark/benchmark.h>

#include "game/central/WorldHub.h"
#include "game/framework/GameWidgetBaseTwo.h"
#include "game/framework/OptionRow.h"
#include "game/screens/PopupWidget.h"
#include "game/screens/ScreenBase.h"
#include "game/screens/ScreenManager.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/UiApplication.h"
#include "tests/support/LocalControlWorld.h"

namespace {

// Drives a screen manager obtained from a hub in a test world, either by switching screens or by
// running whole interface frames. ManagerScene sets up the world, makes widgets through the
// manager and steps the frame; the benchmarks fill it before timing. This class and the next
// differ only in type, which lets navigation by class ask for a screen that is not one of those
// already made.
class BenchOpenScreen : public ScreenBase {
  GW_CLASS(BenchOpenScreen, ScreenBase)
};
class BenchTargetScreen : public ScreenBase {
  GW_CLASS(BenchTargetScreen, ScreenBase)
};

}  // namespace

// There are no members to describe; the cast only marks the parameter as used.
GW_DESCRIBE_CLASS(BenchOpenScreen, d) { (void)d; }
GW_DESCRIBE_CLASS(BenchTargetScreen, d) { (void)d; }

namespace {

struct ManagerScene {
  ManagerScene() {
    // The class is chosen before play begins, and the manager is fetched only afterwards.
    world.hub->ScreenManagerClass = ScreenManager::StaticClass();
    world.BeginPlay();
    manager = world.hub->GetScreenManager();
  }
  // A destructor body runs before the members are destroyed, so the shared UI application shuts
  // down while world still exists.
  ~ManagerScene() { UiApplication::Shutdown(); }
  template <class T>
  T* Make() {
    return CastObject<T>(manager->MakeWidgetInOwnersWorld(T::StaticClass()));
  }
  // One frame in fixed order: the manager ticks first, then the UI application updates, then its
  // post-tick step runs.
  void Frame(float delta) {
    manager->Tick(delta);
    UiApplication::Get().UpdateFrame(delta);
    UiApplication::Get().PostTickUpdate(true);
  }
  LocalControlWorld world;
  ScreenManager* manager = nullptr;
};

void BM_NavigateToAndBackAmongOpenScreens(benchmark::State& state) {
  ManagerScene scene;
  ScreenManager* manager = scene.manager;
  auto* root = scene.Make<BenchOpenScreen>();
  auto* canvas = scene.Make<CanvasPanel>();
  for (int m = 0; m < 20; ++m) {
    auto* menu = scene.Make<GameWidgetBaseTwo>();
    // Across the 20 menus this makes 600 rows.
    for (int e = 0; e < 30; ++e) menu->Entries.Add(scene.Make<OptionRow>());
    canvas->AddChild(menu);
  }
  root->SetRootWidget(canvas);
  root->BaseInitialize();
  // Starts at 1 because root is the first of the 50 screens; this adds the other 49.
  for (int i = 1; i < 50; ++i) scene.Make<BenchOpenScreen>();
  manager->RootMenu = root;
  manager->NavigateToScreen(root);
  for (auto _ : state) {
    benchmark::DoNotOptimize(manager->NavigateTo(BenchTargetScreen::StaticClass()));
    // Returning to root makes each iteration begin from the same screen.
    benchmark::DoNotOptimize(manager->NavigateToScreen(root));
  }
  state.counters["open"] = manager->OpenScreens.Num();
}
BENCHMARK(BM_NavigateToAndBackAmongOpenScreens);

void BM_ThirtyPopupsAgedAndLaidOutPerFrame(benchmark::State& state) {
  ManagerScene scene;
  ScreenManager* manager = scene.manager;
  manager->WidgetClassMap.Add(NameValue(ScreenManager::PopupName), LazyObjectReference(WideText(u"PopupWidget")));
  DynamicArray<WideText> lines;
  lines.Add(WideText(u"A popup line"));
  for (int i = 0; i < 30; ++i) manager->ShowPopup(lines, 1.0e9f, false, nullptr, 0, 0.0f, 0, false, 7, 0.0f, false);
  for (auto _ : state) scene.Frame(1.0f / 60.0f);
  // Read after the last frame, so it shows how many popups are still queued.
  state.counters["popups"] = manager->PopupQueue.Num();
}
BENCHMARK(BM_ThirtyPopupsAgedAndLaidOutPerFrame);

}  // namespace
