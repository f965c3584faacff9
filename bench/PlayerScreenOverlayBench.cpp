// The overlay's draw pass with every built layer on (status lines rebuilt every frame as the
// worst case, the picture, the map view with its position and a 100-point overview drawing, the
// player marker, labels over 200 labelled computer-controlled characters, 200 timed entries, 500
// world labels, the module point and the sub-level panel over 50 sub-levels) against replaying
// the draw list it made into a fresh surface.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/central/CentralAccess.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/PlayerScreenOverlay.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/NpcControllerBase.h"
#include "game/state/OverviewHelper.h"
#include "game/state/OverviewImage.h"
#include "runtime/modules/ModuleRegistry.h"
#include "runtime/ui/ScreenPointModule.h"
#include "runtime/world/World.h"
#include "runtime/object/Objects.h"
#include "runtime/render/TextureAsset.h"
#include "runtime/ui/DrawSurface.h"
#include "runtime/ui/FontAsset.h"
#include "tests/support/LocalControlWorld.h"

namespace {

// Builds one crowded world and overlay, then times two things against it: the overlay's full draw
// pass, and the bare surface calls needed to repeat a list recorded from that pass. Each benchmark
// constructs its own scene before its timed loop, so spawning and filling the layers is not
// measured. Both draw through the same projection into 1280 by 720 surfaces, with a new surface
// for each iteration so that entries from one pass do not pile onto the next. The status refresh
// timer is static and therefore outlives a scene, which is why it is zeroed before the passes that
// matter.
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
    overlay->MarkerTexture = CreateObject<TextureAsset>(overlay);
    CastObject<TextureAsset>(overlay->MarkerTexture.Get())->Width = 48;
    CastObject<TextureAsset>(overlay->MarkerTexture.Get())->Height = 48;
    auto* player = world.test.SpawnAt<GameCharacter>(Vector3{0.0f, 0.0f, 100.0f});
    // A plain assignment, not an or, so the marker bit ends up as the only flag set on the player.
    player->CharacterFlagBits = OverlayDraw::kMarkerCharacterBit;
    world.control->Possess(player);
    world.control->SkipViewTest = true;
    overlay->ShowNpcLabels = true;
    // Character i stands at X 300 + 10i and Y -500 + 5i, so the row runs from (300, -500) to
    // (2290, 495), all at a greater X than the view location of -600 set below.
    for (int i = 0; i < 200; ++i) {
      auto* npc = world.test.SpawnAt<GameCharacter>(Vector3{300.0f + 10.0f * i, -500.0f + 5.0f * i, 100.0f});
      auto* controller = world.test.Spawn<NpcControllerBase>();
      controller->Possess(npc);
      controller->SubclassFlag = true;
    }
    overlay->ShowSubLevelPanel = true;
    // The names differ, Part0 to Part49, while all the entries share one level path.
    for (int i = 0; i < 50; ++i)
      world.test.world().AddStreamingLevel(NameValue(("Part" + std::to_string(i)).c_str()), u"/Data/levels/NoSuch.NoSuch");
    overlay->ShowModulePoint = true;
    ModuleRegistry::Instance().FindOrLoad(NameValue(ScreenPointModule::kName));
    world.control->OverviewHelper = OverviewHelper::Create(world.control);
    OverviewImage* image = world.control->OverviewHelper->GetImage();
    // X runs from 100 to 892 in steps of 8 and Y cycles through 300 to 360. The last field is 1
    // only for points 0, 25, 50 and 75.
    for (int i = 0; i < 100; ++i)
      image->Points.Add(CanvasPoint{100.0f + 8.0f * i, 300.0f + (i % 7) * 10.0f, 0, 0, static_cast<uint8_t>(i % 25 == 0)});
    view.ViewLocation = {-600, 0, 160};
    // Entries sit 3 units apart, from Y 0 to 597, so their positions stay within the 720-high
    // surface.
    for (int i = 0; i < 200; ++i)
      overlay->TimedTextEntries.Add(TimedTextEntry{nullptr, {10.0f, 3.0f * i}, DisplayText(WideText(u"Timed entry")),
                                                   {1, 1, 1, 1}, 1.0f, false});
    // Labels run along Y 400 from X 0 to 998, so their positions stay within the 1280-wide
    // surface.
    for (int i = 0; i < 500; ++i) {
      WorldLabel label;
      label.FixedPosition = {2.0f * i, 400.0f};
      label.Text = WideText(u"World label");
      label.Colour = {1, 1, 0, 1};
      overlay->WorldLabels.Add(label);
    }
  }
  LocalControlWorld world;
  // Borrowed from the control inside world and not deleted here.
  PlayerScreenOverlay* overlay = nullptr;
  ScreenProjection view;
};

void BM_OverlayDrawPassEveryBuiltLayer(benchmark::State& state) {
  OverlayScene scene;
  size_t items = 0;
  for (auto _ : state) {
    // Must come before DrawOverlay; otherwise the timer's value would carry over from the previous
    // pass.
    PlayerScreenOverlay::StatusRefreshTimer = 0.0f;
    DrawSurface surface(1280, 720);
    surface.SetProjection(scene.view);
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
  warmUp.SetProjection(scene.view);
  scene.overlay->DrawOverlay(warmUp);
  PlayerScreenOverlay::StatusRefreshTimer = 0.0f;
  DrawSurface steady(1280, 720);
  steady.SetProjection(scene.view);
  scene.overlay->DrawOverlay(steady);
  // Copied by value, so the replay reads a fixed list that is separate from the surface that
  // recorded it.
  const std::vector<DrawListEntry> list = steady.GetDrawList();
  for (auto _ : state) {
    DrawSurface surface(1280, 720);
    for (const DrawListEntry& entry : list) {
      // Set for each entry because the text, polygon, line, outline and rectangle calls below take
      // no colour argument.
      surface.SetColour(entry.Colour);
      switch (entry.Op) {
        case DrawOp::Text:
          surface.DrawText(entry.Text.View(), entry.Font.GetAs<FontAsset>(), entry.Position, entry.Scale);
          break;
        case DrawOp::TextItem: {
          // The item is built again for each entry, so the replay's time includes wrapping the
          // text.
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
        case DrawOp::Polygon:
          // The entry has no fields of its own for a polygon: Size.X and Size.Y carry the two
          // values, and the second is cast back to the integer the call takes.
          surface.DrawPolygon(entry.Position, entry.Size.X, static_cast<int32_t>(entry.Size.Y));
          break;
        case DrawOp::Line:
          surface.DrawLine(entry.Position, entry.Size, entry.Scale);
          break;
        case DrawOp::BoxOutline:
          surface.DrawBoxOutline(entry.Position, entry.Size, entry.Scale);
          break;
        case DrawOp::MaterialRect:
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
