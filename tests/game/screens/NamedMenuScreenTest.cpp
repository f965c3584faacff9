// The named menu as the run's results screen: the shipped class, its columns rebuilt on each show.
#include <gtest/gtest.h>

#include "game/central/RunResults.h"
#include "game/screens/NamedMenuScreen.h"
#include "game/screens/EngineWidgetSubclassD.h"
#include "runtime/ui/Panel.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/world/WorldQueries.h"
#include "game/screens/ScreenManager.h"
#include "runtime/ui/UiApplication.h"
#include "tests/support/LocalControlWorld.h"

namespace {

// The world's hub makes the shipped manager class.
class NamedMenuScreenTest : public ::testing::Test {
 protected:
  // The world has to begin play before its hub is asked for the manager. A failed assertion here
  // makes gtest skip the test body, so the tests can use the manager without checking it again.
  void SetUp() override {
    world.BeginPlay();
    shipped = world.hub->GetScreenManager();
    ASSERT_NE(shipped, nullptr);
  }
  // The UI application is one shared instance, so it is shut down after each test to keep one
  // test's screens out of the next.
  void TearDown() override { UiApplication::Shutdown(); }
  // The pairs are identical, so runs are told apart by their title and by the number of pairs, for
  // example 12 for the first run and 7 for the second.
  static RunResults Lines(const char16_t* title, int pairs) {
    RunResults results;
    results.ScoreLine = WideText(u"Score 7");
    results.Title = WideText(title);
    for (int i = 0; i < pairs; ++i) results.Pairs.Add(RunResultLine{WideText(u"Label"), WideText(u"1")});
    return results;
  }
  // A few frames: the show completes and the screen is refreshed.
  void Settle() {
    // Each round runs the update and then its post-tick half, three rounds of 0.1 seconds each.
    // The column widgets are checked only after this.
    for (int i = 0; i < 3; ++i) {
      UiApplication::Get().UpdateFrame(0.1f);
      UiApplication::Get().PostTickUpdate(true);
    }
  }

  LocalControlWorld world;
  ScreenManager* shipped = nullptr;
};

TEST_F(NamedMenuScreenTest, TheShippedResultsMenuShowsOnlyTheLatestRunsLinesOnce) {
  NamedMenuScreen* screen = ShowResultsScreen(shipped, Lines(u"Practice", 12));
  ASSERT_NE(screen, nullptr) << "the shipped manager registers a named menu";
  EXPECT_EQ(shipped->NamedScreen, screen);
  // The pause is checked before any frame has run, so it belongs to the show itself and not to the
  // later refresh.
  EXPECT_TRUE(IsGamePaused(world.control)) << "the results pause play";
  Settle();
  ASSERT_NE(screen->LeftColumn, nullptr);
  ASSERT_NE(screen->RightColumn, nullptr);
  ASSERT_NE(screen->LinePanel, nullptr);
  ASSERT_NE(screen->TitleChild, nullptr);
  // Each pair puts its label in one column and its value in the other, so 12 pairs give 12
  // children on both sides, while the single score line goes to the line panel.
  EXPECT_EQ(screen->LeftColumn->GetChildCount(), 12);
  EXPECT_EQ(screen->RightColumn->GetChildCount(), 12);
  EXPECT_EQ(screen->LinePanel->GetChildCount(), 1);
  EXPECT_EQ(screen->TitleChild->GetText().GetText().ToUtf8(), "Practice");
  // Pairs at 26, lines at 20.
  for (Panel* column : {screen->LeftColumn.Get(), screen->RightColumn.Get(), screen->LinePanel.Get()}) {
    // The loop covers all three panels, and comparing with the line panel picks the expected size,
    // class and wrapping for each.
    const float size = column == screen->LinePanel.Get() ? 20.0f : 26.0f;
    for (int32_t i = 0; i < column->GetChildCount(); ++i) {
      auto* text = CastObject<TextWidget>(column->GetChildAt(i));
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->FontSize, size) << column->GetName().ToNarrowString() << " " << i;
      // Lines are wrapping text lines; pairs plain texts.
      EXPECT_EQ(CastObject<EngineWidgetSubclassD>(text) != nullptr, column == screen->LinePanel.Get());
      EXPECT_EQ(text->AutoWrap, column == screen->LinePanel.Get());
    }
  }
  // Only the first child's name is checked, because all twelve labels share the same text.
  EXPECT_EQ(screen->LeftColumn->GetChildAt(0)->GetName().ToNarrowString(), "Label") << "named after its text";
  // The refresh is called directly a second time. If the columns were not emptied first, the left
  // one would now hold 24 children instead of 12.
  screen->OnShown();
  EXPECT_EQ(screen->LeftColumn->GetChildCount(), 12) << "a second refresh empties the columns first";
  EXPECT_EQ(screen->LinePanel->GetChildCount(), 1);

  // The player closes the results; the next run's results reuse the menu without the old lines.
  shipped->SetNamedMenuOpen(false, false);
  // The second run has fewer pairs than the first, so leftovers would show in the count: 19 if the
  // new lines were appended, 12 if the old ones had stayed.
  screen = ShowResultsScreen(shipped, Lines(u"Challenge", 7));
  ASSERT_NE(screen, nullptr) << "the closed menu comes up again";
  EXPECT_EQ(shipped->NamedScreen, screen);
  EXPECT_TRUE(screen->IsOnScreen());
  // The screen's own data is checked before the frames run and the widgets built from it after,
  // which separates a stale list from a stale column.
  EXPECT_EQ(screen->Pairs.Num(), 7);
  EXPECT_EQ(screen->Lines.Num(), 1);
  Settle();
  ASSERT_NE(screen->LeftColumn, nullptr);
  ASSERT_NE(screen->TitleChild, nullptr);
  EXPECT_EQ(screen->LeftColumn->GetChildCount(), 7) << "only this run's pairs";
  EXPECT_EQ(screen->LinePanel->GetChildCount(), 1);
  EXPECT_EQ(screen->TitleChild->GetText().GetText().ToUtf8(), "Challenge");
  shipped->SetNamedMenuOpen(false, false);
  EXPECT_FALSE(IsGamePaused(world.control));
}

TEST_F(NamedMenuScreenTest, ClosingEveryScreenClearsTheMenuHoldThroughTheNamedMenu) {
  shipped->MenuHoldFlag = 1;
  shipped->CloseAllScreens();
  EXPECT_EQ(shipped->MenuHoldFlag, 1) << "no named menu open: the hold stays";
  NamedMenuScreen* screen = ShowResultsScreen(shipped, Lines(u"Practice", 1));
  ASSERT_NE(screen, nullptr);
  // The screen is added only if the show did not list it already, so CloseAllScreens meets it
  // once. Find answers a negative index when it is absent.
  if (shipped->OpenScreens.Find(screen) < 0) shipped->OpenScreens.Add(screen);
  // The hold is still 1 from the first call, so its drop to 0 comes from closing with the named
  // menu among the open screens.
  shipped->CloseAllScreens();
  EXPECT_EQ(shipped->MenuHoldFlag, 0);
}

TEST_F(NamedMenuScreenTest, WithoutANamedMenuClassNothingOpens) {
  // The entry is removed after the manager was made, so the class must be looked up at the time of
  // the show. A missing class and a null manager both answer null.
  shipped->MenuClassMap.Remove(NameValue(ScreenManager::NamedMenuName));
  EXPECT_EQ(ShowResultsScreen(shipped, Lines(u"Practice", 12)), nullptr);
  EXPECT_EQ(ShowResultsScreen(nullptr, Lines(u"Practice", 12)), nullptr);
}

}  // namespace

namespace {

// The shipped in-game menu starts hidden and off the screen, so a toggle shows it (a screen that
// already counted as visible would never be shown).
TEST_F(NamedMenuScreenTest, TheShippedInGameMenuComesUpOnTheToggleAndGoesOnTheNext) {
  ClassRecord* menuClass = shipped->FindMenuClass(NameValue(ScreenManager::EscapeMenuName));
  ASSERT_NE(menuClass, nullptr);
  ASSERT_TRUE(shipped->ToggleMenu(menuClass));
  // The pointer is kept here because the second toggle clears OpenMenu, and the closed menu is
  // still asked afterwards whether it is on the screen.
  ScreenBase* menu = shipped->OpenMenu.Get();
  ASSERT_NE(menu, nullptr);
  Settle();
  EXPECT_TRUE(menu->IsOnScreen());
  EXPECT_TRUE(IsGamePaused(world.control));
  // No frames run after this toggle: the menu must leave the screen and play must resume within
  // the call, unlike the opening, which is checked after Settle.
  shipped->ToggleMenu(menuClass);
  EXPECT_EQ(shipped->OpenMenu, nullptr);
  EXPECT_FALSE(menu->IsOnScreen());
  EXPECT_FALSE(IsGamePaused(world.control));
}

}  // namespace
