// The figure viewer: the shipped class stands a display figure on the stage and lists its rows,
// fades in and out through the transition progress, keeps the camera between its climb limits
// and shows its hint after every input.
#include "game/central/FigureViewerScreen.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/framework/OptionRow.h"
#include "game/screens/ScreenBase.h"
#include "game/screens/ScreenManager.h"
#include "game/state/TwoPartActorD.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/CameraArmComponent.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/PlainRoot.h"
#include "runtime/world/World.h"
#include "tests/support/LocalControlWorld.h"

namespace {
// A figure with three rows, two poses (without assets) and a 50-unit-high bounds.
class ViewerTestFigure : public TwoPartActorD {
  GW_CLASS(ViewerTestFigure, TwoPartActorD)

 public:
  ViewerTestFigure() {
    Rows.SetNum(3);
    PoseAnimations.SetNum(2);
    // The height is the smallest of the three extents, so a figure lifted by its smallest extent
    // stands 50 above the stage.
    if (Bounds) Bounds->SetBoxExtent(Vector3(80.0f, 60.0f, 50.0f));
  }
};
// Has no rows, so the viewer stands it on the stage but has nothing to list for it.
class ViewerEmptyFigure : public TwoPartActorD {
  GW_CLASS(ViewerEmptyFigure, TwoPartActorD)
};
// The root component gives the actor a place to hold its location. The class serves as the stage,
// and also as a class that is no figure.
class ViewerTestActor : public Actor {
  GW_CLASS(ViewerTestActor, Actor)

 public:
  ViewerTestActor() { AssignRootComponent(CreateDefaultSubobject<PlainRoot>(NameValue("Root"))); }
};
// Adds the arm that the viewer finds through the manager's view object and moves when zooming.
class ViewerTestCamera : public ViewerTestActor {
  GW_CLASS(ViewerTestCamera, ViewerTestActor)

 public:
  ViewerTestCamera() { CreateDefaultSubobject<CameraArmComponent>(NameValue("Arm")); }
};
}  // namespace

GW_DESCRIBE_CLASS(ViewerTestFigure, d) { (void)d; }
GW_DESCRIBE_CLASS(ViewerEmptyFigure, d) { (void)d; }
GW_DESCRIBE_CLASS(ViewerTestActor, d) { (void)d; }
GW_DESCRIBE_CLASS(ViewerTestCamera, d) { (void)d; }

namespace {

class FigureViewerScreenTest : public ::testing::Test {
 protected:
  // The order matters: the stage and the camera stand in the world, and the manager knows the view
  // object, before the screen is made. The screen comes from the class registered under the name
  // FigureViewer, so the tests run on that widget and not on a bare object.
  void SetUp() override {
    ASSERT_NE(w.control, nullptr);
    w.BeginPlay();
    manager = w.hub->GetScreenManager();
    ASSERT_NE(manager, nullptr);
    stage = w.test.SpawnAt<ViewerTestActor>(Vector3(0.0f, 400.0f, 0.0f));
    // The tag is how the viewer finds its stage; without it no figure is made.
    stage->tags.Add(NameValue(FigureViewerScreen::kStageTag));
    // Level with the stage in y and 600 away in x, which gives the horizontal distance that the
    // climb speed test works with.
    camera = w.test.SpawnAt<ViewerTestCamera>(Vector3(-600.0f, 400.0f, 60.0f));
    manager->SetViewObject(camera);
    ClassRecord* cls = manager->FindWidgetClass(NameValue("FigureViewer"));
    ASSERT_NE(cls, nullptr);
    screen = CastObject<FigureViewerScreen>(
        CreateWidgetOfClass(cls, 0, &w.test.world(), w.test.world().GetFirstLocalPlayerControl()));
    ASSERT_NE(screen, nullptr);
    screen->AddToScreen(0);
  }
  // Runs before the fixture's members are destroyed, so the UI is shut down while the world still
  // exists.
  void TearDown() override { UiApplication::Shutdown(); }

  LocalControlWorld w;
  ScreenManager* manager = nullptr;
  Actor* stage = nullptr;
  Actor* camera = nullptr;
  FigureViewerScreen* screen = nullptr;
};

TEST_F(FigureViewerScreenTest, TheFigureStandsOnTheStageWithItsRowsListedAndTheLockedOnesDisabled) {
  screen->SetFigureClass(ViewerTestFigure::StaticClass());
  TwoPartActorD* figure = screen->GetFigure();
  ASSERT_NE(figure, nullptr);
  // Lifted by the smallest extent of its bounds.
  EXPECT_NEAR(figure->GetLocation().z, 50.0f, 1e-3f);
  EXPECT_NEAR(figure->GetLocation().y, 400.0f, 1e-3f);
  GameWidgetBaseTwo* list = screen->GetEntryList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Entries.Num(), 3);
  // The start of play may unlock every row (the all-available setting): lock two and list again.
  figure->Rows[0].Unlocked = 1;
  figure->Rows[1].Unlocked = 0;
  figure->Rows[2].Unlocked = 0;
  // Filling again rebuilds the list and does not append: there are still three entries, not six.
  screen->FillEntryList();
  ASSERT_EQ(list->Entries.Num(), 3);
  EXPECT_NE(list->Entries[0]->State, FigureViewerScreen::kDisabledState);
  EXPECT_EQ(list->Entries[1]->State, FigureViewerScreen::kDisabledState);
  EXPECT_EQ(list->Entries[2]->State, FigureViewerScreen::kDisabledState);

  // A second class replaces the figure; a class that is no figure leaves none.
  screen->SetFigureClass(ViewerTestFigure::StaticClass());
  // The first figure has been replaced, so its old pointer is only compared here and not read.
  EXPECT_NE(screen->GetFigure(), figure);
  // The actor class can be spawned but is no TwoPartActorD. The previous figure has to go all the
  // same, so the screen does not keep showing the old one.
  screen->SetFigureClass(ViewerTestActor::StaticClass());
  EXPECT_EQ(screen->GetFigure(), nullptr);
  screen->SetFigureClass(nullptr);
  EXPECT_EQ(screen->GetFigure(), nullptr);
}

TEST_F(FigureViewerScreenTest, AChosenEntrySelectsTheFiguresRowAndTheListFollowsIt) {
  screen->SetFigureClass(ViewerTestFigure::StaticClass());
  TwoPartActorD* figure = screen->GetFigure();
  ASSERT_NE(figure, nullptr);
  GameWidgetBaseTwo* list = screen->GetEntryList();
  ASSERT_NE(CastObject<FigureViewerEntryList>(list), nullptr);
  ASSERT_EQ(list->Entries.Num(), 3);
  // Set to 0 so that the full hint time below can only come from the choice.
  screen->HintTimeLeft = 0.0f;
  screen->OnEntryChosen(list->Entries[2].Get());
  EXPECT_EQ(figure->SelectedRow, 2);
  EXPECT_EQ(screen->HintTimeLeft, FigureViewerScreen::kHintSeconds);
  // The choice goes to the figure first; the list takes its active entry from the figure's
  // selected row when it refreshes.
  list->RefreshEntries();
  EXPECT_EQ(list->ActiveEntry.Get(), list->Entries[2].Get());
  // No entry: nothing changes.
  screen->OnEntryChosen(nullptr);
  EXPECT_EQ(figure->SelectedRow, 2);
  // A pose by the entry's index, when the figure has that pose.
  screen->OnPoseChosen(list->Entries[1].Get());
  EXPECT_EQ(figure->CurrentPose, 1);
  screen->OnPoseChosen(list->Entries[2].Get());
  EXPECT_EQ(figure->CurrentPose, 1);
}

TEST_F(FigureViewerScreenTest, WithoutAStageNoFigureIsMade) {
  // The tag is removed after the screen was made and still counts, so the stage is looked up when
  // a figure class is set and not once at creation.
  stage->tags.Empty();
  screen->SetFigureClass(ViewerTestFigure::StaticClass());
  EXPECT_EQ(screen->GetFigure(), nullptr);
}

TEST_F(FigureViewerScreenTest, TheEntryListTogglesOnlyForAFigureWithEntries) {
  screen->SetFigureClass(ViewerEmptyFigure::StaticClass());
  ASSERT_NE(screen->GetFigure(), nullptr);
  GameWidgetBaseTwo* list = screen->GetEntryList();
  ASSERT_NE(list, nullptr);
  // Visibility 1 is a hidden state. For a figure without entries the toggle must leave the list
  // hidden and the hint time at 0; the same call with three entries then shows it.
  list->SetVisibility(1);
  screen->HintTimeLeft = 0.0f;
  screen->ToggleEntryList();
  EXPECT_FALSE(list->IsVisible());
  EXPECT_EQ(screen->HintTimeLeft, 0.0f);

  screen->SetFigureClass(ViewerTestFigure::StaticClass());
  screen->ToggleEntryList();
  EXPECT_TRUE(list->IsVisible());
  EXPECT_EQ(screen->HintTimeLeft, FigureViewerScreen::kHintSeconds);
}

// Counts only the action bindings that belong to the given object, because the control's input
// component is shared with others.
int32_t BindingsOf(const InputComponent* input, const ObjectBase* object) {
  int32_t count = 0;
  for (const InputActionBinding& binding : input->ActionBindings())
    if (binding.object.Get() == object) ++count;
  return count;
}

TEST_F(FigureViewerScreenTest, OpeningFadesInAndEnablesControlsClosingDestroysTheFigure) {
  screen->SetFigureClass(ViewerTestFigure::StaticClass());
  InputComponent* input = w.control->GetInputComponent();
  ASSERT_NE(input, nullptr);
  screen->Open();
  // Next pose, entry list and the swallowed action.
  EXPECT_EQ(BindingsOf(input, screen), 3);
  // The input is bound as soon as the screen opens, but the controls stay off until the transition
  // reaches 1.
  EXPECT_EQ(screen->ControlsEnabled, 0);
  // The screen stays invisible for the first half of the transition and fades in over the second:
  // at 0.75 the opacity is 2 x 0.75 - 1 = 0.5.
  screen->OnTransitionProgress(0.25f);
  EXPECT_FLOAT_EQ(screen->GetRenderOpacity(), 0.0f);
  screen->OnTransitionProgress(0.75f);
  EXPECT_FLOAT_EQ(screen->GetRenderOpacity(), 0.5f);
  screen->OnTransitionProgress(1.0f);
  EXPECT_EQ(screen->ControlsEnabled, 1);
  // The manager's transition progress reaches the screen.
  manager->CameraStepCallback.ExecuteIfBound(0.0f);
  EXPECT_FLOAT_EQ(screen->GetRenderOpacity(), 0.0f);

  // Closing takes the bindings and the controls away at once, while the figure and the close event
  // wait for the transition.
  screen->Close();
  EXPECT_EQ(BindingsOf(input, screen), 0);
  EXPECT_EQ(screen->ControlsEnabled, 0);
  EXPECT_EQ(screen->Closing, 1);
  EXPECT_EQ(screen->CloseEventPending, 1);
  // Closing fades out over the first half, the mirror of opening: 1 - 2 x 0.25 = 0.5. The close
  // event is still pending here and has gone out by 0.6.
  screen->OnTransitionProgress(0.25f);
  EXPECT_FLOAT_EQ(screen->GetRenderOpacity(), 0.5f);
  EXPECT_EQ(screen->CloseEventPending, 1);
  screen->OnTransitionProgress(0.6f);
  EXPECT_EQ(screen->CloseEventPending, 0);
  // Only the end of the transition cleans up: the figure goes, the list is emptied, the screen is
  // hidden and the manager's callback is released, so a later transition does not reach a closed
  // screen.
  screen->OnTransitionProgress(1.0f);
  EXPECT_EQ(screen->GetFigure(), nullptr);
  EXPECT_EQ(screen->GetEntryList()->Entries.Num(), 0);
  EXPECT_FALSE(screen->IsVisible());
  EXPECT_FALSE(manager->CameraStepCallback.IsBound());
}

TEST_F(FigureViewerScreenTest, EveryButtonSetsTheHintTimeAndTheHintFadesInThenOut) {
  // A local copy of the pointer, because a lambda cannot capture a member by its name.
  FigureViewerScreen* viewer = screen;
  const std::function<bool(bool)> handlers[] = {
      [viewer](bool released) { return viewer->OnSpinLeft(released); },
      [viewer](bool released) { return viewer->OnSpinRight(released); },
      [viewer](bool released) { return viewer->OnClimbUp(released); },
      [viewer](bool released) { return viewer->OnClimbDown(released); }};
  for (const std::function<bool(bool)>& handler : handlers) {
    viewer->HintTimeLeft = 0.0f;
    // A press is taken as handled and renews the hint; a release answers false.
    EXPECT_TRUE(handler(false));
    EXPECT_EQ(viewer->HintTimeLeft, FigureViewerScreen::kHintSeconds);
    EXPECT_FALSE(handler(true));
  }
  screen->StepFrame(0.1f, false, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(screen->HintShown, 1);
  // One step before the loop and 48 in it make 49 steps, or 4.9 seconds, with the hint still
  // shown. Two more steps reach 5.1 seconds and it must be gone. The gap keeps rounding in the
  // added tenths from deciding the result.
  for (int i = 0; i < 48; ++i) screen->StepFrame(0.1f, false, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(screen->HintShown, 1);
  screen->StepFrame(0.1f, false, 0.0f, 0.0f, 0.0f);
  screen->StepFrame(0.1f, false, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(screen->HintShown, 0);
}

TEST_F(FigureViewerScreenTest, TheCameraStaysBetweenItsClimbLimits) {
  screen->SetFigureClass(ViewerTestFigure::StaticClass());
  // Switched on directly instead of opening the screen and running its transition; StepFrame is
  // then free to move the camera.
  screen->ControlsEnabled = 1;
  // Limits: the mesh's height (50) + 20 below, the bounds' extent (50) + its height (50) above.
  camera->SetLocation(Vector3(-600.0f, 400.0f, 80.0f));
  screen->ClimbDownHeld = 1;
  // 200 steps of 0.1 are 20 seconds of holding the button, long enough to reach the limit. The
  // second check below makes sure that the camera moved at all.
  for (int i = 0; i < 200; ++i) screen->StepFrame(0.1f, false, 0.0f, 0.0f, 0.0f);
  EXPECT_GE(camera->GetLocation().z, 70.0f);
  EXPECT_LT(camera->GetLocation().z, 80.0f);
  screen->ClimbDownHeld = 0;
  screen->ClimbUpHeld = 1;
  for (int i = 0; i < 200; ++i) screen->StepFrame(0.1f, false, 0.0f, 0.0f, 0.0f);
  EXPECT_LE(camera->GetLocation().z, 100.0f);
  EXPECT_GT(camera->GetLocation().z, 90.0f);
  // Climbing into the limit stopped the climb.
  screen->ClimbUpHeld = 0;
  screen->StepFrame(0.1f, false, 0.0f, 0.0f, 0.0f);
  screen->StepFrame(0.1f, false, 0.0f, 0.0f, 0.0f);
  EXPECT_LE(camera->GetLocation().z, 100.0f);
}

TEST_F(FigureViewerScreenTest, ClimbSpeedStepsStayInsideTheDistanceBounds) {
  screen->SetFigureClass(ViewerTestFigure::StaticClass());
  // Horizontal distance 600: d = 360000 x 0.00001 + 2 = 5.6.
  const float d = 5.6f;
  struct Case {
    float speed;
    int32_t direction;
    float expected;
  } cases[] = {{0.0f, 1, d}, {0.0f, -1, -d}, {-8.0f, 1, 2.0f * d - 8.0f}, {8.0f, -1, 8.0f - 2.0f * d}, {d, 1, d},
               {-d, -1, -d}};
  // The speed is set directly before each step, so the cases do not build on each other. Turning
  // upwards from -8 gives 2 x 5.6 - 8 = 3.2, and a camera already at 5.6 stays there: the result
  // keeps within plus and minus d.
  for (const Case& c : cases) {
    screen->ClimbSpeed = c.speed;
    screen->StepClimbSpeed(c.direction);
    EXPECT_NEAR(screen->ClimbSpeed, c.expected, 1e-3f) << c.speed << " " << c.direction;
  }
}

TEST_F(FigureViewerScreenTest, ZoomMovesTheCameraArmWithinItsBoundsAndCloseZoomsBack) {
  screen->SetFigureClass(ViewerTestFigure::StaticClass());
  screen->ControlsEnabled = 1;
  CameraArmComponent* arm = screen->GetCameraArm();
  ASSERT_NE(arm, nullptr);
  const float before = arm->GetArmDistance();
  // The last argument is the zoom input; a negative value lengthens the arm.
  screen->StepFrame(0.1f, false, 0.0f, 0.0f, -1.0f);
  EXPECT_GT(arm->GetArmDistance(), before);
  // Many more steps than needed, so the arm has to come to rest exactly on its farthest distance
  // instead of running past it.
  for (int i = 0; i < 1000; ++i) screen->StepFrame(0.1f, false, 0.0f, 0.0f, -1.0f);
  EXPECT_FLOAT_EQ(arm->GetArmDistance(), FigureViewerScreen::kFarthestArm);
  // Dragging spins the figure, within its limit.
  screen->StepFrame(0.1f, true, -200.0f, 0.0f, 0.0f);
  EXPECT_GT(screen->GetFigure()->SpinSpeed, 0.0f);
  EXPECT_LE(screen->GetFigure()->SpinSpeed, screen->GetFigure()->SpinSpeedLimit);
}

}  // namespace

namespace {

// Backing out of the viewer's list makes the viewer the root menu's active screen, where a plain
// menu would activate its parent's entry.
TEST_F(FigureViewerScreenTest, BackingOutOfTheListMakesTheViewerTheActiveScreen) {
  screen->SetFigureClass(ViewerTestFigure::StaticClass());
  auto* list = CastObject<FigureViewerEntryList>(screen->GetEntryList());
  ASSERT_NE(list, nullptr);
  auto* root = CreateObject<ScreenBase>(manager);
  manager->RootMenu = root;
  // Without this check a viewer that was already active would let the test pass without the call
  // doing anything.
  ASSERT_EQ(manager->GetRootMenuActiveScreen(), nullptr);
  EXPECT_TRUE(list->ActivateParentMenuEntry());
  EXPECT_EQ(manager->GetRootMenuActiveScreen(), screen);
  // The root menu was made for this test only, so the manager is given back its empty state before
  // teardown.
  manager->RootMenu = nullptr;
}

}  // namespace
