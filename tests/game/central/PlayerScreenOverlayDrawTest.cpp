/*
 * Draws the player's screen overlay in a local control's world and checks what comes out: the draw
 * list in order, the overlay's own fields, and the texels of its map target. The fixture creates
 * the catalogue, begins play and fetches the overlay; a test then sets switches or data on it,
 * draws to a new 1280 by 720 surface and reads the entries back. Several tests draw more than
 * once, because a frame can leave state that the next one uses or removes. Tests without the
 * fixture cover static helpers and the way the level's rules object decides the overlay's class.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/central/CentralAccess.h"
#include "game/central/PlayerScreenOverlay.h"
#include "game/central/ProgressCatalog.h"
#include "runtime/assets/DataClassLoader.h"
#include "game/central/ProgramContext.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/NpcControllerBase.h"
#include "game/framework/GameActorBase.h"
#include "game/library/ProgressGatedActors.h"
#include "game/library/GlobalModeValue.h"
#include "game/state/OverviewHelper.h"
#include "game/state/OverviewImage.h"
#include "runtime/modules/ModuleRegistry.h"
#include "runtime/ui/ScreenPointModule.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/object/Objects.h"
#include "runtime/render/DrawableRenderTarget.h"
#include "runtime/render/TextureAsset.h"
#include "runtime/ui/DrawSurface.h"
#include "runtime/ui/UserWidget.h"
#include "runtime/world/StreamingLevel.h"
#include "runtime/world/WorldQueries.h"
#include "tests/support/LocalControlWorld.h"

namespace {

using namespace OverlayDraw;

// Both add calls return the element's index, so adding "a" a second time gives 0 and the count
// stays at 2.
TEST(StatusLineMapTest, AnEqualKeyReplacesTheElementInPlace) {
  StatusLineMap map;
  EXPECT_EQ(map.AddPair(WideText(u"a"), WideText(u"1")), 0);
  EXPECT_EQ(map.AddPair(WideText(u"b"), WideText(u"2")), 1);
  EXPECT_EQ(map.AddKey(WideText(u"a")), 0);
  EXPECT_EQ(map.Num(), 2);
  // AddKey on an existing key also resets its value: the "1" stored with "a" is gone.
  EXPECT_TRUE(map[0].Value.IsEmpty());
  // The stored key is lower-case, so this lookup also fixes that the comparison is case-sensitive.
  EXPECT_EQ(map.Find(WideText(u"A")), -1) << "keys compare as texts";
  map.Empty();
  EXPECT_EQ(map.Num(), 0);
  EXPECT_EQ(map.Find(WideText(u"b")), -1);
}

// The second count is optional: 10 gives "3 / 10", while 0 and -1 both leave out the slash and the
// number. The first count is written even when it is 0.
TEST(StatusPieceTest, TheSecondCountShowsOnlyAboveZero) {
  const struct {
    int32_t first, second;
    const char16_t* expected;
  } cases[] = {
      {3, 10, u" in Default: 3 / 10;"},
      {3, 0, u" in Default: 3;"},
      {0, -1, u" in Default: 0;"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PlayerScreenOverlay::MakeStatusPiece(WideText(u"Default"), c.first, c.second), WideText(c.expected))
        << c.first << " " << c.second;
}

// Shared set-up for the draw tests. StatusRefreshTimer is static, so it outlives the overlay and
// the world; it is zeroed before and after a test so that no test inherits a running timer and
// skips its first rebuild of the status lines.
class OverlayDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(world.control, nullptr);
    // Tests add group keys and widget classes to this catalogue through GetProgressCatalog() after
    // play has begun, so the overlay has to read them while drawing.
    world.hub->CreateProgressCatalog();
    world.test.BeginPlay();
    overlay = GetOverlayOfControl(world.control);
    ASSERT_NE(overlay, nullptr);
    PlayerScreenOverlay::StatusRefreshTimer = 0.0f;
  }
  void TearDown() override { PlayerScreenOverlay::StatusRefreshTimer = 0.0f; }
  // Draws one frame. The surface is new for each call, so the returned list holds that frame's
  // entries and nothing from an earlier one.
  std::vector<DrawListEntry> Draw() {
    DrawSurface surface(1280, 720);
    overlay->DrawOverlay(surface);
    return surface.TakeDrawList();
  }
  // The comparison gives 0 or 1, so the sum is the number of entries with this operation.
  static int Count(const std::vector<DrawListEntry>& list, DrawOp op) {
    int n = 0;
    for (const DrawListEntry& entry : list) n += entry.Op == op;
    return n;
  }
  // Sets the dimensions alone, which is what the size and position arithmetic in these tests works
  // from.
  TextureAsset* Texture(int32_t width, int32_t height) {
    auto* texture = CreateObject<TextureAsset>(overlay);
    texture->Width = width;
    texture->Height = height;
    return texture;
  }
  LocalControlWorld world;
  PlayerScreenOverlay* overlay = nullptr;
};

// Checks the text of the first status line for two sets of group keys, then the layout of the
// whole list. The layout part relies on the status lines being the frame's sole output, so no
// other switch is turned on here.
TEST_F(OverlayDrawTest, StatusLinesAreOutlinedCentredAndHoldOnePieceForEachGroup) {
  overlay->ShowStatusLines = true;
  ProgressCatalog* catalogue = GetProgressCatalog();
  // Two group keys, cycled through for the four groups: one line per text, the pieces in group
  // order.
  catalogue->GroupKeys = {NameValue(u"North"), NameValue(u"South")};
  // The returned entries are not needed yet; this draw is made to fill StatusLines.
  Draw();
  ASSERT_GT(overlay->StatusLines.Num(), 2);
  WideText expected;
  // Two keys spread over four groups repeat as 0, 1, 0, 1, and with both counts at 0 the line
  // reads " in North: 0; in South: 0; in North: 0; in South: 0;".
  for (const char16_t* name : {u"North", u"South", u"North", u"South"})
    expected += PlayerScreenOverlay::MakeStatusPiece(WideText(name), 0, 0).View();
  EXPECT_EQ(overlay->StatusLines[0].Value, expected) << overlay->StatusLines[0].Value.ToUtf8();
  // No group keys: four pieces of the default name.
  catalogue->GroupKeys.Empty();
  // The first draw started the timer. Without this reset the next draw would keep the lines built
  // from North and South.
  PlayerScreenOverlay::StatusRefreshTimer = 0.0f;
  const std::vector<DrawListEntry> list = Draw();
  expected = WideText();
  for (int i = 0; i < 4; ++i)
    expected += PlayerScreenOverlay::MakeStatusPiece(WideText(ProgressCatalog::DefaultGroupName), 0, 0).View();
  EXPECT_EQ(overlay->StatusLines[0].Value, expected) << overlay->StatusLines[0].Value.ToUtf8();
  ASSERT_EQ(static_cast<int32_t>(list.size()), 3 * overlay->StatusLines.Num());
  FontAsset* font = DrawSurface::GetOverlayFontA();
  float y = kStatusTopMargin;
  for (int32_t i = 0; i < overlay->StatusLines.Num(); ++i) {
    const DrawListEntry* shadowA = &list[3 * i];
    const DrawListEntry* shadowB = &list[3 * i + 1];
    const DrawListEntry* text = &list[3 * i + 2];
    // Measured with the same font and scale as the overlay uses; a different font would shift the
    // expected x and every later y.
    const WidgetVector2 size = DrawSurface(1280, 720).MeasureText(text->Text.View(), font, kTextScale);
    // The same factor applies to the screen width and the text width, so the middle of the text
    // falls on the chosen point of the screen whatever its length.
    const float x = 1280 * kCentring - size.X * kCentring;
    EXPECT_EQ(shadowA->Colour, (LinearColour{0, 0, 0, 1}));
    EXPECT_EQ(shadowB->Colour, (LinearColour{0, 0, 0, 1}));
    EXPECT_EQ(text->Colour, (LinearColour{1, 1, 1, 1}));
    // The two shadows lie on opposite diagonals, one text scale down and right and one up and
    // left, which outlines the text on both sides.
    EXPECT_EQ(shadowA->Position, (WidgetVector2{x + kTextScale, y + kTextScale}));
    EXPECT_EQ(shadowB->Position, (WidgetVector2{x - kTextScale, y - kTextScale}));
    EXPECT_EQ(text->Position, (WidgetVector2{x, y}));
    // The next line starts below the measured height of this one plus the gap, so an error in one
    // line's height would show in all the lines after it.
    y += size.Y + kLineGap;
  }
  // The last two lines carry the saved counts in the key and no value.
  EXPECT_TRUE(overlay->StatusLines[overlay->StatusLines.Num() - 1].Value.IsEmpty());
}

// Emptying the list by hand serves as a probe: if it is still empty after a draw, that draw did
// not rebuild it.
TEST_F(OverlayDrawTest, StatusLinesAreRebuiltOnlyWhenTheTimerRunsOut) {
  overlay->ShowStatusLines = true;
  Draw();
  // A rebuild sets the timer to the full interval, and the following draws leave the lines alone
  // until it has run out.
  EXPECT_FLOAT_EQ(PlayerScreenOverlay::StatusRefreshTimer, kStatusRefreshSeconds);
  const int32_t lines = overlay->StatusLines.Num();
  overlay->StatusLines.Empty();
  // Half a second has to be shorter than the refresh interval, or the next draw would rebuild the
  // lines and the probe would fail.
  world.test.Tick(0.5f);
  Draw();
  EXPECT_EQ(overlay->StatusLines.Num(), 0) << "not rebuilt while the timer runs";
  EXPECT_LT(PlayerScreenOverlay::StatusRefreshTimer, kStatusRefreshSeconds);
  PlayerScreenOverlay::StatusRefreshTimer = 0.0f;
  Draw();
  EXPECT_EQ(overlay->StatusLines.Num(), lines);
}

// Follows the pause layer through a whole pause: absent before it, made by the first paused draw,
// kept by the second, and removed by the first draw after it. The changes come with the draw, not
// with SetGamePaused itself, so a draw follows each switch.
TEST_F(OverlayDrawTest, ThePauseLayerComesAtZMinusOneWithThePauseAndGoesWithIt) {
  // The overlay finds the layer's class by name in this map, so a plain UserWidget is registered
  // under that name.
  GetProgressCatalog()->WidgetClassMap.Add(NameValue(kPauseLayerClassName), LazyClassReference(WideText(u"UserWidget")));
  Draw();
  EXPECT_FALSE(overlay->PauseLayer);
  SetGamePaused(world.control, true);
  Draw();
  Widget* layer = overlay->PauseLayer.Get();
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->IsOnScreen());
  // Z order -1 puts the layer beneath widgets added at 0 or above.
  EXPECT_EQ(layer->GetScreenZOrder(), -1);
  Draw();
  EXPECT_EQ(overlay->PauseLayer.Get(), layer) << "made once";
  SetGamePaused(world.control, false);
  Draw();
  EXPECT_FALSE(overlay->PauseLayer);
  // The overlay has let go of the layer by now, so the pointer kept from the paused frame is used
  // to see that the widget also left the screen.
  EXPECT_FALSE(layer->IsOnScreen());
}

// The picture is scaled by height with its proportions kept: 720 / 100 = 7.2, so the width becomes
// 200 * 7.2 = 1440. Centring gives x = (1280 - 1440) / 2 = -80, which means it overhangs both
// sides equally.
TEST_F(OverlayDrawTest, ThePictureFillsTheHeightCentredAndAFlatOneIsNotDrawn) {
  overlay->ShowPicture = true;
  overlay->PictureTexture = Texture(200, 100);
  std::vector<DrawListEntry> list = Draw();
  ASSERT_EQ(Count(list, DrawOp::ScreenItem), 1);
  EXPECT_EQ(list[0].Size, (WidgetVector2{1440, 720}));
  EXPECT_EQ(list[0].Position, (WidgetVector2{-80, 0}));
  // With a height of 0 there is no scale to work out, so the picture has to be left out.
  overlay->PictureTexture = Texture(200, 0);
  EXPECT_EQ(Count(Draw(), DrawOp::ScreenItem), 0);
}

// The map needs two frames: the first makes the render target, the second draws into it and puts
// it on the screen.
TEST_F(OverlayDrawTest, TheMapTargetIsMadeOnTheFirstFrameAndDrawnFromTheSecond) {
  // The map view switch is on by default, so HelperMode is the condition these map tests have to
  // supply.
  world.control->HelperMode = 1;
  EXPECT_EQ(Count(Draw(), DrawOp::MaterialRect), 0);
  auto* target = CastObject<DrawableRenderTarget>(overlay->MapRenderTarget.Get());
  ASSERT_NE(target, nullptr);
  // The target is half the viewport in both directions: 1280 * 0.5 = 640 and 720 * 0.5 = 360.
  EXPECT_EQ(target->GetSize(), (WidgetVector2{640, 360}));
  EXPECT_FLOAT_EQ(overlay->MapLineWidth, 720 * kMapConstant * kMapLineWidthFactor);
  EXPECT_EQ(Count(Draw(), DrawOp::MaterialRect), 1);
  // Two frames have been drawn but the target was updated once, so the frame that made it did not
  // fill it.
  EXPECT_EQ(target->GetUpdateCount(), 1u);
  EXPECT_EQ(overlay->MapRenderTarget.Get(), target);
}

// Covers the three things the map path draws: a polygon at the pen point, the strokes inside the
// render target, and the canvas image on the overlay's surface. The pen mark appears from the
// first frame, while the strokes need the target and so are checked after the second.
TEST_F(OverlayDrawTest, TheMapMarksThePenPointEveryFrameAndDrawsOnlyTheJoinedStrokes) {
  world.control->HelperMode = 1;
  auto polygons = [&](const std::vector<DrawListEntry>& list) {
    std::vector<DrawListEntry> out;
    for (const DrawListEntry& e : list)
      if (e.Op == DrawOp::Polygon) out.push_back(e);
    return out;
  };
  // The first frame makes the target and the helper; the position is marked all the same.
  std::vector<DrawListEntry> drawn = polygons(Draw());
  ASSERT_EQ(drawn.size(), 1u);
  ASSERT_NE(world.control->OverviewHelper.Get(), nullptr) << "made on first use";
  OverviewImage* image = world.control->OverviewHelper->GetImage();
  ASSERT_NE(image, nullptr);
  // For a polygon entry Size does not hold a width and a height: X is the radius and Y the number
  // of sides.
  EXPECT_EQ(drawn[0].Size, (WidgetVector2{kMapConstant, 8})) << "radius R, eight sides";
  image->PenX = 300;
  image->PenY = 140;
  // Three points: the third starts a stroke, so only the second joins its predecessor.
  auto point = [](float x, float y, bool start) { return CanvasPoint{x, y, 0, 0, static_cast<uint8_t>(start)}; };
  // The second point continues the stroke from (100, 100) to (500, 100), which at half scale runs
  // from (50, 50) to (250, 50) in the target. The third point starts a new stroke, so nothing may
  // join (500, 100) to (500, 500).
  image->Points = {point(100, 100, true), point(500, 100, false), point(500, 500, true)};
  const std::vector<DrawListEntry> list = Draw();
  drawn = polygons(list);
  ASSERT_EQ(drawn.size(), 1u);
  // The mark goes to the overlay's surface at the pen's own coordinates, without the halving that
  // applies inside the target.
  EXPECT_EQ(drawn[0].Position, (WidgetVector2{300, 140}));
  auto* target = CastObject<DrawableRenderTarget>(overlay->MapRenderTarget.Get());
  ASSERT_NE(target, nullptr);
  // Texel (5, 5) lies away from both possible lines and gives the cleared colour to compare with.
  const BgraTexel background = target->ReadTexel(5, 5);
  EXPECT_EQ(target->ReadTexel(150, 50), (BgraTexel{255, 255, 255, 255})) << "the joined stroke, at MapScale";
  // An unwanted join would run from (250, 50) to (250, 250) in the target, and this texel is its
  // midpoint.
  EXPECT_EQ(target->ReadTexel(250, 150), background) << "no line to a stroke's start";
  // The canvas itself, on the overlay's own surface.
  const auto canvas = std::find_if(list.begin(), list.end(), [&](const DrawListEntry& e) {
    // Matching the texture as well as the operation keeps another screen item from being taken for
    // the canvas.
    return e.Op == DrawOp::ScreenItem && e.Texture.Get() == image;
  });
  ASSERT_NE(canvas, list.end());
  EXPECT_EQ(canvas->Size, (WidgetVector2{128, 128}));
  EXPECT_EQ(canvas->Position.Y, 200);
  // One point alone draws no line at all.
  image->Points = {point(100, 100, false)};
  Draw();
  // This texel was white in the previous frame, so the check also shows that the target is cleared
  // before the strokes are drawn again.
  EXPECT_EQ(target->ReadTexel(150, 50), background);
}

// The module registry is shared by the whole process, so the test notes whether the module was
// loaded and puts that state back at the end.
TEST_F(OverlayDrawTest, TheModulePointIsOutlinedAtTheCursorOnlyWhileTheModuleIsLoaded) {
  ModuleRegistry& modules = ModuleRegistry::Instance();
  const NameValue name(ScreenPointModule::kName);
  const bool wasLoaded = modules.IsLoaded(name);
  overlay->ShowModulePoint = true;
  // Unloading first gives a known start. The draw that follows must neither show the box nor need
  // the module to be there.
  modules.Unload(name, true);
  EXPECT_EQ(Count(Draw(), DrawOp::BoxOutline), 0) << "not loaded: nothing";
  ASSERT_NE(modules.FindOrLoad(name), nullptr);
  UiApplication& app = UiApplication::Get();
  app.ApplyPointerInput(NameValue("MouseX"), true, 50);
  app.ApplyPointerInput(NameValue("MouseY"), true, 30);
  // The expected box is built from the cursor position the application reports, not from the 50
  // and 30 fed in.
  const WidgetVector2 cursor = app.GetCursorPosition();
  std::vector<DrawListEntry> list = Draw();
  ASSERT_EQ(Count(list, DrawOp::BoxOutline), 1);
  const DrawListEntry& box = *std::find_if(list.begin(), list.end(), [](const DrawListEntry& e) { return e.Op == DrawOp::BoxOutline; });
  // The box is a square whose corner lies one line gap left of and above the cursor, so its offset
  // and its size come from different constants.
  EXPECT_EQ(box.Position, (WidgetVector2{cursor.X - kLineGap, cursor.Y - kLineGap}));
  EXPECT_EQ(box.Size, (WidgetVector2{kMapConstant, kMapConstant}));
  EXPECT_EQ(box.Colour, DrawSurface::GetNamedColour("Transparent")) << "colour 2 while nothing holds the pointer";
  overlay->ShowModulePoint = false;
  EXPECT_EQ(Count(Draw(), DrawOp::BoxOutline), 0);
  // The module is loaded at this point. That is already right if it was loaded at the start, so it
  // is unloaded only in the other case.
  if (!wasLoaded) modules.Unload(name, true);
}

// The two lists end their items differently: a done text entry is drawn one last time and then
// removed, while a label marked for removal goes without being drawn. The second draw shows what
// is left in both.
TEST_F(OverlayDrawTest, DoneEntriesAreDrawnOnceAndLabelsMarkedForRemovalNotAtAll) {
  auto entry = [](const char16_t* text, bool done) {
    return TimedTextEntry{nullptr, {}, DisplayText(WideText(text)), {1, 1, 1, 1}, 1.0f, done};
  };
  overlay->TimedTextEntries.Add(entry(u"kept", false));
  overlay->TimedTextEntries.Add(entry(u"doneA", true));
  overlay->TimedTextEntries.Add(entry(u"doneB", true));
  auto label = [](const char16_t* text, bool remove) {
    WorldLabel l;
    l.FixedPosition = {10, 20};
    l.Text = WideText(text);
    l.Remove = remove;
    return l;
  };
  // Two marked labels stand next to each other on purpose: a forward loop that removed one and
  // then stepped on would skip its neighbour.
  overlay->WorldLabels.Add(label(u"goneA", true));
  overlay->WorldLabels.Add(label(u"goneB", true));
  overlay->WorldLabels.Add(label(u"shown", false));
  // An anchored label whose anchor has gone draws nothing.
  WorldLabel anchored = label(u"anchored", false);
  auto* anchor = CreateObject<TextureAsset>(overlay);
  // The label also has a fixed position, so this case shows that a lost anchor does not make it
  // fall back to that position.
  anchored.Anchor = anchor;
  overlay->WorldLabels.Add(anchored);
  Destroy(anchor);
  std::vector<std::u16string> drawn;
  for (const DrawListEntry& e : Draw()) drawn.emplace_back(e.Text.View());
  // The text entries were added as kept, doneA, doneB and come out in reverse, followed by the
  // world labels.
  EXPECT_EQ(drawn, (std::vector<std::u16string>{u"doneB", u"doneA", u"kept", u"shown"}));
  EXPECT_EQ(overlay->TimedTextEntries.Num(), 1);
  // Four labels less the two marked ones leaves "shown" and the anchored one: a label whose anchor
  // is gone stays in the list undrawn.
  EXPECT_EQ(overlay->WorldLabels.Num(), 2);
  drawn.clear();
  for (const DrawListEntry& e : Draw()) drawn.emplace_back(e.Text.View());
  EXPECT_EQ(drawn, (std::vector<std::u16string>{u"kept", u"shown"}));
}

// First sets up a state in which the marker is drawn, then breaks one condition at a time and
// mends it again. Checking after the mending proves that the broken condition was the cause and
// that no case leaks into the next.
TEST_F(OverlayDrawTest, ThePlayerMarkerIsDrawnCentredOverTheCharacterOnlyWhenEveryConditionHolds) {
  auto* character = world.test.SpawnAt<GameCharacter>(Vector3{0.0f, 0.0f, 100.0f});
  world.control->Possess(character);
  // Skips the check that the view follows the character, so that the other conditions can be tried
  // on their own; the last case turns the check back on.
  world.control->SkipViewTest = true;
  character->CharacterFlagBits = kMarkerCharacterBit;
  overlay->MarkerTexture = Texture(48, 48);
  // Stays null on purpose. The "no marker component" case swaps it with the character's component
  // and swaps the two back to undo it.
  ViewPointComponent* marker = nullptr;
  Actor* other = world.test.SpawnAt<GameCharacter>(Vector3{500.0f, 0.0f, 100.0f});
  ASSERT_NE(world.control->GetViewingObject(), nullptr);
  // Seen from behind the character's eye, looking the way it does.
  ASSERT_NE(character->ViewComponent, nullptr);
  const Vector3 eye = character->ViewComponent->GetWorldLocation();
  ScreenProjection view;
  // The viewpoint is 600 units behind the eye with the same y and z, so a point straight ahead of
  // the eye projects to the middle of the screen.
  view.ViewLocation = {eye.x - 600, eye.y, eye.z};
  // Uses its own surface and not Draw(), because the projection must be set before the overlay
  // draws. Entries are picked by the marker's texture.
  auto markers = [&] {
    DrawSurface surface(1280, 720);
    surface.SetProjection(view);
    overlay->DrawOverlay(surface);
    std::vector<DrawListEntry> found;
    for (const DrawListEntry& e : surface.GetDrawList())
      if (e.Op == DrawOp::ScreenItem && e.Texture.Get() == overlay->MarkerTexture.Get()) found.push_back(e);
    return found;
  };
  std::vector<DrawListEntry> drawn = markers();
  ASSERT_EQ(drawn.size(), 1u);
  // The point the marker height ahead of the eye is straight ahead: the screen's centre.
  const float s = std::max(720 * kMarkerSizeFactorA * kMarkerSizeFactorB, kMarkerMinimumSize);
  EXPECT_EQ(drawn[0].Size, (WidgetVector2{48 * s, 48 * s}));
  EXPECT_NEAR(drawn[0].Position.X, 640 - 24 * s, 0.01);
  EXPECT_NEAR(drawn[0].Position.Y, 360 - 24 * s, 0.01);
  // In the flag case all the other bits are set, so nothing but the marker bit can make the
  // difference.
  const struct {
    const char* what;
    std::function<void()> apply, undo;
  } cases[] = {
      {"switched off", [&] { overlay->ShowPlayerMarker = false; }, [&] { overlay->ShowPlayerMarker = true; }},
      {"hub level", [&] { overlay->HubLevelFlag = true; }, [&] { overlay->HubLevelFlag = false; }},
      {"level name word", [&] { overlay->LevelNameFlag = true; }, [&] { overlay->LevelNameFlag = false; }},
      {"option off", [&] { GetProgramSession()->SetOption9(0); }, [&] { GetProgramSession()->SetOption9(1); }},
      {"no character", [&] { world.control->Release(); }, [&] { world.control->Possess(character); }},
      {"global mode set", [&] { SetGlobalModeValue(2); }, [&] { SetGlobalModeValue(0); }},
      {"character flag bit 4 clear", [&] { character->CharacterFlagBits = ~kMarkerCharacterBit; },
       [&] { character->CharacterFlagBits = kMarkerCharacterBit; }},
      {"no marker component", [&] { std::swap(marker, character->ViewComponent); },
       [&] { std::swap(marker, character->ViewComponent); }},
      {"the view follows another actor",
       [&] {
         // The skip has to be off for the view target to matter. Undoing restores just the skip,
         // which is enough to bring the marker back even though the view still follows the other
         // actor.
         world.control->SkipViewTest = false;
         world.control->GetViewingObject()->SetViewTarget(other);
       },
       [&] { world.control->SkipViewTest = true; }},
  };
  for (const auto& c : cases) {
    c.apply();
    EXPECT_TRUE(markers().empty()) << c.what;
    c.undo();
    EXPECT_EQ(markers().size(), 1u) << c.what;
  }
}

// The panel holds a title, the world's own level and then one line for each streaming level. Text
// and colour are collected together because the colour also depends on the level's state.
TEST_F(OverlayDrawTest, TheSubLevelPanelListsTheWorldsOwnLevelThenEachStreamingLevel) {
  overlay->ShowSubLevelPanel = true;
  auto texts = [&] {
    std::vector<std::pair<std::u16string, LinearColour>> out;
    for (const DrawListEntry& e : Draw())
      if (e.Op == DrawOp::Text) out.emplace_back(std::u16string(e.Text.View()), e.Colour);
    return out;
  };
  // The name comes from the same list builder, so the test does not depend on what the test world
  // is called.
  const std::u16string own(BuildSubLevelList(&world.test.world())[0].Name.ToText().View());
  EXPECT_FALSE(own.empty());
  // No sub-levels: the title and the world's own level.
  auto drawn = texts();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].first, u"Levels:");
  EXPECT_EQ(drawn[1].first, own);
  ASSERT_EQ(BuildSubLevelList(&world.test.world()).Num(), 1);
  EXPECT_EQ(BuildSubLevelList(&world.test.world())[0].Kind, 5);
  // An unloaded level at index 0 shows 1; a requested one shows no label, in colour 1 (black);
  // with no load time the load percentage stands in (none while nothing loads).
  StreamingLevel* cellar = world.test.world().AddStreamingLevel(NameValue("Cellar"), u"/Data/levels/NoSuch.NoSuch");
  StreamingLevel* attic = world.test.world().AddStreamingLevel(NameValue("Attic"), u"/Data/levels/NoSuch.NoSuch");
  ASSERT_NE(cellar, nullptr);
  ASSERT_NE(attic, nullptr);
  // The flag is set by hand: it marks the level as requested without a load having to take place.
  attic->flags |= kStreamingFlagRequested;
  drawn = texts();
  ASSERT_EQ(drawn.size(), 4u);
  // The number is the index plus one, so index 0 shows #1 and index 1 shows #2.
  EXPECT_EQ(drawn[2].first, std::u16string(cellar->levelName.ToText().View()) + u"  Unloaded #1");
  EXPECT_EQ(drawn[2].second, DrawSurface::GetNamedColour("White"));
  // The line is two spaces, the label, a space and the number; with an empty label the three
  // spaces run together.
  EXPECT_EQ(drawn[3].first, std::u16string(attic->levelName.ToText().View()) + u"   #2");
  EXPECT_EQ(drawn[3].second, DrawSurface::GetNamedColour("Black"));
  cellar->loadTime = 1.5f;  // a load time shows only for a kind other than 0
  EXPECT_EQ(texts()[2].first, std::u16string(cellar->levelName.ToText().View()) + u"  Unloaded #1");
  attic->loadTime = 1.5f;
  // The load time is written with two decimals, so 1.5 becomes "1.50 s".
  EXPECT_EQ(texts()[3].first, std::u16string(attic->levelName.ToText().View()) + u"   #2 1.50 s");
}

// The same scene is drawn twice, without and with the controller's label flag, so the flag alone
// accounts for the difference.
TEST_F(OverlayDrawTest, NpcLabelsNeedALabelledControllerAndNameTheNearest) {
  auto* player = world.test.SpawnAt<GameCharacter>(Vector3{0.0f, 0.0f, 100.0f});
  world.control->Possess(player);
  overlay->ShowNpcLabels = true;
  auto* npc = world.test.SpawnAt<GameCharacter>(Vector3{450.0f, 0.0f, 100.0f});
  auto* controller = world.test.Spawn<NpcControllerBase>();
  ASSERT_NE(controller, nullptr);
  controller->Possess(npc);
  ScreenProjection view;
  // The view is 1050 units from the character being labelled but the player is 450 units away. The
  // expected 5 therefore shows that the distance is measured from the player: 4.5 metres rounded
  // up.
  view.ViewLocation = {-600, 0, 100};
  auto texts = [&] {
    DrawSurface surface(1280, 720);
    surface.SetProjection(view);
    overlay->DrawOverlay(surface);
    std::vector<std::u16string> out;
    for (const DrawListEntry& e : surface.GetDrawList()) out.emplace_back(e.Text.View());
    return out;
  };
  EXPECT_TRUE(texts().empty()) << "a controller without the label flag draws nothing, not even the nearest text";
  controller->SubclassFlag = true;
  const std::vector<std::u16string> drawn = texts();
  // The entries are not filtered here, so five is the whole frame's count.
  ASSERT_EQ(drawn.size(), 5u);
  EXPECT_EQ(drawn[0], std::u16string(npc->GetName().ToText().View()));
  EXPECT_EQ(drawn[2], u"Distance 5") << "the smallest whole number of metres not below 4.5";
  EXPECT_EQ(drawn[4], u"Nearest 5");
}

// Fixes the tables from kind to colour number. Actor kinds 0, 6 and 255 share colour 7, and detail
// kind 0 gives -1, which lies below all the other results.
TEST(OverlayActorLabelTest, ColoursFollowTheKinds) {
  const std::pair<uint8_t, int32_t> actorKinds[] = {{1, 5}, {2, 5}, {3, 3}, {4, 3}, {7, 3}, {5, 12}, {8, 8},
                                                    {9, 2}, {13, 9}, {18, 6}, {6, 7}, {0, 7}, {255, 7}};
  // The cast makes a failure print the kind as a number; a uint8_t would be streamed as a
  // character.
  for (const auto& [kind, colour] : actorKinds) EXPECT_EQ(PlayerScreenOverlay::ActorLabelColour(kind), colour) << int(kind);
  const std::pair<uint8_t, int32_t> detailKinds[] = {{0, -1}, {1, 0}, {2, 2}, {3, 5}, {4, 7}};
  for (const auto& [kind, colour] : detailKinds)
    EXPECT_EQ(PlayerScreenOverlay::TrackedLabelColour(kind), colour) << int(kind);
}

// Three actors are spawned and one label is expected. The view is at x = -600: the prize at 450 is
// ahead of it, the one at -900 is 300 units behind it, and the tracked actor is ahead but has no
// catalogue entry.
TEST_F(OverlayDrawTest, ActorLabelsNameTierOneActorsInFrontOfTheView) {
  auto* prize = world.test.SpawnAt<GameActorTierOne>(Vector3{450.0f, 0.0f, 100.0f});
  prize->Reward.Kind = 6;
  auto* behind = world.test.SpawnAt<GameActorTierOne>(Vector3{-900.0f, 0.0f, 100.0f});
  auto* tracked = world.test.SpawnAt<ProgressTrackedActor>(Vector3{300.0f, 0.0f, 100.0f});
  tracked->CatalogKey = NameValue("NoSuchEntry");  // no catalogue detail: no label
  ScreenProjection view;
  view.ViewLocation = {-600, 0, 100};
  auto texts = [&] {
    DrawSurface surface(1280, 720);
    surface.SetProjection(view);
    overlay->DrawOverlay(surface);
    std::vector<std::u16string> out;
    for (const DrawListEntry& e : surface.GetDrawList())
      if (!e.Text.IsEmpty()) out.emplace_back(e.Text.View());
    return out;
  };
  EXPECT_TRUE(texts().empty()) << "switched off";
  overlay->ShowActorLabels = true;
  const std::vector<std::u16string> drawn = texts();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0], std::u16string(prize->GetName().ToText().View()));
  (void)behind;
}

// The arguments are a start index and a count. Index 3 is one past the end of three entries and -1
// lies before the start, so neither call removes anything.
TEST(OverlayListRemovalTest, OutOfRangeRemovalsChangeNothing) {
  DynamicArray<TimedTextEntry> list;
  for (int i = 0; i < 3; ++i) list.Add(TimedTextEntry{});
  PlayerScreenOverlay::RemoveTextEntries(list, 3, 1, true);
  PlayerScreenOverlay::RemoveTextEntries(list, -1, 1, false);
  EXPECT_EQ(list.Num(), 3);
  // Five entries from index 1 would pass the end, so just indices 1 and 2 go and one entry is
  // left.
  PlayerScreenOverlay::RemoveTextEntries(list, 1, 5, true);  // clipped to the end
  EXPECT_EQ(list.Num(), 1);
}

}  // namespace

namespace {

// The rules object is in place before play begins, so the control makes the overlay class that the
// rules name straight away.
TEST(OverlayClassTest, ThePlayRulesNameTheGameOverlayWhichTheControlMakes) {
  LocalControlWorld world;
  ASSERT_NE(world.control, nullptr);
  std::vector<std::string> problems;
  ClassRecord* rulesClass = LoadDataClass(u"/Data/rules/PlayRules.PlayRules", &problems);
  // Each loading problem is reported as a failure of its own, so a bad data file shows its reasons
  // and not just a null class.
  for (const std::string& p : problems) ADD_FAILURE() << p;
  ASSERT_NE(rulesClass, nullptr);
  world.test.world().SetRulesObject(world.test.world().CreateActorAt(rulesClass, Vector3{}, Rotation{}));
  world.test.BeginPlay();
  PlayerScreenOverlay* overlay = GetOverlayOfControl(world.control);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->GetClass()->name, NameValue("GameOverlay"));
  auto* marker = CastObject<TextureAsset>(overlay->MarkerTexture.Get());
  ASSERT_NE(marker, nullptr);
  // The marker's size comes from the data class, and the marker drawing test uses the same 48 by
  // 48.
  EXPECT_EQ(DrawSurface::GetTextureSize(marker), (WidgetVector2{48, 48}));
}

// Here play begins first and the rules arrive later, so an overlay already exists when the wanted
// class becomes known.
TEST(OverlayClassTest, AnOverlayMadeBeforeTheLevelsRulesGivesWayToTheirs) {
  LocalControlWorld world;
  ASSERT_NE(world.control, nullptr);
  world.test.BeginPlay();  // no rules yet: the native class
  PlayerScreenOverlay* first = GetOverlayOfControl(world.control);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetClass(), PlayerScreenOverlay::StaticClass());
  // Taken now, because the overlay that owns the component will be gone when it is checked.
  InputComponent* firstInput = first->GetInputComponent();
  std::vector<std::string> problems;
  ClassRecord* rulesClass = LoadDataClass(u"/Data/rules/YardRules.YardRules", &problems);
  ASSERT_NE(rulesClass, nullptr);
  world.test.world().SetRulesObject(world.test.world().CreateActorAt(rulesClass, Vector3{}, Rotation{}));
  // The present overlay is not of the class the rules name, so this call destroys it and makes
  // another.
  world.control->MakeScreenOverlay();
  PlayerScreenOverlay* second = GetOverlayOfControl(world.control);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetClass()->name, NameValue("GameOverlay"));
  EXPECT_FALSE(IsObjectUsable(first));
  EXPECT_TRUE(IsObjectUsable(world.control)) << "the overlay goes, not the control";
  EXPECT_FALSE(IsObjectUsable(firstInput)) << "the old overlay's input component goes with it";
  // A repeated call must return the same object; a new overlay would lose the state held by the
  // current one.
  world.control->MakeScreenOverlay();  // already of the rules' class: kept
  EXPECT_EQ(GetOverlayOfControl(world.control), second);
}

}  // namespace
