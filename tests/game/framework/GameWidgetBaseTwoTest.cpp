#include "game/framework/GameWidgetBaseTwo.h"

#include "game/framework/OptionRow.h"
#include "runtime/ui/PanelSlot.h"
#include "tests/game/framework/OptionWidgetsFixture.h"

namespace {

class GameWidgetBaseTwoTest : public OptionWidgetsTest {
 protected:
  GameWidgetBaseTwo* MakeMenu(int32_t entries) {
    Load("MenuTestRow", R"({"parent": "OptionRow", "children": {"name": "Label", "class": "TextWidget"}})");
    std::string children;
    for (int32_t i = 0; i < entries; ++i) {
      if (i) children += ",";
      children += R"({"name": "Row)" + std::to_string(i) + R"(", "class": "MenuTestRow"})";
    }
    ClassRecord* cls = Load("MenuTestMenu" + std::to_string(entries),
                            R"({"parent": "GameWidgetBaseTwo", "children": {"name": "List", "class": "StackPanel", "children": [)" +
                                children + "]}}");
    auto* menu = MakeOf<GameWidgetBaseTwo>(cls);
    GetProcessScriptEventLog().Clear();
    return menu;
  }
  static void SetStates(GameWidgetBaseTwo* menu, std::initializer_list<uint8_t> states) {
    int32_t i = 0;
    for (uint8_t state : states) menu->Entries[i++]->State = state;
  }
};

TEST_F(GameWidgetBaseTwoTest, TheTreeSetUpNumbersPadsAndBindsTheEntries) {
  GameWidgetBaseTwo* menu = MakeMenu(3);
  ASSERT_EQ(menu->Entries.Num(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    OptionRow* entry = menu->Entries[i].Get();
    EXPECT_EQ(entry->ListIndex, i);
    EXPECT_EQ(entry->ChosenHandlers.Num(), 1);
    EXPECT_EQ(entry->GetSlot()->Padding.Top, i == 0 ? 0.0f : -20.0f) << i;
  }
  EXPECT_EQ(menu->ActiveEntry.Get(), menu->Entries[0].Get());
  // Choosing an entry raises the menu's chosen event; a second set-up binds nothing again.
  menu->Entries[1]->ActivateSelf();
  EXPECT_EQ(Count("FireEntryChosenEvent", menu), 1);
  menu->NumberEntriesOnConstruct();
  EXPECT_EQ(menu->Entries.Num(), 3);
  EXPECT_EQ(menu->Entries[1]->ChosenHandlers.Num(), 1);
}

TEST_F(GameWidgetBaseTwoTest, StepsWrapAndPassOverDisabledEntries) {
  struct Case {
    const char* name;
    int32_t count;
    std::vector<uint8_t> states;
    int32_t from;
    int32_t step;
    int32_t expected;  // -1: none
  };
  const Case cases[] = {
      {"back from the first to the last", 5, {0, 0, 0, 0, 0}, 0, -1, 4},
      {"over a disabled entry", 3, {0, 2, 0}, 0, 1, 2},
      {"forward from the last wraps", 3, {0, 0, 0}, 2, 1, 0},
      {"back over two disabled", 4, {0, 0, 2, 2}, 0, -1, 1},
      {"all disabled clears", 3, {2, 2, 2}, 0, 1, -1},
  };
  for (const Case& c : cases) {
    GameWidgetBaseTwo* menu = MakeMenu(c.count);
    for (int32_t i = 0; i < c.count; ++i) menu->Entries[i]->State = c.states[i];
    menu->ActiveEntry = menu->Entries[c.from].Get();
    menu->StepActiveEntry(c.step);
    OptionRow* expected = c.expected < 0 ? nullptr : menu->Entries[c.expected].Get();
    EXPECT_EQ(menu->ActiveEntry.Get(), expected) << c.name;
    if (expected) {
      EXPECT_EQ(Count("FireEntrySelectedEvent", expected), 1) << c.name;
      EXPECT_TRUE(expected->Selected) << c.name;
    }
    for (int32_t i = 0; i < c.count; ++i)
      if (c.states[i] == 2) EXPECT_EQ(Count("FireEntrySelectedEvent", menu->Entries[i].Get()), 0) << c.name;
  }
}

TEST_F(GameWidgetBaseTwoTest, SetActiveEntryDeselectsFocusedEntriesAndReportsTheChange) {
  GameWidgetBaseTwo* menu = MakeMenu(3);
  SetStates(menu, {1, 1, 0});
  menu->Entries[1]->Engaged = true;
  listener_->Bind(menu->OnActiveEntryChanged, "OnActive");
  menu->SetActiveEntry(menu->Entries[2].Get());
  EXPECT_EQ(Count("FireEntryDeselectedEvent", menu->Entries[0].Get()), 1);
  EXPECT_EQ(Count("FireBackEvent", menu->Entries[1].Get()), 1) << "an engaged entry is sent back";
  EXPECT_TRUE(menu->Entries[2]->Selected);
  ASSERT_EQ(listener_->calls.size(), 1u);
  EXPECT_EQ(listener_->calls[0], "active:" + menu->Entries[2]->GetName().ToNarrowString());
}

TEST_F(GameWidgetBaseTwoTest, RefreshActivatesTheFirstSelectableEntry) {
  GameWidgetBaseTwo* menu = MakeMenu(3);
  SetStates(menu, {2, 0, 0});
  menu->RefreshEntries();
  EXPECT_EQ(menu->ActiveEntry.Get(), menu->Entries[1].Get());
  EXPECT_TRUE(menu->Entries[1]->Selected);
  for (const WeakObjectPtr<OptionRow>& entry : menu->Entries) EXPECT_TRUE(entry->NeedsRedraw);
}

TEST_F(GameWidgetBaseTwoTest, AddEntryTakesOnlyRowClassesAndClearEntriesEmptiesThePanels) {
  GameWidgetBaseTwo* menu = MakeMenu(1);
  EXPECT_EQ(menu->AddEntry(Widget::StaticClass(), DisplayText(WideText(u"no"))), nullptr);
  OptionRow* added = menu->AddEntry(OptionRow::StaticClass(), DisplayText(WideText(u"Added")));
  made_.push_back(added);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(menu->Entries.Num(), 2);
  EXPECT_EQ(added->ListIndex, 1);
  EXPECT_EQ(added->LabelText.GetText().View(), u"Added");
  menu->ClearEntries();
  EXPECT_EQ(menu->Entries.Num(), 0);
  EXPECT_EQ(menu->ActiveEntry.Get(), nullptr);
  menu->StepActiveEntry(1);
  EXPECT_EQ(menu->ActiveEntry.Get(), nullptr);
}

}  // namespace
