// The status display in a running world: the bars close up to the front slots and glide there
// only with the bars on (option 10), the second bar ignores a count it shows already, the third
// bar shows the player's saved counter, and the fade image follows the pause.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/GameCharacter.h"
#include "game/framework/SegmentBars.h"
#include "game/framework/SegmentWidget.h"
#include "game/framework/TintedWidget.h"
#include "game/screens/CharacterMeterWidget.h"
#include "runtime/ui/ImageWidget.h"
#include "game/library/GlobalModeValue.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/platform/Paths.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/ImageLeafWidget.h"
#include "runtime/ui/WidgetGeometry.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/WorldQueries.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

// The main widget is loaded from the source tree's data, stepped by hand, and then read for bar
// order, positions, fill targets, visibility and fade. Step() drives the display's own tick, while
// its retry runs on the world's timer service, which a test must tick separately. The session's
// option 10 and the global mode value lie outside the display and steer what a step does, so tests
// set them before the step that depends on them. The mode is not part of the fixture, and the test
// that sets it to 2 also sets it back to 0.
void SetGlobalModeNumberForTest(int32_t value) { SetGlobalModeValue(value); }

class StatusDisplayTest : public ScreenManagerFixture {
 protected:
  void SetUp() override {
    // The base fixture comes first because the manager that makes the display is used below.
    ScreenManagerFixture::SetUp();
    // The old directory is kept before it is changed. GoogleTest calls TearDown even when an
    // assertion in SetUp fails, so it is put back in that case too.
    previous_ = GetDataDirectory();
    SetDataDirectory(std::filesystem::path(GW_SOURCE_DIR) / "data");
    ClassRecord* cls = LoadClassByPath(WideText(u"/Data/ui/MainWidget.MainWidget"), Widget::StaticClass());
    ASSERT_NE(cls, nullptr);
    display = CastObject<TintedWidget>(manager->MakeWidgetInOwnersWorld(cls));
    ASSERT_NE(display, nullptr);
  }
  void TearDown() override {
    SetDataDirectory(previous_);
    ScreenManagerFixture::TearDown();
  }
  // The geometry is left at its default; only the time step varies between tests.
  void Step(float dt) { display->Tick(WidgetGeometry{}, dt); }

  TintedWidget* display = nullptr;
  std::filesystem::path previous_;
};

TEST_F(StatusDisplayTest, HiddenBarsLetTheOthersCloseUpAndTheyGlideOnlyWithTheBarsOn) {
  // The fourth bar hidden: the bars behind it in slot order (6, 7, 5) move one slot up.
  display->GetBar(4)->SetVisibility(WidgetVisibility_Collapsed);
  // GetBar counts from 1 and BarSlots from 0. The order 1, 2, 3, 4, 6, 7, 5 becomes 1, 2, 3, 6, 7,
  // 5, 4, with the hidden bar last. Slot i lies at -230 * i, so bar 6 in slot 3 belongs at -690
  // and bar 7 in slot 4 at -920.
  display->RefreshEntries(display->GetBar(6));
  EXPECT_EQ(display->BarSlots[3].Bar.Get(), display->GetBar(6));
  EXPECT_EQ(display->BarSlots[4].Bar.Get(), display->GetBar(7));
  EXPECT_EQ(display->BarSlots[5].Bar.Get(), display->GetBar(5));
  EXPECT_EQ(display->BarSlots[6].Bar.Get(), display->GetBar(4));
  EXPECT_EQ(display->GetBar(6)->GetRenderTranslation().Y, -230.0f * 3) << "the changed bar jumps to its slot";
  const float before = display->GetBar(7)->GetRenderTranslation().Y;
  // A glide must still be pending, or the check that nothing moves with the bars off would prove
  // nothing.
  ASSERT_GT(display->BarSlots[4].TimeLeft, 0.0f);

  world.session->SetOption10(0);
  Step(0.1f);
  EXPECT_EQ(display->GetBar(7)->GetRenderTranslation().Y, before) << "bars off: no glide";
  world.session->SetOption10(1);
  // Two seconds in all, enough for the glide to finish and TimeLeft to stop at exactly 0.
  for (int i = 0; i < 20; ++i) Step(0.1f);
  EXPECT_FLOAT_EQ(display->GetBar(7)->GetRenderTranslation().Y, -230.0f * 4) << "glided to its slot";
  EXPECT_EQ(display->BarSlots[4].TimeLeft, 0.0f);
}

TEST_F(StatusDisplayTest, TheSecondBarIgnoresItsOwnCountAndTheThirdShowsTheSavedCounter) {
  SegmentBar* second = display->GetBar(2);
  ASSERT_NE(second, nullptr);
  second->CurrentCount = 2;
  // The return value tells the cases apart: an unchanged count gives back the bar without showing
  // it, while a new count shows the bar and returns null.
  EXPECT_EQ(display->SetSecondSegmentBar(2), second) << "unchanged: answered at once";
  EXPECT_FALSE(second->Shown);
  EXPECT_EQ(display->SetSecondSegmentBar(0), nullptr);
  EXPECT_TRUE(second->Shown);
  EXPECT_EQ(second->AutoHideDelay, TintedWidget::kEmptyBarHideDelay);
  EXPECT_EQ(second->CurrentCount, 0);

  // The player's counter reaches the main widget's third bar.
  control->MainWidget = display;
  world.session->SetOption12(0);
  control->AdjustSavedCounter(-2, true);
  EXPECT_TRUE(display->GetBar(3)->Shown);
  // The bar cannot show more than its segments: a counter of 9 on a bar of 5 would show 5.
  EXPECT_EQ(display->GetBar(3)->CurrentCount, std::min(control->GetSavedCounter(), display->GetBar(3)->CollectSegments()));
}

TEST_F(StatusDisplayTest, TheFadeImageFadesOutWhilePausedAndBackInAtOneUnitASecond) {
  auto* image = CastObject<ImageLeafWidget>(display->FindChildByName(NameValue(TintedWidget::kFadeImageName)));
  ASSERT_NE(image, nullptr) << "the shipped display has a fade image";
  world.session->SetOption10(1);
  SetGamePaused(hub, true);
  Step(0.25f);
  EXPECT_FLOAT_EQ(display->FadeColour.A, 1.0f - 0.25f * TintedWidget::kFadeOutRate);
  SetGamePaused(hub, false);
  Step(0.25f);
  // The two steps are linked: a fade-out rate of 2 takes 0.5 off in the first, and the second adds
  // 0.25, giving 0.75. A different rate would change this number.
  EXPECT_FLOAT_EQ(display->FadeColour.A, 0.75f);
  EXPECT_FLOAT_EQ(image->GetColour().A, 0.75f);
  world.session->SetOption10(0);
  Step(0.01f);
  EXPECT_EQ(display->FadeColour.A, 0.0f) << "bars off: gone at once";
}

TEST_F(StatusDisplayTest, AHiddenDisplayRetriesUntilTheModeIsClearAndNeverHidesAVisibleOne) {
  SetGlobalModeNumberForTest(2);
  Step(0.1f);
  EXPECT_FALSE(display->IsVisible()) << "the mode hides it";
  // Each tick spans one whole retry period, so the retry gets its chance three times while the
  // mode is still 2.
  for (int i = 0; i < 3; ++i) GetWorldTimerService(hub)->Tick(TintedWidget::kRetrySeconds);
  EXPECT_FALSE(display->IsVisible()) << "still retrying";
  SetGlobalModeNumberForTest(0);
  GetWorldTimerService(hub)->Tick(TintedWidget::kRetrySeconds);
  EXPECT_TRUE(display->IsVisible());
  // Visible and Shown are different values, so comparing the exact value shows that RetryShow did
  // not put its own in place.
  display->SetVisibility(WidgetVisibility_Visible);
  display->RetryShow();
  EXPECT_EQ(display->GetVisibility(), WidgetVisibility_Visible) << "a visible display is left alone";

  // The panel targets and the slide steps.
  world.session->SetOption10(0);
  display->SetSecondPanelTarget(0.5f);
  EXPECT_EQ(display->GetBar(2)->PanelAnimating, 0);
  world.session->SetOption10(1);
  display->SetSecondPanelTarget(0.5f);
  EXPECT_EQ(display->GetBar(2)->PanelTarget, 0.5f);
  TintedBarSlot& slot = display->BarSlots[2];
  // The bar is moved to the origin so that both steps start from a known place: 0 leaves it there,
  // and 1 puts it exactly on the slot's offset.
  slot.Bar->SetVector2B(WidgetVector2{});
  TintedWidget::StepSlidingEntry(slot, 0.0f);
  EXPECT_EQ(slot.Bar->GetRenderTranslation().Y, 0.0f);
  TintedWidget::StepSlidingEntry(slot, 1.0f);
  EXPECT_EQ(slot.Bar->GetRenderTranslation().Y, slot.SlotOffset.Y);
}

TEST_F(StatusDisplayTest, TheCharactersValuesReachTheBarsOnlyWithTheBarsOnAndTheFirstStatusBarShowsTheReadout) {
  auto* hero = test.Spawn<GameCharacter>();
  ASSERT_TRUE(control->Possess(hero));
  hero->MaxHealth = 1000.0f;
  hero->Health = 500.0f;
  hero->MovementStatLimit = 10.0f;
  hero->MovementStat = 4.0f;
  hero->ControlCount = 0;
  hero->NotExemptAtStart = false;
  hero->UntargetedAtStart = false;
  world.session->SetOption10(1);
  // The first step only has to pick up the possessed character; the second one is there for its
  // values to reach the bars.
  Step(0.1f);
  ASSERT_EQ(display->Character.Get(), hero) << "the player's character is taken";
  Step(0.1f);
  // Resting (neither start-of-play flag): the fourth and fifth bars, the seventh without its delay.
  EXPECT_FLOAT_EQ(display->GetBar(3)->PanelTarget, 0.5f);
  EXPECT_FLOAT_EQ(display->GetBar(4)->PanelTarget, 0.6f);
  EXPECT_FLOAT_EQ(display->GetBar(5)->PanelTarget, 0.4f);
  EXPECT_EQ(display->GetBar(7)->SecondDelay, -1.0f);
  EXPECT_EQ(display->GetBar(7)->PanelTarget, 0.0f);
  EXPECT_EQ(display->StatusBarA->GetVisibility(), WidgetVisibility_Collapsed) << "bars on, no flag";
  hero->NotExemptAtStart = true;
  hero->ControlCount = 0;
  Step(0.1f);
  // With the flag set, the seventh bar takes the same remainder as the fourth, 0.6, and its delay
  // changes from -1 to the active one.
  EXPECT_FLOAT_EQ(display->GetBar(7)->PanelTarget, 0.6f);
  EXPECT_FLOAT_EQ(display->GetBar(7)->SecondDelay, TintedWidget::kActiveSecondDelay);
  hero->CharacterFlagBits = 1;
  Step(0.1f);
  EXPECT_EQ(display->StatusBarA->GetVisibility(), WidgetVisibility_Shown) << "the state flag shows it";
  hero->CharacterFlagBits = 0;

  // Bars off: no bar changes, the first status bar shows and takes the readout once its interval passed.
  world.session->SetOption10(0);
  hero->Health = 250.0f;
  Step(0.1f);
  // Health is now 250 / 1000 = 0.25, but the bar keeps its earlier 0.5 because the bars are off.
  EXPECT_FLOAT_EQ(display->GetBar(3)->PanelTarget, 0.5f);
  EXPECT_EQ(display->StatusBarA->GetVisibility(), WidgetVisibility_Shown);
  display->StatusBarA->LastValue = 0.0f;
  // The elapsed time is expected to be exactly 0 afterwards, so the readout has to fall on the
  // last of these steps. Changing their number or length can break that check.
  for (int i = 0; i < 3; ++i) Step(0.1f);
  EXPECT_FLOAT_EQ(display->StatusBarA->LastValue, 0.25f);
  EXPECT_EQ(display->ReadoutElapsed, 0.0f) << "restarted after the readout";
  hero->IsDisabled = true;
  display->ReadoutEnabled = false;
  display->StatusBarA->LastValue = 0.0f;
  // Five steps are more than the readout needed above, so a value still at 0 is not just an
  // interval that has yet to pass.
  for (int i = 0; i < 5; ++i) Step(0.1f);
  EXPECT_EQ(display->StatusBarA->LastValue, 0.0f) << "the readout switched off";
}

TEST_F(StatusDisplayTest, TheHideFlagHidesAVisibleDisplayAndTheLinkedWidgetFadesTheImage) {
  world.session->SetOption10(1);
  control->HideStatus = 1;
  Step(0.1f);
  EXPECT_FALSE(display->IsVisible());
  control->HideStatus = 0;
  // Visibility is set by hand, so the fade checks below do not wait for the retry timer.
  display->SetVisibility(WidgetVisibility_Visible);

  auto* linked = CastObject<GameWidgetBase>(manager->MakeWidgetInOwnersWorld(GameWidgetBase::StaticClass()));
  ASSERT_NE(linked, nullptr);
  manager->ListPopup = linked;
  Step(0.25f);
  EXPECT_FLOAT_EQ(display->FadeColour.A, 1.0f - 0.25f * TintedWidget::kFadeOutRate) << "unpaused, the linked widget up";
  // Collapsing the widget is enough to bring the image back, though ListPopup still points to it.
  // The alpha goes from 0.5 to 0.75 in a quarter of a second.
  linked->SetVisibility(WidgetVisibility_Collapsed);
  Step(0.25f);
  EXPECT_FLOAT_EQ(display->FadeColour.A, 0.75f);
}

TEST_F(StatusDisplayTest, TheMainWidgetCarriesACollapsedCharacterMeterWhoseFillsReachItsBarsAndFrames) {
  auto* meter = CastObject<CharacterMeterWidget>(display->FindChildByName(NameValue("CharacterMeter")));
  ASSERT_NE(meter, nullptr) << "the shipped main widget holds the character meter";
  EXPECT_EQ(meter->GetVisibility(), WidgetVisibility_Collapsed) << "hidden until a character is tracked";
  meter->SetFirstFill(0.5f);
  meter->SetSecondFill(2.0f);
  // The children are checked first because the scale helper below uses the lookup's result without
  // testing it for null.
  for (const char* name : {"FirstFillBar", "FirstFrame", "SecondFillBar", "SecondFrame", "MeterIcon"})
    ASSERT_NE(CastObject<ImageWidget>(meter->FindChildByName(NameValue(name))), nullptr) << name;
  auto scale = [&](const char* name) { return meter->FindChildByName(NameValue(name))->GetRenderScale().X; };
  EXPECT_EQ(scale("FirstFillBar"), 0.5f);
  EXPECT_EQ(scale("SecondFillBar"), 1.0f) << "the second fill is clamped";
  // The expected scale is 0.475, so the second frame does not simply copy its bar's clamped 1.0.
  EXPECT_FLOAT_EQ(scale("SecondFrame"), 0.95f * 0.5f);
}

}  // namespace
