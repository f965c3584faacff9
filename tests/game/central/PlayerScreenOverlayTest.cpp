/*
 * Checks the overlay away from drawing: how it starts in a level, how it keeps its text entries,
 * when it wants the pause layer, and how keys and axes reach the screen manager. The start tests
 * prepare the world first and then begin play, since the overlay reads the hub and the control as
 * it starts. The key tests then replace its screen manager with one that records calls, so the
 * order of the recorded names is the result. The axis states are static and have to be cleared
 * between tests.
 */
#include "game/central/PlayerScreenOverlay.h"

#include <gtest/gtest.h>

#include "game/framework/TintedWidget.h"

#include <string>
#include <vector>

#include "game/central/CentralAccess.h"
#include "game/central/ProgressCatalog.h"
#include "runtime/world/InputComponent.h"
#include "game/screens/ScreenManager.h"
#include "runtime/ui/UserWidget.h"
#include "runtime/world/WorldQueries.h"
#include "tests/support/LocalControlWorld.h"

namespace {

// A screen manager that records which of its menu operations the overlay's keys reach.
class RecordingScreens : public ScreenManager {
  GW_CLASS(RecordingScreens, ScreenManager)
 public:
  // The state queries answer from plain fields, so a test puts the manager into a state by setting
  // one flag. With all flags false there is no menu and nothing blocks.
  bool IsOwnerInMenuMode() const override { return menuMode; }
  bool IsNothingBlocking() const override { return !blocking; }
  bool IsPauseMenuOpen() const override { return pauseOpen; }
  bool IsMenuOpen() const override { return menuOpen; }
  void CloseAllScreens() override { Note("closeAll"); }
  bool HandleEscapeKey() override { return Note("escape"); }
  // The comma records the call first and then returns backTaken, so a test decides whether the
  // open menu uses up the key.
  bool HandleBackInOpenMenu() override { return Note("backInMenu"), backTaken; }
  bool RouteConfirmAction() override { return Note("confirm"); }
  bool RouteBackAction() override { return Note("back"); }
  // Records the requested state without changing pauseOpen; a test that needs an open menu sets
  // that field itself.
  GameWidgetBase* SetPauseMenuOpen(bool open) override {
    Note(open ? "pause+" : "pause-");
    return nullptr;
  }
  // The axis calls are recorded as P or S for the axis, + or - for the direction, then p for a
  // press or r for a release.
  bool RoutePrimaryPositive(bool released) override { return Note(released ? "P+r" : "P+p"); }
  bool RoutePrimaryNegative(bool released) override { return Note(released ? "P-r" : "P-p"); }
  bool RouteSecondaryPositive(bool released) override { return Note(released ? "S+r" : "S+p"); }
  bool RouteSecondaryNegative(bool released) override { return Note(released ? "S-r" : "S-p"); }
  // Returning true lets an override record the call and report it as handled in one expression.
  bool Note(const char* what) {
    calls.push_back(what);
    return true;
  }
  std::vector<std::string> calls;
  bool menuMode = false, blocking = false, pauseOpen = false, backTaken = false, menuOpen = false;
};

// Every routed step as "+p" / "-p" (press) or "+r" / "-r" (release).
void Record(void* context, int direction, bool released) {
  static_cast<std::vector<std::string>*>(context)->push_back(std::string(direction > 0 ? "+" : direction < 0 ? "-" : "0") +
                                                             (released ? "r" : "p"));
}

// The frames (of 0.1 s) until a held deflection repeats its press.
int FramesUntilRepeat(float value) {
  AxisRepeatState state;
  std::vector<std::string> steps;
  state.Step(value, 0.1, &Record, &steps);
  for (int frame = 1; frame < 100; ++frame) {
    state.Step(value, 0.1, &Record, &steps);
    if (steps.size() > 1) return frame;
  }
  return -1;
}

// Walks one state through the dead zone, a press, a held repeat, a release and the opposite
// direction. The expected lists build on each other, so the order of the calls matters.
TEST(AxisRepeatStateTest, AHeldStickPressesRepeatsAndReleasesOnce) {
  AxisRepeatState state;
  std::vector<std::string> steps;
  state.Step(0.2f, 0.1, &Record, &steps);  // inside the dead zone: nothing
  EXPECT_TRUE(steps.empty());
  state.Step(1.0f, 0.1, &Record, &steps);
  EXPECT_EQ(steps, std::vector<std::string>{"+p"});
  // Six more frames make 0.6 seconds of holding, enough for exactly one repeat. The repeat is a
  // release followed by a new press, so the receiver sees complete pairs.
  for (int i = 0; i < 6; ++i) state.Step(1.0f, 0.1, &Record, &steps);
  EXPECT_EQ(steps, (std::vector<std::string>{"+p", "+r", "+p"}));
  state.Step(0.0f, 0.1, &Record, &steps);
  state.Step(0.0f, 0.1, &Record, &steps);  // only one release
  EXPECT_EQ(steps, (std::vector<std::string>{"+p", "+r", "+p", "+r"}));
  state.Step(-1.0f, 0.1, &Record, &steps);
  EXPECT_EQ(steps.back(), "-p");
  // A harder deflection repeats sooner.
  EXPECT_LT(FramesUntilRepeat(1.0f), FramesUntilRepeat(0.6f));
}

// Play is begun by Start() and not by SetUp(), so a test can first set hub flags, the catalogue or
// the control's mode, which the overlay takes into account as it starts.
class OverlayStartTest : public ::testing::Test {
 protected:
  PlayerScreenOverlay* Start() {
    world.test.BeginPlay();
    return GetOverlayOfControl(world.control);
  }
  // Compares pointers in the control's input stack to find out whether the overlay's component is
  // receiving input.
  bool InputOnStack(const PlayerScreenOverlay* overlay) const {
    for (InputComponent* component : world.control->GetInputStack())
      if (component == overlay->GetInputComponent()) return true;
    return false;
  }
  LocalControlWorld world;
};

// The control starts out in the opposite state, with its mode bit set and input going to the UI
// only. The later checks can therefore pass only if the overlay's start changed both.
TEST_F(OverlayStartTest, AnOrdinaryLevelShowsTheMainWidgetAndHandsInputToTheGame) {
  ASSERT_NE(world.control, nullptr);
  world.hub->CreateProgressCatalog();
  GetProgressCatalog()->WidgetClassMap.Add(NameValue(kMainWidgetClassName), LazyClassReference(WideText(u"TintedWidget")));
  world.control->controlModeWord = 1;
  world.control->SetInputMode(InputModeRecord::UIOnly());
  PlayerScreenOverlay* overlay = Start();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->GetWorld(), &world.test.world());
  ASSERT_NE(overlay->GetInputComponent(), nullptr);
  // A started overlay has an input component, but it is not on the stack until a menu shows the
  // overlay.
  EXPECT_FALSE(overlay->IsShown());
  EXPECT_FALSE(InputOnStack(overlay));
  Widget* widget = overlay->GetMainWidget(false);
  ASSERT_NE(widget, nullptr);
  EXPECT_TRUE(widget->IsOnScreen());
  EXPECT_EQ(world.control->controlModeWord & 1, 0);
  EXPECT_EQ(world.control->GetInputMode().mode, InputMode::GameOnly);
  // The menus switch the overlay's input on and off.
  overlay->CallShowOrHide(true);
  EXPECT_TRUE(InputOnStack(overlay));
  overlay->CallShowOrHide(false);
  EXPECT_FALSE(InputOnStack(overlay));
}

// The widget class is registered here too, so a null main widget comes from the hub's flag and not
// from a missing class. The control's mode bit is cleared all the same.
TEST_F(OverlayStartTest, TheHubsLevelFlagLeavesInputOffWithoutWidgetOrMarker) {
  ASSERT_NE(world.control, nullptr);
  // Set before Start(), because the overlay copies it into HubLevelFlag while starting.
  world.hub->LevelScriptFlag = true;
  world.hub->CreateProgressCatalog();
  GetProgressCatalog()->WidgetClassMap.Add(NameValue(kMainWidgetClassName), LazyClassReference(WideText(u"TintedWidget")));
  world.control->controlModeWord = 1;
  PlayerScreenOverlay* overlay = Start();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->HubLevelFlag);
  EXPECT_FALSE(overlay->IsShown());
  EXPECT_EQ(overlay->GetMainWidget(false), nullptr);
  EXPECT_EQ(overlay->MarkerTexture.Get(), nullptr);
  EXPECT_EQ(world.control->controlModeWord & 1, 0);
}

// Text entries are matched by owner. Entry 0 belongs to the control and entry 1 to the overlay, so
// calls made for the control may change only the first.
TEST_F(OverlayStartTest, EntriesOfAnotherOwnerAreLeftAlone) {
  ASSERT_NE(world.control, nullptr);
  PlayerScreenOverlay* overlay = Start();
  ASSERT_NE(overlay, nullptr);
  ObjectBase* owner = world.control;
  overlay->TimedTextEntries.Add(TimedTextEntry{owner, {}, DisplayText(WideText(u"old")), {}, 1.0f, false});
  overlay->TimedTextEntries.Add(TimedTextEntry{overlay, {}, DisplayText(WideText(u"other")), {}, 1.0f, false});
  overlay->SetEntryText(owner, DisplayText(WideText(u"new")));
  overlay->MarkEntryDone(owner);
  EXPECT_EQ(overlay->TimedTextEntries[0].Text.GetText(), WideText(u"new"));
  EXPECT_TRUE(overlay->TimedTextEntries[0].Done);
  EXPECT_EQ(overlay->TimedTextEntries[1].Text.GetText(), WideText(u"other"));
  EXPECT_FALSE(overlay->TimedTextEntries[1].Done);
  // The control already has an entry, so the count stays at 2: an owner does not get a second one.
  overlay->AddTextEntry(owner, DisplayText(WideText(u"x")), {}, {}, 1.0f);
  EXPECT_EQ(overlay->TimedTextEntries.Num(), 2);
}

// Either a popup's pause or the game's own pause is enough, so the popup's value is put back to 0
// before the second is tried.
TEST_F(OverlayStartTest, ThePauseLayerFollowsThePauseAndThePopups) {
  ASSERT_NE(world.control, nullptr);
  PlayerScreenOverlay* overlay = Start();
  ASSERT_NE(overlay, nullptr);
  ASSERT_NE(overlay->OverlayScreens.Get(), nullptr);
  EXPECT_FALSE(overlay->IsPauseLayerWanted());
  overlay->OverlayScreens->PopupPaused = 1;
  EXPECT_TRUE(overlay->IsPauseLayerWanted());
  overlay->OverlayScreens->PopupPaused = 0;
  SetGamePaused(world.control, true);
  EXPECT_TRUE(overlay->IsPauseLayerWanted());
  // The game is still paused here, so the result shows that the hub flag outweighs the pause.
  overlay->HubLevelFlag = true;  // never in the hub's level
  EXPECT_FALSE(overlay->IsPauseLayerWanted());
}

// Looks at a newly created object that has had no world, start or frame, so these are the values a
// level begins with. The half scale is what gives the map target its 640 by 360 size in a 1280 by
// 720 viewport.
TEST(OverlayDefaultsTest, TheMapViewStartsAtItsLineWidthAndHalfTheViewport) {
  PlayerScreenOverlay* overlay = CreateObject<PlayerScreenOverlay>();
  EXPECT_FLOAT_EQ(overlay->MapLineWidth, 10.0f);
  EXPECT_FLOAT_EQ(overlay->MapScale, 0.5f);
  EXPECT_TRUE(overlay->ShowMapView);
  EXPECT_TRUE(overlay->ShowPlayerMarker);
  EXPECT_FALSE(overlay->ShowStatusLines);
}

// Swaps in the recording manager after the start, because the overlay sets up a manager of its own
// when play begins. The axis states are reset before and after, so a stick left active by one test
// cannot change the steps seen by the next.
class OverlayMenuKeysTest : public OverlayStartTest {
 protected:
  void SetUp() override {
    ASSERT_NE(world.control, nullptr);
    overlay = Start();
    ASSERT_NE(overlay, nullptr);
    screens = CreateObject<RecordingScreens>(overlay);
    overlay->OverlayScreens = screens;
    PlayerScreenOverlay::PrimaryAxisState = {};
    PlayerScreenOverlay::SecondaryAxisState = {};
  }
  void TearDown() override {
    PlayerScreenOverlay::PrimaryAxisState = {};
    PlayerScreenOverlay::SecondaryAxisState = {};
  }
  // Every key and both axes, once each: a press and a release of each direction.
  void PressEverything() {
    overlay->OnEscape();
    overlay->OnConfirm();
    overlay->OnBack();
    overlay->TogglePauseMenu();
    for (float v : {1.0f, 0.0f, -1.0f, 0.0f}) overlay->OnPrimaryAxis(v);
    for (float v : {1.0f, 0.0f, -1.0f, 0.0f}) overlay->OnSecondaryAxis(v);
  }
  PlayerScreenOverlay* overlay = nullptr;
  RecordingScreens* screens = nullptr;
};

TEST_F(OverlayMenuKeysTest, EveryKeyAndBothAxesReachTheScreenManager) {
  PressEverything();
  // The pause key accounts for two of the thirteen calls: the open menu is offered the key first,
  // and the pause menu is opened only because the menu did not take it.
  EXPECT_EQ(screens->calls, (std::vector<std::string>{"escape", "confirm", "back", "backInMenu", "pause+", "P+p", "P+r",
                                                      "P-p", "P-r", "S+p", "S+r", "S-p", "S-r"}));
  // The pause key closes an open pause menu.
  screens->calls.clear();
  screens->pauseOpen = true;
  overlay->TogglePauseMenu();
  EXPECT_EQ(screens->calls, (std::vector<std::string>{"backInMenu", "pause-"}));
}

// Three conditions are tried in turn. Menu mode holds back escape and pause but lets confirm
// through, and blocking stops the pause key before the open menu is even asked.
TEST_F(OverlayMenuKeysTest, MenuModeBlockingAndABackTakingMenuHoldTheEscapeAndPauseKeys) {
  screens->menuMode = true;  // in the front-end's menu mode escape and pause do nothing
  overlay->OnEscape();
  overlay->TogglePauseMenu();
  overlay->OnConfirm();
  EXPECT_EQ(screens->calls, std::vector<std::string>{"confirm"});
  screens->menuMode = false;
  screens->calls.clear();
  screens->blocking = true;  // something blocking: the pause menu is left as it is
  overlay->TogglePauseMenu();
  EXPECT_TRUE(screens->calls.empty());
  screens->blocking = false;
  // The menu was asked and took the key, so no "pause+" or "pause-" may follow.
  screens->backTaken = true;  // the open menu takes the key as its back action
  overlay->TogglePauseMenu();
  EXPECT_EQ(screens->calls, std::vector<std::string>{"backInMenu"});
}

TEST_F(OverlayMenuKeysTest, WithoutAScreenManagerNothingIsCalledAndTheAxesKeepTheirState) {
  overlay->OverlayScreens = nullptr;
  PressEverything();
  overlay->OnPrimaryAxis(1.0f);
  EXPECT_TRUE(screens->calls.empty());
  // The axis state moves on even with nobody to receive the steps, so it still matches the stick
  // when a manager appears.
  EXPECT_TRUE(PlayerScreenOverlay::PrimaryAxisState.Active);
  // A manager that has gone counts as none.
  overlay->OverlayScreens = screens;
  // The overlay still refers to the destroyed manager, so it has to check that the manager is
  // usable and not merely that it is set.
  Destroy(screens);
  overlay->OnConfirm();
  EXPECT_TRUE(screens->calls.empty());
}

// Open menus are closed for one combination only: the reason is Destroyed and a menu is open. A
// level transition or quitting leaves them alone.
TEST_F(OverlayMenuKeysTest, TheEndOfPlayClosesOpenMenusOnlyWhenTheOverlayIsDestroyed) {
  const struct {
    EndPlayReason reason;
    bool menuOpen;
    bool closes;
  } cases[] = {
      {EndPlayReason::Destroyed, true, true},
      {EndPlayReason::Destroyed, false, false},
      {EndPlayReason::LevelTransition, true, false},
      {EndPlayReason::Quit, true, false},
  };
  for (const auto& c : cases) {
    screens->calls.clear();
    screens->menuOpen = c.menuOpen;
    // Calls the handler directly without destroying the overlay, so the same one can serve all
    // four rows.
    overlay->OnEndPlay(c.reason);
    EXPECT_EQ(screens->calls.size(), c.closes ? 1u : 0u) << static_cast<int>(c.reason) << " " << c.menuOpen;
  }
  // The control's own end of play reaches it.
  screens->calls.clear();
  // The last row left menuOpen set to true, which this check needs for closeAll to be recorded.
  world.control->DispatchEndPlay(EndPlayReason::Destroyed);
  EXPECT_EQ(screens->calls, std::vector<std::string>{"closeAll"});
}

// Calls the bound functions straight from the input component, which checks the wiring from action
// name to handler without sending real key presses.
TEST_F(OverlayMenuKeysTest, TheBoundMenuActionsCallTheHandlers) {
  InputComponent* input = overlay->GetInputComponent();
  ASSERT_NE(input, nullptr);
  const std::vector<std::pair<const char*, const char*>> cases = {
      {OverlayInputNames::Escape, "escape"}, {OverlayInputNames::Confirm, "confirm"}, {OverlayInputNames::Back, "back"}};
  for (const auto& [action, call] : cases) {
    screens->calls.clear();
    bool found = false;
    for (InputActionBinding& binding : input->ActionBindings())
      if (binding.action == NameValue(action)) {
        // These actions have to work while the game is paused, or the keys could not operate a
        // menu that is open during a pause.
        EXPECT_NE(binding.flags & InputBindingFlag::kExecuteWhenPaused, 0u) << action;
        binding.callable();
        found = true;
      }
    // Tells a missing binding apart from one that is present but calls the wrong handler.
    EXPECT_TRUE(found) << action;
    EXPECT_EQ(screens->calls, std::vector<std::string>{call}) << action;
  }
}

}  // namespace
