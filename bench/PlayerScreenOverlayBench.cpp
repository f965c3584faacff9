// The overlay's draw pass with its built layers on (status lines rebuilt every frame as the
// worst case, the picture, the map view, 200 timed entries and 500 world labels) against
// replaying the draw list it made into a fresh surface.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/central/CentralAccess.h"
#include "game/central/PlayerScreenOverlay.h"
#include "runtime/object/Objects.h"
#include "runtime/render/TextureAsset.h"
#include "runtime/ui/DrawSurface.h"
#include "runtime/ui/FontAsset.h"
#include "tests/support/LocalControlWorld.h"

namespace {

struct OverlayScene {
  OverlayScene() {
    world.hub->CreateProgressCatalog();
    world.test.BeginPlay();
    overlay = GetOverlayOfControl(world.control);
    overlay->ShowStatusLines = true;
    overlay->ShowPicture = true;
    auto* picture = CreateObject<TextureAsset>(overlay);
    picture->Width = 640;
    picture->Height = 480;
    overlay->PictureTexture = picture;
    world.control->HelperMode = 1;
    for (int i = 0; i < 200; ++i)
      overlay->TimedTextEntries.Add(TimedTextEntry{nullptr, {10.0f, 3.0f * i}, DisplayText(WideText(u"Timed entry")),
                                                   {1, 1, 1, 1}, 1.0f, false});
    for (int i = 0; i < 500; ++i) {
      WorldLabel label;
      label.FixedPosition = {2.0f * i, 400.0f};
      label.Text = WideText(u"World label");
      label.Colour = {1, 1, 0, 1};
      overlay->WorldLabels.Add(label);
    }
  }
  LocalControlWorld world;
  PlayerScreenOverlay* overlay = nullptr;
};

void BM_OverlayDrawPassEveryBuiltLayer(benchmark::State& state) {
  OverlayScene scene;
  size_t items = 0;
  for (auto _ : state) {
    PlayerScreenOverlay::StatusRefreshTimer = 0.0f;
    DrawSurface surface(1280, 720);
    scene.overlay->DrawOverlay(surface);
    items = surface.GetDrawList().size();
    benchmark::DoNotOptimize(items);
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_OverlayDrawPassEveryBuiltLayer);

void BM_OverlayDrawListReplay(benchmark::State& state) {
  OverlayScene scene;
  // The list of a steady frame: the map target exists and the status lines are rebuilt.
  DrawSurface warmUp(1280, 720);
  scene.overlay->DrawOverlay(warmUp);
  PlayerScreenOverlay::StatusRefreshTimer = 0.0f;
  DrawSurface steady(1280, 720);
  scene.overlay->DrawOverlay(steady);
  const std::vector<DrawListEntry> list = steady.GetDrawList();
  for (auto _ : state) {
    DrawSurface surface(1280, 720);
    for (const DrawListEntry& entry : list) {
      surface.SetColour(entry.Colour);
      switch (entry.Op) {
        case DrawOp::Text:
          surface.DrawText(entry.Text.View(), entry.Font.GetAs<FontAsset>(), entry.Position, entry.Scale);
          break;
        case DrawOp::TextItem: {
          ScreenTextItem item(entry.Position, entry.Colour);
          item.Text = DisplayText(entry.Text);
          item.Font = entry.Font.GetAs<FontAsset>();
          surface.DrawItem(item);
          break;
        }
        case DrawOp::ScreenItem:
          surface.DrawScreenItem(entry.Texture.GetAs<TextureAsset>(), entry.Position, entry.Size, entry.SourcePosition,
                                 entry.SourceSize, entry.Colour, entry.Blend, entry.Rotation, entry.Pivot);
          break;
        default:
          surface.DrawMaterialRect(nullptr, entry.Position, entry.Size);
          break;
      }
    }
    benchmark::DoNotOptimize(surface.GetDrawList().size());
  }
  state.counters["items"] = static_cast<double>(list.size());
}
BENCHMARK(BM_OverlayDrawListReplay);

}  // namespace
