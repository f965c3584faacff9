// The small menus' own steps on a new active entry, on back and on close: the game actions
// menu's resume row and its three questions, the menu that goes back on any entry, the menu that
// hands the choice on, and the restart-counter menu that switches the named menus.
#include <gtest/gtest.h>

#include "game/framework/MessageMenu.h"
#include "game/framework/OptionRow.h"
#include "game/screens/AnswerForwardMenu.h"
#include "game/screens/BackOnEntryMenu.h"
#include "game/screens/GameActionsMenu.h"
#include "game/screens/MenuOverlayWidget.h"
#include "game/framework/OptionSelector.h"
#include "game/screens/RestartCounterMenu.h"
#include "game/screens/ScreenBase.h"
#include "game/central/ProgramContext.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/RunRules.h"
#include "game/central/WorldHub.h"
#include "game/characters/GameCharacter.h"
#include "game/framework/ActorStateComponent.h"
#include "game/framework/GameActorBase.h"
#include "game/state/GameSaveData.h"
#include "game/state/SharedAccessors.h"
#include "game/state/GameStateManager.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/world/WorldQueries.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

// Each test builds its menus through the fixture's manager, calls a menu step directly and reads
// the effect back from the manager, the script event log, the pause state or the save data.
class GameMenusTest : public ScreenManagerFixture {
 protected:
  void SetUp() override {
    ScreenManagerFixture::SetUp();
    // Done for every test, so that a menu that asks a question has a message screen class to open.
    RegisterWidgetClass(ScreenManager::MessageScreenName, u"MessageMenu");
  }
  template <class T>
  T* Make() {
    return CastObject<T>(manager->MakeWidgetInOwnersWorld(T::StaticClass()));
  }
  // The log keeps adding up over a test, so callers either compare with a count taken before the
  // step or expect the running total.
  int32_t Events(const char* name, const ObjectBase* object) const {
    return GetScriptEventLog(hub).Count(NameValue(name), object);
  }
  // A row listed as an entry of the menu.
  OptionRow* Row(GameWidgetBaseTwo* menu) {
    // Listing the row gives it no role yet. The caller also stores it in a field such as FirstRow,
    // and the menus tell their rows apart by that pointer.
    auto* row = Make<OptionRow>();
    menu->Entries.Add(row);
    return row;
  }
};

TEST_F(GameMenusTest, TheGameActionsRowsResumeOrAskWithTheirOwnAnswers) {
  auto* menu = Make<GameActionsMenu>();
  ASSERT_NE(menu, nullptr);
  menu->FirstRow = Row(menu);
  menu->SecondRow = Row(menu);
  menu->ThirdRow = Row(menu);
  menu->FourthRow = Row(menu);

  // The resume row is the escape key: it closes the escape menu it sits in.
  manager->MenuClassMap.Add(NameValue(ScreenManager::EscapeMenuName), ScreenBase::StaticClass());
  // A menu has to be open first, or the null check after the resume row would pass without
  // anything having been closed.
  ASSERT_TRUE(manager->HandleEscapeKey());
  ASSERT_NE(manager->OpenMenu.Get(), nullptr);
  menu->SetActiveEntry(menu->FirstRow.Get());
  EXPECT_EQ(manager->OpenMenu.Get(), nullptr);
  EXPECT_EQ(manager->MessageScreen.Get(), nullptr) << "nothing asked";

  struct Case {
    const char* name;
    OptionRow* row;
    const char16_t* question;
    bool declines;  // the second answer is bound (else it does nothing)
  };
  // The continue question comes first and is the only one of the three that binds a second answer,
  // so the two cases after it also show that none is left over.
  for (const Case& c : {Case{"continue", menu->SecondRow.Get(), GameActionsMenu::kContinueQuestion, true},
                        Case{"restart", menu->ThirdRow.Get(), GameActionsMenu::kRestartQuestion, false},
                        Case{"new game", menu->FourthRow.Get(), GameActionsMenu::kNewGameQuestion, false}}) {
    // The manager keeps its message screen from one question to the next. Without this, the answer
    // bound by the continue case could still read as bound in the restart case. On the first pass
    // there is no screen yet.
    if (MessageMenu* old = manager->MessageScreen.Get()) old->SecondAnswer.Destroy();
    menu->SetActiveEntry(c.row);
    MessageMenu* message = manager->MessageScreen.Get();
    ASSERT_NE(message, nullptr) << c.name;
    EXPECT_EQ(message->SecondText.View(), std::u16string_view(c.question)) << c.name;
    EXPECT_TRUE(message->FirstAnswer.IsBound()) << c.name;
    EXPECT_EQ(message->SecondAnswer.IsBound(), c.declines) << c.name;
    EXPECT_EQ(menu->ActiveEntry.Get(), c.row) << c.name << ": the base step ran first";
  }
}

TEST_F(GameMenusTest, BackOnEntryGoesBackOnAnyEntryAndItsCloseLetsGoOfTheRootsChild) {
  auto* menu = Make<BackOnEntryMenu>();
  auto* root = Make<ScreenBase>();
  auto* child = Make<GameWidgetBase>();
  ASSERT_TRUE(menu && root && child);
  // The null entry is a case of its own: going back does not depend on which row became active, or
  // on there being one. The cast gives both list elements the same type.
  for (OptionRow* entry : {Row(menu), static_cast<OptionRow*>(nullptr)}) {
    const int32_t before = Events("FireBackEvent", menu);
    menu->SetActiveEntry(entry);
    EXPECT_EQ(Events("FireBackEvent", menu), before + 1);
  }
  // The menu is never handed the root. HideAndPrompt finds it through the manager, so both links,
  // manager to root and root to child, must be set before the call.
  manager->RootMenu = root;
  root->ActiveChild = child;
  menu->HideAndPrompt();
  EXPECT_EQ(Events("ScreenDeactivatedEvent", child), 1);
  EXPECT_EQ(root->ActiveChild.Get(), nullptr);
  menu->HideAndPrompt();  // without a child: nothing more
  EXPECT_EQ(Events("ScreenDeactivatedEvent", child), 1);
}

TEST_F(GameMenusTest, AnswerForwardHandsTheChoiceToTheEntryThenAnswersFirst) {
  auto* menu = Make<AnswerForwardMenu>();
  ASSERT_NE(menu, nullptr);
  OptionRow* entry = Row(menu);
  menu->SetActiveEntry(entry);
  EXPECT_EQ(Events("ChosenEvent", entry), 1);
  EXPECT_EQ(Events("FirstAnswerEvent", menu), 1);
  menu->SetActiveEntry(nullptr);  // no entry: the answer all the same
  EXPECT_EQ(Events("ChosenEvent", entry), 1);
  EXPECT_EQ(Events("FirstAnswerEvent", menu), 2);
}

// The restart menu's set-up offers the counts 1 up to the multiple of five the count reaches (plus
// one), captions the counter row by the rules row and labels the first row by the variant.
TEST_F(GameMenusTest, TheRestartSetupOffersCountsUpToAMultipleOfFive) {
  auto* menu = Make<RestartCounterMenu>();
  menu->FirstRow = Row(menu);
  menu->CounterRow = Row(menu);
  auto* selector = Make<OptionSelector>();
  // Setup fills the selector through the counter row, so it has to be attached before the first
  // call.
  menu->CounterRow->Selector = selector;
  struct Case {
    int32_t count;
    int32_t offered;
  };
  // The expected numbers fit (count + 1) / 5 * 5 in whole numbers: 3 gives 4 / 5 = 0 and so
  // nothing, 5 gives 6 / 5 = 1 and so 5, 9 gives 10 and 14 gives 15.
  for (const Case c : {Case{3, 0}, Case{5, 5}, Case{9, 10}, Case{14, 15}}) {
    // The same menu is set up again for each case, so the options must be replaced, not appended:
    // after the 5 of the second case, the third expects 10 and not 15.
    menu->Setup(2, c.count, 0);
    EXPECT_EQ(selector->GetOptionCount(), c.offered) << c.count;
    // With nothing offered, the last index would be -1. Otherwise the text is one ahead of its
    // index: of 5 options, index 4 reads "Count #5".
    if (c.offered > 0) {
      EXPECT_EQ(selector->GetIndex(), 0);
      EXPECT_EQ(selector->GetOptionText(c.offered - 1).GetText(),
                WideText::FromUtf8("Count #" + std::to_string(c.offered)));
    }
  }
  // These values are left from the last pass, Setup(2, 14, 0): the first argument picks the
  // caption's row word and the third the first row's label.
  EXPECT_EQ(menu->ShownRowIndex, 2);
  EXPECT_EQ(menu->CounterRow->LabelText.GetText(), WideText(u"Middle counts"));
  EXPECT_EQ(menu->FirstRow->LabelText.GetText(), WideText(RestartCounterMenu::kFirstLabels[0]));
  // Row 7 has no word of its own, so the caption is its ending alone, and variant 1 takes the
  // second label.
  menu->Setup(7, 5, 1);
  EXPECT_EQ(menu->CounterRow->LabelText.GetText(), WideText(RestartCounterMenu::kCaptionEnd)) << "no row word";
  EXPECT_EQ(menu->FirstRow->LabelText.GetText(), WideText(RestartCounterMenu::kFirstLabels[1]));
}

TEST_F(GameMenusTest, TheRestartRowAndTheBackStepSwitchTheNamedMenus) {
  auto* menu = Make<RestartCounterMenu>();
  ASSERT_NE(menu, nullptr);
  menu->FirstRow = Row(menu);
  menu->RestartRow = Row(menu);
  // The second switch menu opens (pausing play) when the first is not open, and the first closes
  // (resuming play) when it is.
  manager->MenuClassMap.Add(NameValue(ScreenManager::SwitchMenuNames[0]), ScreenBase::StaticClass());
  manager->MenuClassMap.Add(NameValue(ScreenManager::SwitchMenuNames[1]), ScreenBase::StaticClass());
  struct Case {
    const char* name;
    void (*step)(RestartCounterMenu*);
    bool switches;
  };
  const Case cases[] = {
      {"another row", [](RestartCounterMenu* m) { m->SetActiveEntry(m->FirstRow.Get()); }, false},
      {"the restart row (no rules: no restart)", [](RestartCounterMenu* m) { m->SetActiveEntry(m->RestartRow.Get()); }, true},
      {"back", [](RestartCounterMenu* m) { m->NavigateBack(); }, true},
  };
  for (const Case& c : cases) {
    // The pause state carries over between cases, so each is compared with the state just before
    // it. Starting unpaused, another row leaves play running, the restart row pauses it and the
    // back step resumes it.
    const bool pausedBefore = IsGamePaused(hub);
    c.step(menu);
    EXPECT_EQ(IsGamePaused(hub), c.switches ? !pausedBefore : pausedBefore) << c.name;
  }
}

TEST_F(GameMenusTest, TheOverlayShowsTheCountCollectionsAddAndPurchasesSpend) {
  GameSaveData* save = GetCurrentSaveData();
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->Options.OptionInt, 0) << "fresh save data has nothing to spend";
  // Cleared so that the overlay asked for below is made from the class entry added next.
  manager->MenuOverlay = nullptr;
  manager->WidgetClassMap.Add(NameValue(ScreenManager::MenuOverlayName),
                              LazyObjectReference(WideText(u"/Data/ui/MenuOverlay.MenuOverlay")));
  auto* overlay = CastObject<MenuOverlayWidget>(manager->GetMenuOverlay());
  ASSERT_NE(overlay, nullptr);
  // The balance was checked to be 0 above, so adding 37 must show exactly "37". The text is read
  // only after ShowBalance has written it.
  AddToInt20(save->Options, 37);
  overlay->ShowBalance();
  auto* number = CastObject<TextWidget>(overlay->FindChildByName(NameValue(GameWidgetBase::kNumberChildName)));
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->GetText().GetText().View(), u"37");
}

TEST_F(GameMenusTest, TheRestartBackStepSetsTheRulesActorsFlag) {
  auto* menu = Make<RestartCounterMenu>();
  ASSERT_NE(menu, nullptr);
  // The back step switches the named menus as well as setting the flag, so both names need a class
  // here too, though only the flag is checked.
  manager->MenuClassMap.Add(NameValue(ScreenManager::SwitchMenuNames[0]), ScreenBase::StaticClass());
  manager->MenuClassMap.Add(NameValue(ScreenManager::SwitchMenuNames[1]), ScreenBase::StaticClass());
  auto* actor = test.Spawn<GameActorBase>();
  ASSERT_NE(actor->GetStateComponent(), nullptr);
  // A known false start means that a true flag at the end can only come from the back step.
  actor->GetStateComponent()->SetComponentFlagBits(false);
  menu->NavigateBack();  // no rules object: nothing to flag
  EXPECT_FALSE(actor->GetStateComponent()->FlagState);

  auto* rules = test.Spawn<RunRules>();
  // The menu finds the rules through the world, not through a field of its own.
  test.world().SetRulesObject(rules);
  menu->NavigateBack();  // rules without an actor: still nothing, and no fault
  EXPECT_FALSE(actor->GetStateComponent()->FlagState);
  // This completes the chain the back step follows: world, rules object, actor, state component.
  rules->RulesActor = actor;
  menu->NavigateBack();
  EXPECT_TRUE(actor->GetStateComponent()->FlagState);
}

TEST_F(GameMenusTest, TheRestartAnswerUsesUpASavedTryOnlyWhenEverythingKeepsCount) {
  auto* menu = Make<GameActionsMenu>();
  ASSERT_NE(menu, nullptr);
  GameSaveData* save = GetCurrentSaveData();
  ASSERT_NE(save, nullptr);
  const NameValue level(GetHubCurrentLevelName(hub));
  hub->CreateProgressCatalog();
  auto* catalogue = CastObject<ProgressCatalog>(hub->GetProgressCatalogObject());
  ASSERT_NE(catalogue, nullptr);
  // Leaves one record, at index 0, whose key alone then decides whether the catalogue holds the
  // current level.
  catalogue->VariantRecords.Empty();
  VariantRecord variant;
  variant.Key = level;
  catalogue->VariantRecords.Add(variant);
  auto* character = test.Spawn<GameCharacter>();
  // The restart answer is given no character, so the one whose flag the cases change has to be the
  // one under control.
  ASSERT_TRUE(control->Possess(character));

  struct Case {
    const char* name;
    int32_t option13;
    bool playerCharacter;
    bool levelInCatalogue;
    int32_t first, second;
    int32_t secondAfter;
  };
  // The first four cases each break one condition of the fifth and must leave the second count at
  // 2. A failure therefore points at the condition that was not respected.
  const Case cases[] = {
      {"option 13 not 1: only travels", 2, true, true, 3, 2, 2},
      {"a character that was no player character", 1, false, true, 3, 2, 2},
      {"a level the catalogue does not hold", 1, true, false, 3, 2, 2},
      {"first count 0", 1, true, true, 0, 2, 2},
      {"a try used", 1, true, true, 3, 2, 1},
      {"the last try: the save entry is edited", 1, true, true, 3, 1, 0},
  };
  for (const Case& c : cases) {
    world.session->SetOption13(c.option13);
    character->UntargetedAtStart = c.playerCharacter;
    // The record is renamed and not removed, so index 0 stays valid for the next case.
    catalogue->VariantRecords[0].Key = c.levelInCatalogue ? level : NameValue("ElsewhereLevel");
    DynamicArray<TrackItem>& items = save->TrackProgress.ItemArrays[0];
    // Rebuilt for each case, because the answer may lower the item's count or replace the item.
    // The current index is set again afterwards so that it points at the new item.
    items.Empty();
    items.Add(TrackItem{NameValue("Item"), c.first, c.second});
    save->TrackProgress.CurrentItemIndices[0] = 0;
    menu->RestartAnswer();
    // The edit makes the catalogue's record current, replacing the spent item.
    const TrackItem* item = GetCurrentTrackItem(save->TrackProgress);
    ASSERT_NE(item, nullptr) << c.name;
    // A second count of 1 drops to 0 and the item gives way to the level's record, so its name is
    // checked and not a count. In the other cases "Item" must still be current, with 2 or 1 left.
    if (c.secondAfter == 0) {
      EXPECT_EQ(item->Name, level) << c.name;
    } else {
      EXPECT_EQ(item->Name, NameValue("Item")) << c.name;
      EXPECT_EQ(item->SecondNumber, c.secondAfter) << c.name;
    }
  }
}

}  // namespace
