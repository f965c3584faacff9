// The map marker and the minimap around a controlled character in a world.
#include <gtest/gtest.h>

#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/SimpleRootActor.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/ProgramContext.h"
#include "game/framework/LinkedViewObject.h"
#include "game/framework/MinimapWidget.h"
#include "game/screens/MapWidgets.h"
#include "game/screens/TuningDisplayWidget.h"
#include "game/screens/TuningSubComponent.h"
#include "runtime/engine/EngineObject.h"
#include "runtime/render/SharedMaterialParameters.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/DrawSurface.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/world/WorldQueries.h"
#include "tests/support/LocalControlWorld.h"

namespace {

// Gives each test a world whose local control possesses a character. Widgets are created for that
// control, and the tests change tuning values, map lists or the linked view before ticking or
// painting.
class MapWidgetsWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UiApplication::Get();
    // Shared parameters outlive a single test, so they are reset to keep values from an earlier
    // one out.
    ResetSharedMaterialParameters();
    // The height of 100 matters to the marker test: its target stands at 150, which gives a height
    // difference of 50.
    hero = world.test.Spawn<PlayerCharacterMain>(Transform(Vector3(0.0f, 0.0f, 100.0f)));
    ASSERT_TRUE(world.control->Possess(hero));
  }
  void TearDown() override { UiApplication::Shutdown(); }
  template <class T>
  T* MakeWidget() {
    return CastObject<T>(CreateWidgetForPlayer(T::StaticClass(), world.control));
  }

  LocalControlWorld world;
  PlayerCharacterMain* hero = nullptr;
};

TEST_F(MapWidgetsWorldTest, AMarkerFollowsItsTargetAndAMapOfNoSizeIsNotDividedBy) {
  auto* marker = MakeWidget<MapMarkerWidget>();
  ASSERT_NE(marker, nullptr);
  auto* image = MakeWidget<ImageWidget>();
  marker->Image = image;
  Actor* target = world.test.Spawn<SimpleRootActor>(Transform(Vector3(100.0f, 0.0f, 150.0f)));
  marker->Target = target;
  TuningSubComponent* tuning = world.control->TuningComponent;
  tuning->TuningFloatC = 400.0f;  // radius
  tuning->TuningFloatD = 1.0f;    // zoom
  // MapSize is still unset, so the scale cannot be worked out and the offset stays at zero. The
  // height difference does not depend on the scale and is filled in anyway.
  marker->Tick(WidgetGeometry(), 0.016f);
  EXPECT_EQ(marker->Offset, (WidgetVector2{0, 0})) << "no map size yet: no scale, no offset";
  EXPECT_EQ(marker->HeightDifference, 50.0f);
  marker->MapSize = 400.0f;
  // The target is 100 units away along X, and with a scale of 1 the offset is 100 x 1 = 100. The
  // widget's render translation follows that offset.
  marker->Tick(WidgetGeometry(), 0.016f);
  EXPECT_FLOAT_EQ(marker->Offset.X, 100.0f) << "s = 1 / ((400 / 400) x 1)";
  EXPECT_FLOAT_EQ(marker->Distance, 100.0f);
  EXPECT_EQ(image->GetVisibility(), WidgetVisibility_Visible);
  EXPECT_NEAR(marker->GetRenderTranslation().X, 100.0f, 1e-3);
  tuning->TuningFloatB = 50.0f;  // the band's top now equals the height difference
  marker->Tick(WidgetGeometry(), 0.016f);
  // The upper limit is exclusive: a difference of 50 against a top of 50 already hides the image.
  EXPECT_EQ(image->GetVisibility(), WidgetVisibility_Hidden);
}

TEST_F(MapWidgetsWorldTest, TheMinimapCentresTheCharacterAndDropsExpiredMarkersAndGoneActors) {
  auto* map = MakeWidget<MinimapWidget>();
  ASSERT_NE(map, nullptr);
  map->MapScale = 0.5f;
  map->RefreshTrackedControl();
  // The two markers differ in their first value: the one with 0 is kept and the one with 1 counts
  // as expired.
  map->Markers.Add(MinimapMarker{0, {20, 40}, {8, 8}, {1, 1, 1, 1}, {}});
  map->Markers.Add(MinimapMarker{1, {0, 0}, {8, 8}, {1, 1, 1, 1}, {}});
  Actor* kept = world.test.Spawn<SimpleRootActor>(Transform(Vector3(-20.0f, 0.0f, 0.0f)));
  Actor* gone = world.test.Spawn<SimpleRootActor>(Transform(Vector3(10.0f, 0.0f, 0.0f)));
  MinimapActorGroup group;
  group.Actors.Add(kept);
  group.Actors.Add(gone);
  map->TrackedGroups.Add(group);
  MinimapActorGroup empty;
  map->TrackedGroups.Add(empty);
  // Destroyed before painting while the group still lists it, so PaintMap is what has to notice
  // and remove it.
  gone->Destroy();
  DrawSurface surface(200, 100);
  map->PaintMap(&surface, 200, 100);
  // Only the live marker and the kept actor are drawn, in that order, so the expired marker is
  // dropped without being painted one last time.
  ASSERT_EQ(surface.GetDrawList().size(), 2u);
  // The surface's centre is (100, 50). The marker at (20, 40) scaled by 0.5 adds (10, 20), giving
  // (110, 70). The actor at X = -20 adds -10, giving (90, 50).
  EXPECT_EQ(surface.GetDrawList()[0].Position, (WidgetVector2{110, 70})) << "the centre plus the position x scale";
  EXPECT_EQ(surface.GetDrawList()[1].Position, (WidgetVector2{90, 50}));
  EXPECT_EQ(surface.GetDrawList()[1].Size, (WidgetVector2{10, 10}));
  EXPECT_EQ(map->Markers.Num(), 1) << "the expired marker is dropped";
  EXPECT_EQ(map->TrackedGroups[0].Actors.Num(), 1) << "the gone actor is dropped";
  EXPECT_EQ(map->TrackedGroups.Num(), 2) << "an empty group stays listed";
  DrawSurface leaving(200, 100);
  // A live marker and actor are still listed, so the empty draw list comes from the state of the
  // surface and not from a map with nothing left to draw.
  leaving.MarkPendingRemoval();
  map->PaintMap(&leaving, 200, 100);
  EXPECT_TRUE(leaving.GetDrawList().empty()) << "a surface on its way out is left alone";
  map->Enabled = 0;
  DrawSurface off(200, 100);
  map->PaintMap(&off, 200, 100);
  EXPECT_TRUE(off.GetDrawList().empty());
}

// With a linked view the map shows only while that view is active, play runs and option 7 is
// exactly 1; another option 7 leaves the panel as it is; an inactive view or a pause hides it.
TEST_F(MapWidgetsWorldTest, ALinkedViewDecidesTheMapPanelsVisibility) {
  EngineObject* engine = GetEngineObject();
  // Set only when the test creates the engine object itself, so that the end of the test removes
  // its own object and leaves one that was already there.
  EngineObject* made = nullptr;
  if (!engine) {
    engine = made = CreateObject<EngineObject>();
    SetEngineObject(engine);
  }
  // Kept so that the session object replaced below can be put back at the end.
  ObjectBase* session = engine->GetSessionObject();
  auto* options = CreateObject<ProgramContext>(engine);
  engine->SetSessionObject(options);
  auto* display = MakeWidget<TuningDisplayWidget>();
  auto* panel = MakeWidget<MapPanelWidget>();
  ASSERT_NE(display, nullptr);
  display->MapPanel = panel;
  auto* view = CreateObject<LinkedViewObject>(nullptr, NameValue("LinkedViewForTest"));
  world.control->LinkedView = view;
  struct Case {
    uint8_t active;
    int32_t option7;
    bool paused;
    uint8_t before, after;
  };
  // Where a row forces a result, the panel starts in the opposite state, so doing nothing would
  // fail. Option value 2 is tried from both states to show that it neither shows nor hides the
  // panel.
  const Case cases[] = {
      {1, 1, false, WidgetVisibility_Hidden, WidgetVisibility_Visible},
      {1, 2, false, WidgetVisibility_Hidden, WidgetVisibility_Hidden},    // left as it is
      {1, 2, false, WidgetVisibility_Visible, WidgetVisibility_Visible},  // left as it is
      {1, 0, false, WidgetVisibility_Visible, WidgetVisibility_Visible},  // option 0 counts too
      {0, 1, false, WidgetVisibility_Visible, WidgetVisibility_Hidden},
      {1, 1, true, WidgetVisibility_Visible, WidgetVisibility_Hidden},
  };
  for (const Case& c : cases) {
    view->Active = c.active;
    options->SetOption7(c.option7);
    SetGamePaused(hero, c.paused);
    // Set after the other inputs and just before the tick, so the value read afterwards is the
    // tick's own decision.
    panel->SetVisibility(c.before);
    display->Tick(WidgetGeometry(), 0.016f);
    EXPECT_EQ(panel->GetVisibility(), c.after) << int(c.active) << " " << c.option7 << " " << c.paused;
  }
  // The last row leaves the game paused. Without lifting that, the hidden panel below could be due
  // to the pause instead of option 7.
  SetGamePaused(hero, false);
  // Without the view the character's own rules apply again: option 7 at 0 hides the map.
  world.control->LinkedView = nullptr;
  // With the active view, option 7 at 0 left a visible panel alone. The same value hides it once
  // the view is gone.
  options->SetOption7(0);
  panel->SetVisibility(WidgetVisibility_Visible);
  display->Tick(WidgetGeometry(), 0.016f);
  EXPECT_EQ(panel->GetVisibility(), WidgetVisibility_Hidden);
  engine->SetSessionObject(session);
  Destroy(view);
  // The engine object is unregistered before it is destroyed, so the global lookup does not keep
  // pointing at a destroyed object.
  if (made) {
    SetEngineObject(nullptr);
    Destroy(made);
  }
}

}  // namespace
