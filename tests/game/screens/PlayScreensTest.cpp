// The screens a run opens over play: the restart screen sets up its counter menu from the run
// rules (or the defaults), the question screen pauses play until an answer resumes it and lets its
// message screen go when it is torn down, the first-track screen selects track 0; the level
// sliders' panel names its points on the menu overlay; the child-class menu fills the root
// menu's active child from the saved progress; and the shipped manager reaches the run screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/base/NamedBindingList.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/RunRules.h"
#include "game/framework/MessageMenu.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/framework/ChildTint.h"
#include "game/framework/EntryTextWidget.h"
#include "game/screens/CategoryScreens.h"
#include "game/screens/LevelSliders.h"
#include "game/screens/RestartCounterMenu.h"
#include "game/screens/RunScreens.h"
#include "game/screens/ScreenManager.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/SaveOptionsRecord.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/world/WorldQueries.h"
#include "tests/game/screens/SettingsAreaFixture.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/LogCapture.h"

namespace {

// Keeps every answer in order, so a test sees a repeated or missing answer as well as a wrong one.
class AnswerListener : public ObjectBase {
  GW_CLASS(AnswerListener, ObjectBase)
 public:
  std::vector<bool> answers;
  void OnAnswered(bool value) { answers.push_back(value); }
};

}  // namespace

// The event binding finds the handler by this name, so it must match the name given when the
// listener is bound.
GW_DESCRIBE_CLASS(AnswerListener, d) { d.Function("OnAnswered", &AnswerListener::OnAnswered, {"Value"}); }

namespace {

std::string Utf8(const DisplayText& text) { return text.GetText().ToUtf8(); }

class PlayScreensTest : public SettingsAreaFixture {
 protected:
  // Answers null when the shown screen is of another class, so callers assert on the result before
  // using it.
  template <class T>
  T* Navigate(ClassRecord* cls) {
    auto* screen = CastObject<T>(manager->NavigateTo(cls));
    // The show completes once the fade has run.
    for (int i = 0; i < 10; ++i) Frame();
    return screen;
  }
  // The lowest bit of the control mode word is set while the question is open and cleared once it
  // is answered.
  bool MenuBitSet() const { return (control->controlModeWord & 1) != 0; }
};

TEST_F(PlayScreensTest, TheRestartScreenSetsUpItsCounterMenuFromTheRunRulesOrTheDefaults) {
  struct Case {
    const char* name;
    bool runRules;
    uint8_t row;
    int32_t counter;
    // With run rules, 0 gives the first row the label "Restart here" and 1 gives "Restart from
    // start", which is also the label without rules.
    uint8_t modeFlag;
    const char* caption;
    const char* firstLabel;
    int32_t options;
  };
  // Without rules the row and counter given here are not used, and the menu falls back to row 1
  // with five counters. A restart value of 9 becomes ten options, while 3 gives none. Row 6 has no
  // caption of its own, so only the ending " counts" is left.
  const Case cases[] = {
      {"no run rules: the defaults", false, 0, 0, 0, "Short counts", "Restart from start", 5},
      {"the rules' restart fields", true, 3, 9, 0, "Long stretch counts", "Restart here", 10},
      {"a row without caption, too few counters", true, 6, 3, 1, " counts", "Restart from start", 0},
  };
  for (const Case& c : cases) {
    // A rules object stays in the world once set, so the case without rules has to come first.
    if (c.runRules) {
      auto* rules = test.Spawn<RunRules>();
      rules->RestartRowIndex = c.row;
      rules->RestartValue = c.counter;
      rules->RestartUsesCounter = c.modeFlag;
      test.world().SetRulesObject(rules);
    }
    auto* screen = Navigate<ScreenVariantF>(Shipped("RestartScreen"));
    ASSERT_NE(screen, nullptr) << c.name;
    RestartCounterMenu* menu = screen->GetCounterMenu();
    ASSERT_NE(menu, nullptr) << c.name;
    ASSERT_NE(menu->CounterRow.Get(), nullptr) << c.name;
    EXPECT_EQ(menu->ShownRowIndex, c.runRules ? c.row : 1) << c.name;
    EXPECT_EQ(Utf8(menu->CounterRow->LabelText), c.caption) << c.name;
    EXPECT_EQ(Utf8(menu->FirstRow->LabelText), c.firstLabel) << c.name;
    const OptionSelector* selector = menu->CounterRow->Selector.Get();
    ASSERT_NE(selector, nullptr) << c.name;
    ASSERT_EQ(selector->GetOptionCount(), c.options) << c.name;
    if (c.options > 0) {
      EXPECT_EQ(Utf8(selector->Options[0]), "Count #1") << c.name;
      // The labels count from 1 while the indices count from 0, so with ten options index 9 reads
      // "Count #10".
      EXPECT_EQ(Utf8(selector->Options[c.options - 1]), "Count #" + std::to_string(c.options)) << c.name;
    }
    // Closing everything lets the next case open the screen anew and set up its menu from the new
    // rules.
    manager->CloseAllScreens();
  }
}

TEST_F(PlayScreensTest, TheCounterOptionsRunToTheCountRoundedToWholeFives) {
  auto* screen = Navigate<ScreenVariantF>(Shipped("RestartScreen"));
  ASSERT_NE(screen, nullptr);
  RestartCounterMenu* menu = screen->GetCounterMenu();
  ASSERT_NE(menu, nullptr);
  const struct {
    int32_t count;
    int32_t options;
  } cases[] = {{-7, 0}, {3, 0}, {4, 5}, {5, 5}, {9, 10}, {14, 15}};
  // The same menu is set up again and again, so each setup must replace the options of the last: 4
  // and then 5 both give five, not ten in the end. Counts of 9 and 14 reach 10 and 15, while 3 and
  // -7 give none, and an empty selector reports index -1.
  for (const auto& c : cases) {
    menu->Setup(2, c.count, 1);
    EXPECT_EQ(menu->CounterRow->Selector->GetOptionCount(), c.options) << c.count;
    EXPECT_EQ(menu->CounterRow->SelectorCurrentIndex(), c.options > 0 ? 0 : -1) << c.count;
  }
}

TEST_F(PlayScreensTest, TheQuestionPausesPlayAndEitherAnswerResumesIt) {
  for (const bool second : {false, true}) {
    auto* listener = CreateObject<AnswerListener>(nullptr);
    auto* screen = Navigate<ScreenVariantA>(Shipped("RunQuestion"));
    ASSERT_NE(screen, nullptr);
    // The listener is bound before the answer is given, since the event is raised while the
    // message is being answered.
    AddUniqueDynamicBinding(screen->AnsweredEvent, listener, NameValue("OnAnswered"));
    MessageMenu* message = manager->MessageScreen.Get();
    ASSERT_NE(message, nullptr) << "the question is asked on the message screen";
    ASSERT_NE(message->MessageChild.Get(), nullptr);
    EXPECT_EQ(Utf8(message->MessageChild->GetText()), "Leave run?");
    EXPECT_TRUE(IsGamePaused(hub));
    EXPECT_TRUE(MenuBitSet());
    // The screen's event carries the opposite of the message's answer: answering true here reaches
    // the listener as false, and false as true.
    message->Answer(!second);
    EXPECT_EQ(listener->answers, std::vector<bool>{second});
    EXPECT_FALSE(IsGamePaused(hub)) << second;
    EXPECT_FALSE(MenuBitSet()) << second;
    EXPECT_EQ(manager->OpenScreens.Num(), 0) << "every screen closes";
    Destroy(listener);
    // A few frames run before the second pass asks its question, so the closed screens are not met
    // in the same frame.
    for (int i = 0; i < 3; ++i) Frame();
  }
}

TEST_F(PlayScreensTest, TearingTheQuestionScreenDownLetsItsMessageScreenGo) {
  auto* screen = Navigate<ScreenVariantA>(Shipped("RunQuestion"));
  ASSERT_NE(screen, nullptr);
  MessageMenu* message = manager->MessageScreen.Get();
  ASSERT_NE(message, nullptr);
  ASSERT_TRUE(message->IsOnScreen());
  // The manager, not the question screen, refers to the message screen. Teardown therefore has to
  // clear that reference and also take the widget off, or the question would stay over play with
  // nothing behind it.
  Destroy(screen);
  EXPECT_EQ(manager->MessageScreen.Get(), nullptr);
  EXPECT_FALSE(message->IsOnScreen()) << "the message screen was taken off";
  // The next question makes a fresh message screen.
  EXPECT_NE(manager->ShowMessageScreen(WideText()), nullptr);
}

TEST_F(PlayScreensTest, TheFirstTrackScreenSelectsTrackZeroEachTimeItIsShown) {
  GameSaveData* save = GetCurrentSaveData();
  ASSERT_NE(save, nullptr);
  // Another track is made active first, so the 0 below can only come from showing the screen.
  save->TrackProgress.ActiveTrack = 1;
  ASSERT_NE(Navigate<ScreenVariantG>(Shipped("FirstTrackScreen")), nullptr);
  EXPECT_EQ(save->TrackProgress.ActiveTrack, 0);
}

TEST_F(PlayScreensTest, TheSlidersPanelNamesItsPointsOnTheOverlayAndRenamesThemOnClose) {
  // The overlay class is registered and the points are stored before the panel opens, because
  // opening it writes the label and the number on the overlay.
  RegisterWidgetClass(ScreenManager::MenuOverlayName, u"/Data/ui/MenuOverlay.MenuOverlay");
  hub->GetGameStateManager()->GetSaveData()->GetOptions()->ProgressLevel = 7;
  auto* panel = OpenUnderKeyB<LevelSliderPanel>("LevelSliders");
  ASSERT_NE(panel, nullptr);
  GameWidgetBase* overlay = manager->GetMenuOverlay();
  ASSERT_NE(overlay, nullptr);
  auto* label = CastObject<TextWidget>(overlay->FindChildByName(NameValue(GameWidgetBase::kLabelChildName)));
  auto* number = CastObject<TextWidget>(overlay->FindChildByName(NameValue(GameWidgetBase::kNumberChildName)));
  ASSERT_NE(label, nullptr) << "the shipped overlay has a label";
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(Utf8(label->GetText()), "Points left to use:");
  EXPECT_EQ(Utf8(number->GetText()), "7") << "the points left to spend";
  panel->HideAndPrompt();
  EXPECT_EQ(Utf8(label->GetText()), "Your points");
}

TEST_F(PlayScreensTest, TheChildClassMenuFillsTheRootMenusActiveChildFromTheSavedProgressAndShowsIt) {
  GameSaveData* save = GetCurrentSaveData();
  ASSERT_NE(save, nullptr);
  save->TrackProgress.NestedRecords.Empty();
  // The three texts become lists of one, zero and two records, one record per character. The empty
  // list in the middle checks that the fill carries on past it.
  for (const char16_t* texts : {u"x", u"", u"yz"}) {
    DynamicArray<TrackNestedRecord> list;
    for (const char16_t* c = texts; *c; ++c) list.Add(TrackNestedRecord{WideText(std::u16string(1, *c))});
    save->TrackProgress.NestedRecords.Add(list);
  }
  auto* root = CastObject<ScreenBase>(manager->MakeWidgetInOwnersWorld(ScreenBase::StaticClass()));
  auto* child = CastObject<GameWidgetBase>(manager->MakeWidgetInOwnersWorld(GameWidgetBase::StaticClass()));
  auto* menu = CastObject<ChildClassMenu>(manager->MakeWidgetInOwnersWorld(ChildClassMenu::StaticClass()));
  ASSERT_TRUE(root && child && menu);
  auto* panel = CreateObject<CanvasPanel>(child, NameValue("Inner"));
  child->SetRootWidget(panel);
  // The child starts collapsed, so that the visibility check at the end has a change to see.
  child->SetVisibility(WidgetVisibility_Collapsed);
  // The menu finds its child through the manager's root menu, so the root and its active child are
  // set before the menu is shown.
  manager->RootMenu = root;
  root->ActiveChild = child;
  menu->OnShown();
  EXPECT_EQ(menu->ChildWidget.Get(), child);
  std::string shown;
  // Children of other classes are skipped, and the texts are joined in panel order, so a wrong
  // order fails as surely as a missing entry.
  for (int32_t i = 0; i < panel->GetChildCount(); ++i)
    if (auto* entry = CastObject<EntryTextWidget>(panel->GetChildAt(i))) shown += entry->Entry.Text.ToUtf8();
  EXPECT_EQ(shown, "xyz") << "one entry per record of every list, in order";
  EXPECT_NE(child->GetVisibility(), WidgetVisibility_Collapsed) << "the child is shown";
}

TEST_F(PlayScreensTest, TheTintAlphaReplacesOnlyTheAlphaOfTheKeptNamedChild) {
  auto* owner = CastObject<GameWidgetBase>(manager->MakeWidgetInOwnersWorld(GameWidgetBase::StaticClass()));
  ASSERT_NE(owner, nullptr);
  auto* panel = CreateObject<CanvasPanel>(owner, NameValue("Root"));
  owner->SetRootWidget(panel);
  WeakObjectPtr<Widget> kept;
  // A failed lookup leaves the kept pointer empty, so a later call looks again and finds the child
  // added below.
  SetChildTintAlpha(owner, kept, "Tint", 0.5f);
  EXPECT_EQ(kept.Get(), nullptr) << "no child of that name: nothing kept, nothing changed";
  auto* child = CreateObject<TextWidget>(owner, NameValue("Tint"));
  panel->AddChild(child);
  child->SetColour(0.2f, 0.4f, 0.6f, 1.0f);
  // The alpha goes down to 0 and back up to 1, which works only if it is set outright; multiplying
  // it in would leave it at 0.
  for (const float alpha : {0.25f, 0.0f, 1.0f}) {
    SetChildTintAlpha(owner, kept, "Tint", alpha);
    EXPECT_EQ(kept.Get(), child);
    EXPECT_EQ(child->ColourAndOpacity.R, 0.2f);
    EXPECT_EQ(child->ColourAndOpacity.G, 0.4f);
    EXPECT_EQ(child->ColourAndOpacity.B, 0.6f);
    EXPECT_EQ(child->ColourAndOpacity.A, alpha);
  }
}

TEST(PlayScreensDataTest, TheShippedManagerReachesTheRunScreens) {
  LogCapture log;
  LocalControlWorld world;
  world.BeginPlay();
  ScreenManager* shipped = world.hub->GetScreenManager();
  ASSERT_NE(shipped, nullptr);
  const struct {
    const char16_t* key;
    ClassRecord* expected;
  } cases[] = {
      {ScreenManager::SwitchMenuNames[0], ScreenVariantF::StaticClass()},
      {ScreenManager::SwitchMenuNames[1], ScreenVariantF::StaticClass()},
      {u"RunQuestion", ScreenVariantA::StaticClass()},
      {u"FirstTrack", ScreenVariantG::StaticClass()},
  };
  for (const auto& c : cases) {
    const std::string key = WideText(c.key).ToUtf8();
    ClassRecord* cls = shipped->FindMenuClass(NameValue(c.key));
    ASSERT_NE(cls, nullptr) << key;
    // The registered class may be a shipped subclass, so the check is for descent from the
    // expected class and not for equality.
    EXPECT_TRUE(ClassDerivesFrom(cls, c.expected)) << key;
  }
  // The log is searched by screen file name, so errors about unrelated files do not fail this
  // test.
  EXPECT_FALSE(log.HasError("RestartScreen"));
  EXPECT_FALSE(log.HasError("RunQuestion"));
  EXPECT_FALSE(log.HasError("FirstTrackScreen"));
  UiApplication::Shutdown();
}

}  // namespace
