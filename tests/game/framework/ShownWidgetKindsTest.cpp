/*
 * Checks game widgets against a live hub and screen manager: the font handed to text children, the
 * root menu's active screen, the events a show raises, the side screen's random pick and the
 * showing of a named child. The manager makes the widgets, and MakeShown also puts them on the
 * screen. Results are read from widget fields and from script events counted for one object. Tests
 * that lend the manager a font or a root menu set that member back to null before they end.
 */
#include "game/framework/ShownWidgetKinds.h"

#include <gtest/gtest.h>

#include "game/central/WorldHub.h"
#include "game/screens/ScreenBase.h"
#include "game/screens/SideScreenWidget.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/FontAsset.h"
#include "runtime/ui/TextWidget.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

// Game widgets made for the local player of a world with its hub and screen manager.
class ShownWidgetKindsTest : public ScreenManagerFixture {
 protected:
  template <class T>
  T* MakeShown() {
    auto* widget = CastObject<T>(manager->MakeWidgetForFirstPlayer(T::StaticClass()));
    widget->AddToScreen(0);
    return widget;
  }
  int32_t Count(NameValue event, const ObjectBase* object) const {
    // Name and object both have to match, so events that other widgets raise in the same frames
    // are not counted.
    int32_t n = 0;
    for (const ScriptEventRecord& e : GetScriptEventLog(object).Entries())
      if (e.eventName == event && e.object.Get() == object) ++n;
    return n;
  }
};

TEST_F(ShownWidgetKindsTest, TheTreeSetUpGivesEveryTextTheManagersOwnerFont) {
  auto* font = CreateObject<FontAsset>(nullptr, NameValue("OwnerFontForTest"));
  font->File = WideText(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  manager->OwnerFont = font;
  auto* widget = CastObject<GameWidgetBase>(manager->MakeWidgetForFirstPlayer(GameWidgetBase::StaticClass()));
  ASSERT_NE(widget, nullptr);
  auto* text = CastObject<TextWidget>(CreateWidgetOfClass(TextWidget::StaticClass(), 0, nullptr, nullptr));
  text->SetFontSize(31);
  widget->SetRootWidget(text);
  // The text is made the root before this call, because the font goes to texts that are already in
  // the tree.
  widget->BaseInitialize();
  EXPECT_EQ(widget->GetOwnerFont(), font);
  EXPECT_EQ(text->Font, font);
  EXPECT_EQ(text->FontSize, 31) << "only the font object changes";
  // Without the flag the text keeps its font.
  widget->ApplyOwnerFont = 0;
  // Cleared first, so that a null font afterwards proves the second set-up assigned nothing.
  text->SetFont(nullptr);
  widget->BaseInitialize();
  EXPECT_EQ(text->Font, nullptr);
  // Done before the font is destroyed, so the manager is not left referring to it.
  manager->OwnerFont = nullptr;
  Destroy(font);
}

TEST_F(ShownWidgetKindsTest, SetAsActiveScreenMakesTheWidgetTheRootMenusActiveScreenAndHidingClearsIt) {
  auto* root = MakeShown<ScreenBase>();
  manager->RootMenu = root;
  auto* screen = MakeShown<ActiveScreenWidget>();
  screen->SetAsActiveScreen(true);
  EXPECT_EQ(manager->GetRootMenuActiveScreen(), screen);
  screen->HideAndPrompt();
  EXPECT_EQ(manager->GetRootMenuActiveScreen(), nullptr);
  // One event for becoming active and one for being cleared, both raised on the screen itself.
  EXPECT_EQ(Count(GameWidgetBase::ActiveScreenChangedEvent.Name(), screen), 2);
  manager->RootMenu = nullptr;
}

TEST_F(ShownWidgetKindsTest, ShownOverridesRunAfterTheBase) {
  // A restarting widget raises its start event again on the next settled frame.
  auto* restarting = MakeShown<RestartingWidget>();
  auto* tinted = MakeShown<TintResetWidget>();
  tinted->SetColour(0.2f, 0.3f, 0.4f, 0.5f);
  // Two frames let construction raise its own start event before the show adds another. The four
  // frames after the show leave room for its events and for the restart, which comes a frame
  // later.
  Frame();
  Frame();
  restarting->Show();
  tinted->Show();
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(Count(GameWidgetBase::ShownEvent.Name(), restarting), 1);
  EXPECT_EQ(Count(GameWidgetBase::StartedEvent.Name(), restarting), 3) << "construction, the show, the restart";
  EXPECT_EQ(Count(GameWidgetBase::FirstGeometryEvent.Name(), restarting), 2) << "a restart reports no geometry again";
  EXPECT_EQ(tinted->GetColour(), TintResetWidget::kShownColour);
}

TEST_F(ShownWidgetKindsTest, TheSideScreenPicksARandomEntryWithThreeDrawsAndNoneForAnEmptyList) {
  auto* side = MakeShown<SideScreenWidget>();
  // Counts the random draws from outside: seed, let the screen pick, take the next number, then
  // seed again and look for that number. After three draws the next number is the fourth of the
  // sequence, so three others are passed before it matches and 3 is returned. A result of -1 means
  // no match among the first eight.
  auto drawsOf = [&](int32_t entries) {
    side->EntryTexts.Empty();
    for (int32_t i = 0; i < entries; ++i) side->EntryTexts.Add(WideText(u"Heading |Body"));
    PlatformSrand(1234);
    side->ShowEntry(-1);
    const int next = PlatformRand();
    PlatformSrand(1234);
    for (int draws = 0; draws < 8; ++draws)
      if (PlatformRand() == next) return draws;
    return -1;
  };
  EXPECT_EQ(drawsOf(0), 0);
  EXPECT_EQ(side->EntryIndex, 0);
  EXPECT_EQ(drawsOf(3), 3);
  EXPECT_GE(side->EntryIndex, 0);
  EXPECT_LT(side->EntryIndex, 3);
  EXPECT_EQ(manager->SideScreenValue, side->EntryIndex);
}

TEST_F(ShownWidgetKindsTest, AChildShowingWidgetShowsItsNamedChild) {
  auto* widget = MakeShown<ChildShowingWidget>();
  auto* child = CastObject<GameWidgetBase>(CreateWidgetUnder(GameWidgetBase::StaticClass(), widget,
                                                             NameValue(ChildShowingWidget::kShownChildName), nullptr, nullptr));
  widget->SetRootWidget(child);
  // No frame runs after this call, so the child's pending flag is read just as the call left it.
  widget->OnShown();
  EXPECT_EQ(child->ShownPending, 1);
  EXPECT_EQ(child->GetVisibility(), WidgetVisibility_Shown);
}

TEST_F(ShownWidgetKindsTest, TheShippedManagerGivesItsWidgetsTextsItsOwnerFont) {
  // This second hub serves as a source of shipped class data. It is destroyed last, after the
  // fixture's manager has let go of the font.
  auto* other = CreateObject<WorldHub>();
  ScreenManager* shipped = other->GetScreenManager();
  ASSERT_NE(shipped, nullptr);
  auto* font = CastObject<FontAsset>(shipped->OwnerFont.Get());
  ASSERT_NE(font, nullptr) << "the owner font is in the manager's class data";
  EXPECT_TRUE(font->EnsureLoaded());
  // The world's own manager (the registered hub's) with the shipped font and side screen.
  manager->OwnerFont = font;
  manager->SideScreenClass = shipped->SideScreenClass;
  auto* side = CastObject<SideScreenWidget>(manager->RecreateSideScreen(false, 0.0f));
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->GetOwnerFont(), font);
  auto* heading = CastObject<TextWidget>(side->FindChildByName(NameValue("Heading")));
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->Font, font);
  EXPECT_EQ(side->EntryTexts.Num(), 2) << "the shipped entry texts";
  manager->OwnerFont = nullptr;
  Destroy(other);
}

}  // namespace
