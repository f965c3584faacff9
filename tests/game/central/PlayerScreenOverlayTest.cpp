#include "game/central/PlayerScreenOverlay.h"

#include <gtest/gtest.h>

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

TEST(AxisRepeatStateTest, AHeldStickPressesRepeatsAndReleasesOnce) {
  AxisRepeatState state;
  std::vector<std::string> steps;
  state.Step(0.2f, 0.1, &Record, &steps);  // inside the dead zone: nothing
  EXPECT_TRUE(steps.empty());
  state.Step(1.0f, 0.1, &Record, &steps);
  EXPECT_EQ(steps, std::vector<std::string>{"+p"});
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

class OverlayStartTest : public ::testing::Test {
 protected:
  PlayerScreenOverlay* Start() {
    world.test.BeginPlay();
    return GetOverlayOfControl(world.control);
  }
  bool InputOnStack(const PlayerScreenOverlay* overlay) const {
    for (InputComponent* component : world.control->GetInputStack())
      if (component == overlay->GetInputComponent()) return true;
    return false;
  }
  LocalControlWorld world;
};

TEST_F(OverlayStartTest, AnOrdinaryLevelShowsTheMainWidgetAndHandsInputToTheGame) {
  ASSERT_NE(world.control, nullptr);
  world.hub->CreateProgressCatalog();
  GetProgressCatalog()->WidgetClassMap.Add(NameValue(kMainWidgetClassName), LazyClassReference(WideText(u"UserWidget")));
  world.control->controlModeWord = 1;
  world.control->SetInputMode(InputModeRecord::UIOnly());
  PlayerScreenOverlay* overlay = Start();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->GetWorld(), &world.test.world());
  ASSERT_NE(overlay->GetInputComponent(), nullptr);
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

TEST_F(OverlayStartTest, TheHubsLevelFlagLeavesInputOffWithoutWidgetOrMarker) {
  ASSERT_NE(world.control, nullptr);
  world.hub->LevelScriptFlag = true;
  world.hub->CreateProgressCatalog();
  GetProgressCatalog()->WidgetClassMap.Add(NameValue(kMainWidgetClassName), LazyClassReference(WideText(u"UserWidget")));
  world.control->controlModeWord = 1;
  PlayerScreenOverlay* overlay = Start();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->HubLevelFlag);
  EXPECT_FALSE(overlay->IsShown());
  EXPECT_EQ(overlay->GetMainWidget(false), nullptr);
  EXPECT_EQ(overlay->MarkerTexture, nullptr);
  EXPECT_EQ(world.control->controlModeWord & 1, 0);
}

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
  overlay->AddTextEntry(owner, DisplayText(WideText(u"x")), {}, {}, 1.0f);
  EXPECT_EQ(overlay->TimedTextEntries.Num(), 2);
}

TEST_F(OverlayStartTest, ThePauseLayerFollowsThePauseAndThePopups) {
  ASSERT_NE(world.control, nullptr);
  PlayerScreenOverlay* overlay = Start();
  ASSERT_NE(overlay, nullptr);
  ASSERT_NE(overlay->OverlayScreens, nullptr);
  EXPECT_FALSE(overlay->IsPauseLayerWanted());
  overlay->OverlayScreens->PopupPaused = 1;
  EXPECT_TRUE(overlay->IsPauseLayerWanted());
  overlay->OverlayScreens->PopupPaused = 0;
  SetGamePaused(world.control, true);
  EXPECT_TRUE(overlay->IsPauseLayerWanted());
  overlay->HubLevelFlag = true;  // never in the hub's level
  EXPECT_FALSE(overlay->IsPauseLayerWanted());
}

}  // namespace
