// The widgets' handling of the navigation events: a selector row passes presses and releases to
// its selector, which steps on presses only; the stepper locked ignores both; the routing
// widgets clear the root menu's active screen; the mode menu's selection rule and the item
// field's selection.
#include <gtest/gtest.h>

#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/screens/ModeMenu.h"
#include "game/screens/NavigationWidgets.h"
#include "game/screens/ScreenBase.h"
#include "game/screens/ScreenManager.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/ui/CanvasPanel.h"
#include "tests/game/screens/SettingsAreaFixture.h"

namespace {

class NavigationWidgetsTest : public SettingsAreaFixture {
 protected:
  // Widgets come from the native class itself and not from a shipped one, so a test attaches the
  // children it needs, such as the stepper's arrow.
  template <class T>
  T* Make() {
    return CastObject<T>(manager->MakeWidgetInOwnersWorld(T::StaticClass()));
  }
};

TEST_F(NavigationWidgetsTest, ASelectorRowPassesBothEdgesAndItsSelectorStepsOnPressOnly) {
  auto* row = CastObject<OptionRow>(manager->MakeWidgetInOwnersWorld(Shipped("SelectorRow")));
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->Selector.Get(), nullptr);
  DynamicArray<DisplayText> texts;
  for (const char16_t* t : {u"a", u"b", u"c"}) texts.Add(DisplayText(WideText(t)));
  row->SetOptions(texts, 0, false, -1);
  // The flag passed to Raise is true for a release and false for a press, here and in the other
  // tests.
  GameWidgetBase::FirePrimaryPositiveEvent.Raise(row, false);
  EXPECT_EQ(row->SelectorCurrentIndex(), 1);
  GameWidgetBase::FirePrimaryPositiveEvent.Raise(row, true);
  EXPECT_EQ(row->SelectorCurrentIndex(), 1) << "a release does not step";
  // Two presses go from index 1 to 0 and then round to 2, the last of the three options.
  GameWidgetBase::FirePrimaryNegativeEvent.Raise(row, false);
  GameWidgetBase::FirePrimaryNegativeEvent.Raise(row, false);
  EXPECT_EQ(row->SelectorCurrentIndex(), 2) << "wraps to the last";
  // A plain row ignores the axis.
  row->Kind = 0;
  GameWidgetBase::FirePrimaryNegativeEvent.Raise(row, false);
  EXPECT_EQ(row->SelectorCurrentIndex(), 2);
}

TEST_F(NavigationWidgetsTest, TheStepperRaisesItsValueAndLockedIgnoresPressAndRelease) {
  auto* stepper = Make<ValueStepperWidget>();
  auto* arrow = Make<GameWidgetBase>();
  stepper->PreviousArrow = arrow;
  stepper->Value = 4;
  ScriptEventLog& log = GetScriptEventLog(stepper);
  // The log is cleared after the setup, so the counts below start from zero.
  log.Clear();
  GameWidgetBase::FirePrimaryNegativeEvent.Raise(stepper, false);
  EXPECT_EQ(log.Count(ValueStepperWidget::ValueChildEvent.Name(), stepper), 1);
  // Only the blue channel is compared, which is enough as long as the pressed and normal colours
  // differ in blue.
  EXPECT_EQ(arrow->GetColour().B, ValueStepperWidget::kPressedColour.B);
  // Locking between the two edges makes the stepper miss the release, so the arrow keeps its
  // pressed colour until a release arrives unlocked.
  stepper->Locked = 1;
  GameWidgetBase::FirePrimaryNegativeEvent.Raise(stepper, true);
  EXPECT_EQ(arrow->GetColour().B, ValueStepperWidget::kPressedColour.B) << "locked between press and release";
  // A locked press raises no value event, so the count stays at the 1 from the first press.
  GameWidgetBase::FirePrimaryNegativeEvent.Raise(stepper, false);
  EXPECT_EQ(log.Count(ValueStepperWidget::ValueChildEvent.Name(), stepper), 1);
  stepper->Locked = 0;
  GameWidgetBase::FirePrimaryNegativeEvent.Raise(stepper, true);
  EXPECT_EQ(arrow->GetColour().B, ValueStepperWidget::kNormalColour.B);
}

TEST_F(NavigationWidgetsTest, HeldAndPressedStatesFollowTheEdges) {
  auto* tracking = Make<PressTrackingWidget>();
  GameWidgetBase::FirePrimaryNegativeEvent.Raise(tracking, false);
  EXPECT_EQ(tracking->NegativeHeld, 1);
  // The opposite press comes without a release of the first direction, and it must clear the
  // negative state itself so that both are never held together.
  GameWidgetBase::FirePrimaryPositiveEvent.Raise(tracking, false);
  EXPECT_EQ(tracking->NegativeHeld, 0);
  EXPECT_EQ(tracking->PositiveHeld, 1);
  GameWidgetBase::FirePrimaryPositiveEvent.Raise(tracking, true);
  EXPECT_EQ(tracking->PositiveHeld, 0);
  auto* held = Make<HeldPairWidget>();
  // The field is set beforehand so that the press can be seen to reset it.
  held->Cleared = 1;
  GameWidgetBase::FireSecondaryPositiveEvent.Raise(held, false);
  EXPECT_EQ(held->Held, 1);
  EXPECT_EQ(held->Cleared, 0);
  GameWidgetBase::FireSecondaryPositiveEvent.Raise(held, true);
  EXPECT_EQ(held->Held, 0);
  auto* hold = Make<HoldResetWidgetA>();
  // A value that is neither zero nor the reset value shows which edge writes: the release leaves 3
  // and the press sets -20.
  hold->HoldTimer = 3.0f;
  GameWidgetBase::FireSecondaryPositiveEvent.Raise(hold, true);
  EXPECT_EQ(hold->HoldTimer, 3.0f);
  GameWidgetBase::FireSecondaryPositiveEvent.Raise(hold, false);
  EXPECT_EQ(hold->HoldTimer, -20.0f);
}

TEST_F(NavigationWidgetsTest, RoutingWidgetsClearTheRootMenusActiveScreen) {
  auto* back = Make<RouteBackWidget>();
  auto* root = Make<RootRouteWidget>();
  auto* secondary = Make<SecondaryRouteWidget>();
  manager->RootMenu = Make<ScreenBase>();
  for (GameWidgetBase* widget : {static_cast<GameWidgetBase*>(back), static_cast<GameWidgetBase*>(root),
                                 static_cast<GameWidgetBase*>(secondary)}) {
    // The active screen is set again for each widget, because the route before it has just cleared
    // it.
    manager->SetRootMenuActiveScreen(widget);
    // The first widget routes on the release of the primary negative direction, the other two on a
    // press of the secondary positive one.
    if (widget == back) GameWidgetBase::FirePrimaryNegativeEvent.Raise(widget, true);
    else GameWidgetBase::FireSecondaryPositiveEvent.Raise(widget, false);
    EXPECT_EQ(manager->GetRootMenuActiveScreen(), nullptr);
  }
  // Locked, the secondary router keeps the active screen.
  secondary->Locked = 1;
  manager->SetRootMenuActiveScreen(secondary);
  GameWidgetBase::FireSecondaryPositiveEvent.Raise(secondary, false);
  EXPECT_EQ(manager->GetRootMenuActiveScreen(), secondary);
}

TEST_F(NavigationWidgetsTest, TheModeMenuKeepsAnEntryInModesOneToThreeAndDropsItInZeroAndFour) {
  auto* menu = Make<ModeMenu>();
  auto* first = Make<OptionRow>();
  menu->Entries.Add(first);
  menu->Entries.Add(Make<OptionRow>());
  ScriptEventLog& log = GetScriptEventLog(menu);
  log.Clear();
  // A new menu is already in mode 0, so this call changes nothing and raises no event.
  menu->SetMenuMode(0);
  EXPECT_EQ(log.Count(ModeMenu::ModeChangedEvent.Name(), menu), 0) << "the current mode does nothing";
  menu->SetMenuMode(2);
  // No entry was active before, so the menu takes the first in its list.
  EXPECT_EQ(menu->ActiveEntry.Get(), first);
  EXPECT_EQ(log.Count(ModeMenu::ModeChangedEvent.Name(), menu), 1);
  menu->SetMenuMode(4);
  EXPECT_EQ(menu->ActiveEntry.Get(), nullptr);
  // A mode above 4 behaves like 1 to 3: the entry dropped in mode 4 is replaced by the first one
  // again.
  menu->SetMenuMode(7);
  EXPECT_EQ(menu->ActiveEntry.Get(), first);
}

TEST_F(NavigationWidgetsTest, AnAnswerStartsPlayOnlyWhileTheMenuListens) {
  auto* menu = Make<ModeMenu>();
  MenuPlayState* state = menu->GetPlayState();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(MenuPlayState::ForHub(hub), state) << "one play state per hub";
  // Being shown is not enough to react: Listen is still 0, so the first answer leaves the mode
  // alone.
  menu->OnShown();
  state->Answer(3, 1);
  EXPECT_EQ(menu->Mode, 0) << "not listening";
  menu->Listen = 1;
  // The second argument is the kind of answer. The listening menu passes over kind 2 and reacts to
  // kind 1 with the same answer, 3.
  state->Answer(3, 2);
  EXPECT_EQ(menu->Mode, 0) << "another kind";
  state->Answer(3, 1);
  EXPECT_EQ(state->LastAnswer, 3);
  EXPECT_EQ(menu->Mode, MenuPlayState::kPlayMode);
}

TEST_F(NavigationWidgetsTest, TheItemFieldSelectsByDirectionAndNullDeselects) {
  auto* field = Make<ItemFieldWidget>();
  auto* a = Make<TunedPanelWidget>();
  auto* b = Make<TunedPanelWidget>();
  field->Items.Add(a);
  field->Items.Add(b);
  field->SelectItem(a);
  EXPECT_EQ(field->CurrentItem.Get(), a);
  EXPECT_EQ(a->MaxSeekForce, ItemFieldWidget::kSelectedSpeed);
  // The selected item's depth target is derived from its own DepthScale, so it is compared with
  // that product and not with a fixed number.
  EXPECT_FLOAT_EQ(a->Target.z, a->DepthScale * ItemFieldWidget::kFrontDepthFactor);
  // The selected item again: the selected values once more, no new random target.
  a->Target.z = 1.0f;
  field->SelectItem(a);
  EXPECT_FLOAT_EQ(a->Target.z, a->DepthScale * ItemFieldWidget::kFrontDepthFactor);
  EXPECT_EQ(a->MaxSeekForce, ItemFieldWidget::kSelectedSpeed);
  field->SelectItem(nullptr);
  EXPECT_EQ(field->CurrentItem.Get(), nullptr);
  // Deselecting puts the item's own force back to the resting value as well as clearing the
  // field's pointer.
  EXPECT_EQ(a->MaxSeekForce, ItemFieldWidget::kRestingSpeed);
  field->OnItemClicked(b);
  EXPECT_EQ(field->CurrentItem.Get(), b);
  // The field itself stands in for a widget outside its items. Item b was selected just before, so
  // the null shows a real deselection.
  field->OnItemClicked(field);
  EXPECT_EQ(field->CurrentItem.Get(), nullptr) << "a widget that is no item deselects";
}

}  // namespace

#include "game/screens/CategoryDataScreen.h"
#include "game/screens/CategoryLinkedPopup.h"
#include "game/screens/CategoryScreens.h"
#include "game/screens/CompletionEntryViewer.h"

namespace {
TEST_F(NavigationWidgetsTest, TheLinkedPopupIsDismissedOnceAndPassesTheStepOnOverTheFirstCategory) {
  auto* screen = Make<CategoryDataScreen>();
  auto* viewer = Make<CompletionEntryViewer>();
  auto* first = Make<CategoryScreenOne>();
  auto* popup = Make<CategoryLinkedPopup>();
  ASSERT_TRUE(screen && viewer && first && popup);
  // The popup reaches the list in two steps, from LinkedScreen to the data screen and from its
  // ListWidget to the viewer, so both links must be set before the press.
  screen->ListWidget = viewer;
  popup->LinkedScreen = screen;
  popup->ParentWidget = first;
  // Any object serves as the asset, since the test only compares the pointer that arrives in the
  // viewer.
  popup->Asset = WeakObjectRef(first);
  ScriptEventLog& log = GetScriptEventLog(viewer);
  log.Clear();
  GameWidgetBase::FirePrimaryNegativeEvent.Raise(popup, true);
  EXPECT_FALSE(popup->IsDismissing()) << "a release does nothing";
  GameWidgetBase::FirePrimaryNegativeEvent.Raise(popup, false);
  EXPECT_TRUE(popup->IsDismissing());
  EXPECT_EQ(viewer->LinkedAsset.Get(), first) << "the asset went to the list";
  // The count after the first press is kept as a baseline, and the second press must leave it
  // unchanged.
  const int32_t forwarded = log.Count(GameWidgetBase::FirePrimaryNegativeEvent.Name(), viewer);
  // While the dismissal runs presses are ignored.
  popup->ParentWidget = first;
  GameWidgetBase::FirePrimaryNegativeEvent.Raise(popup, false);
  EXPECT_EQ(log.Count(GameWidgetBase::FirePrimaryNegativeEvent.Name(), viewer), forwarded);
  // Ten ticks of 0.1 seconds give the dismissal one second of world time, by which it must have
  // ended.
  for (int i = 0; i < 10; ++i) test.Tick(0.1f);
  EXPECT_FALSE(popup->IsDismissing());
}
}  // namespace
