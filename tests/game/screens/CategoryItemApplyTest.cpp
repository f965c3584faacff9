// Applying the chosen item of the companion category: during play the player is asked whether
// to travel (the first answer travels, the second does nothing); in the front end nothing is asked.
#include <gtest/gtest.h>

#include "game/central/CentralAccess.h"
#include "game/framework/MessageMenu.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "game/library/CompletionEntry.h"
#include "game/library/CompletionStats.h"
#include "game/screens/CategoryScreens.h"
#include "game/screens/ScreenManager.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

class CategoryItemApplyTest : public ScreenManagerFixture {};

TEST_F(CategoryItemApplyTest, TheCompanionCategoryAsksForTravelOnlyDuringPlay) {
  RegisterWidgetClass(ScreenManager::MessageScreenName, u"MessageMenu");
  struct Case {
    bool frontEnd;
    bool asks;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    hub->LevelScriptFlag = c.frontEnd;
    ASSERT_EQ(manager->IsOwnerInMenuMode(), c.frontEnd);
    auto* screen = CastObject<CategoryScreenSix>(manager->MakeWidgetInOwnersWorld(CategoryScreenSix::StaticClass()));
    ASSERT_NE(screen, nullptr);
    MessageMenu* before = manager->MessageScreen.Get();
    if (before) {
      before->FirstAnswer.Destroy();
      before->SecondAnswer.Destroy();
    }
    screen->ApplySelectedItem();
    MessageMenu* message = manager->MessageScreen.Get();
    EXPECT_EQ(message != nullptr && message->FirstAnswer.IsBound(), c.asks) << "front end " << c.frontEnd;
    if (c.asks) {
      ASSERT_NE(message, nullptr);
      EXPECT_FALSE(message->SecondAnswer.IsBound()) << "the second answer does nothing";
    }
  }
}

// Applying refreshes an owned entry that is new and leaves a locked one as it is; the value
// row's index wraps into the category.
TEST_F(CategoryItemApplyTest, ApplyingRefreshesANewOwnedEntryAndLeavesALockedOne) {
  CompletionStats* stats = GetHubCompletionStats(hub);
  ASSERT_NE(stats, nullptr);
  struct Case {
    uint8_t locked;
    uint8_t isNew;
    uint8_t newAfter;
  };
  const Case cases[] = {{1, 1, 1}, {0, 1, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    DynamicArray<CompletionEntry>& entries = stats->GetCategoryArray(2);
    entries.Empty();
    entries.Add(CompletionEntry{});
    CompletionEntry target;
    target.Locked = c.locked;
    target.New = c.isNew;
    entries.Add(target);
    entries[0].New = 1;  // the entry beside it stays untouched
    auto* screen = CastObject<CategoryScreenBase>(manager->MakeWidgetInOwnersWorld(CategoryScreenTwo::StaticClass()));
    auto* row = CastObject<OptionRow>(manager->MakeWidgetInOwnersWorld(OptionRow::StaticClass()));
    auto* selector = CastObject<OptionSelector>(manager->MakeWidgetInOwnersWorld(OptionSelector::StaticClass()));
    ASSERT_TRUE(screen && row && selector);
    ASSERT_EQ(screen->Category, 2);
    row->Selector = selector;
    screen->ValueRow = row;
    DynamicArray<DisplayText> options;
    for (const char16_t* text : {u"A", u"B", u"C", u"D"}) options.Add(DisplayText(WideText(text)));
    selector->SetOptions(options, 3, false, 0);  // index 3 of two entries: the second
    screen->ApplySelectedItem();
    EXPECT_EQ(stats->GetCategoryArray(2)[1].New, c.newAfter) << int(c.locked) << int(c.isNew);
    EXPECT_EQ(stats->GetCategoryArray(2)[0].New, 1);
  }
  stats->GetCategoryArray(2).Empty();
}

// In the front end an owned, available entry brings the companion on the screen and tells it;
// a locked one does not.
TEST_F(CategoryItemApplyTest, InTheFrontEndAnOwnedEntryShowsTheCompanion) {
  CompletionStats* stats = GetHubCompletionStats(hub);
  ASSERT_NE(stats, nullptr);
  hub->LevelScriptFlag = true;
  for (const uint8_t locked : {uint8_t(0), uint8_t(1)}) {
    DynamicArray<CompletionEntry>& entries = stats->GetCategoryArray(6);
    entries.Empty();
    CompletionEntry entry;
    entry.Locked = locked;
    entries.Add(entry);
    auto* screen = CastObject<CategoryScreenSix>(manager->MakeWidgetInOwnersWorld(CategoryScreenSix::StaticClass()));
    auto* row = CastObject<OptionRow>(manager->MakeWidgetInOwnersWorld(OptionRow::StaticClass()));
    auto* selector = CastObject<OptionSelector>(manager->MakeWidgetInOwnersWorld(OptionSelector::StaticClass()));
    ASSERT_TRUE(screen && row && selector);
    screen->CompanionClass = CompanionWidget::StaticClass();
    row->Selector = selector;
    screen->ValueRow = row;
    DynamicArray<DisplayText> options;
    options.Add(DisplayText(WideText(u"A")));
    selector->SetOptions(options, 0, false, 0);
    screen->ApplySelectedItem();
    CompanionWidget* companion = screen->Companion.Get();
    const bool shown = companion && companion->TestStateB();
    EXPECT_EQ(shown, locked == 0) << int(locked);
    const int32_t told = companion ? GetScriptEventLog(companion).Count(CompanionWidget::NamedEvent.Name(), companion) : 0;
    EXPECT_EQ(told, locked == 0 ? 1 : 0) << int(locked);
  }
  stats->GetCategoryArray(6).Empty();
}

}  // namespace
