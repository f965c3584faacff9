// The menus' heaviest steps: the unlock tree's propagation through a 200-node layered tree whose
// nodes need every node of the layer above (so descendants are shared many times over), and the
// entry refresh of a catalogue-sized menu of 1,000 rows.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/central/WorldHub.h"
#include "game/framework/GameWidgetBaseTwo.h"
#include "game/framework/OptionRow.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/UnlockNode.h"
#include "game/screens/UnlockTreeScreen.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/UiApplication.h"
#include "tests/support/LocalControlWorld.h"

namespace {

struct MenuScene {
  MenuScene() {
    world.hub->ScreenManagerClass = ScreenManager::StaticClass();
    world.BeginPlay();
    manager = world.hub->GetScreenManager();
  }
  ~MenuScene() { UiApplication::Shutdown(); }
  template <class T>
  T* Make() {
    return CastObject<T>(manager->MakeWidgetInOwnersWorld(T::StaticClass()));
  }
  LocalControlWorld world;
  ScreenManager* manager = nullptr;
};

void BM_PropagateStateThroughSharedLayers(benchmark::State& state) {
  MenuScene scene;
  // One root, then 199 nodes in layers of 4 (the last layer 3), each needing the whole layer
  // above; keys 1 .. 200.
  std::vector<UnlockNode*> nodes;
  auto* root = scene.Make<UnlockNode>();
  root->Key = 1;
  nodes.push_back(root);
  std::vector<uint8_t> above{1};
  int key = 2;
  while (key <= 200) {
    std::vector<uint8_t> layer;
    for (int i = 0; i < 4 && key <= 200; ++i, ++key) {
      auto* node = scene.Make<UnlockNode>();
      node->Key = static_cast<uint8_t>(key);
      for (uint8_t r : above) node->Requirements.Add(r);
      nodes.push_back(node);
      layer.push_back(static_cast<uint8_t>(key));
    }
    above = layer;
  }
  auto* screen = scene.Make<UnlockTreeScreen>();
  auto* canvas = scene.Make<CanvasPanel>();
  for (UnlockNode* node : nodes) canvas->AddChild(node);
  screen->SetRootWidget(canvas);
  screen->BaseInitialize();
  int32_t points = 0;
  for (auto _ : state) {
    for (UnlockNode* node : nodes) node->State = UnlockNode::kOwned;
    root->State = UnlockNode::kAvailable;
    points = screen->PropagateState(root, 1);
    benchmark::DoNotOptimize(points);
  }
  state.counters["nodes"] = static_cast<double>(nodes.size());
  state.counters["points"] = points;
}
BENCHMARK(BM_PropagateStateThroughSharedLayers);

void BM_RefreshACatalogueMenuOfAThousandEntries(benchmark::State& state) {
  MenuScene scene;
  auto* menu = scene.Make<GameWidgetBaseTwo>();
  for (int i = 0; i < 1000; ++i) {
    auto* row = scene.Make<OptionRow>();
    // Every third row disabled, so the refresh skips to the first selectable one each time.
    if (i % 3 == 0) row->SetState(2);
    menu->Entries.Add(row);
  }
  for (auto _ : state) menu->RefreshEntries();
  state.counters["entries"] = menu->Entries.Num();
}
BENCHMARK(BM_RefreshACatalogueMenuOfAThousandEntries);

}  // namespace
