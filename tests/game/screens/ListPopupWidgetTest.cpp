// The list popup's selection steps, their per-item events, and its input through the manager's
// routing down to the prompt component's choice.
#include "game/screens/ListPopupWidget.h"

#include <cstring>

#include "game/central/LocalPlayerControl.h"
#include "game/library/ComponentB.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

// Picks the list method that a table row calls. Only Select reads the row's selectArgument; the
// rows for the other two carry 0 there.
enum class Step { Next, Previous, Select };

struct SelectCase {
  const char* name;
  int32_t items;
  // Written straight into SelectedIndex, so a row can start from any index without going through a
  // selection step.
  int32_t start;
  Step step;
  int32_t selectArgument;  // for Select
  int32_t expectedIndex;
  int32_t expectedEvents;  // 0 when nothing changed; else one per item
  int32_t selectedItem;    // the one item told true; -1 when none
};

// With nothing selected, Next moves as if item 0 were selected: from -1 it lands on 1 of three
// items, is held at 0 by a single item and ends at -1 in an empty list. Previous from -1 lands on
// 0 with or without items. Select does not limit its argument, so 5 is stored in a list of three.
// Events are sent per item, which is why an empty list can change its index without sending one.
const SelectCase kCases[] = {
    {"empty: previous selects 0 with no event", 0, -1, Step::Previous, 0, 0, 0, -1},
    {"empty at 0: next does nothing", 0, 0, Step::Next, 0, 0, 0, -1},
    {"empty: next selects -1", 0, -1, Step::Next, 0, -1, 0, -1},
    {"one item: next selects it", 1, -1, Step::Next, 0, 0, 1, 0},
    {"three: next selects the second", 3, -1, Step::Next, 0, 1, 3, 1},
    {"three: previous selects the first", 3, -1, Step::Previous, 0, 0, 3, 0},
    {"next steps on", 3, 1, Step::Next, 0, 2, 3, 2},
    {"at the last: next does nothing", 3, 2, Step::Next, 0, 2, 0, -1},
    {"previous steps back", 3, 2, Step::Previous, 0, 1, 3, 1},
    {"at the first: previous does nothing", 3, 0, Step::Previous, 0, 0, 0, -1},
    {"outside the list: every item false", 3, 1, Step::Select, 5, 5, 3, -1},
    {"select none: every item false", 3, 1, Step::Select, -1, -1, 3, -1},
    {"the same index again still tells every item", 2, 1, Step::Select, 1, 1, 2, 1},
};

}  // namespace

class ListPopupWidgetTest : public ScreenManagerFixture {
 protected:
  // The items are added directly, and the list is neither on screen nor linked to the manager.
  // Tests that route input do both themselves.
  ListPopupWidget* MakeList(int32_t items) {
    auto* list = CastObject<ListPopupWidget>(manager->MakeWidgetForFirstPlayer(ListPopupWidget::StaticClass()));
    for (int32_t i = 0; i < items; ++i) list->Items.Add(manager->MakeWidgetForFirstPlayer(GameWidgetBase::StaticClass()));
    return list;
  }
  // The selection events on the list, in order: (selected, item).
  std::vector<std::pair<bool, Widget*>> Told(ListPopupWidget* list) const {
    std::vector<std::pair<bool, Widget*>> told;
    for (const ScriptEventRecord& record : GetScriptEventLog(list).Entries()) {
      // The log may hold other events as well, so a record counts only if both its name and its
      // object match.
      if (record.eventName != ListPopupWidget::RaiseListItemSelected.Name() || record.object.Get() != list) continue;
      bool selected = false;
      Widget* item = nullptr;
      // The bool sits at offset 0 and the item pointer one pointer size further on. With 8-byte
      // pointers that is byte 0 and bytes 8 to 15, so a record needs at least 16 bytes.
      EXPECT_GE(record.parameters.size(), sizeof(void*) * 2);
      std::memcpy(&selected, record.parameters.data(), sizeof(bool));
      std::memcpy(&item, record.parameters.data() + sizeof(void*), sizeof(Widget*));
      told.emplace_back(selected, item);
    }
    return told;
  }
};

TEST_F(ListPopupWidgetTest, SelectionStepsAndTheirPerItemEvents) {
  for (const SelectCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ListPopupWidget* list = MakeList(c.items);
    list->SelectedIndex = c.start;
    // Cleared just before the step, so that only the events of this one call are counted.
    GetScriptEventLog(list).Clear();
    switch (c.step) {
      case Step::Next: list->SelectNextListItem(); break;
      case Step::Previous: list->SelectPreviousListItem(); break;
      case Step::Select: list->SelectListItem(c.selectArgument); break;
    }
    EXPECT_EQ(list->SelectedIndex, c.expectedIndex);
    const auto told = Told(list);
    // This has to stop the test on a mismatch, because the loop below indexes the events up to the
    // expected count.
    ASSERT_EQ(static_cast<int32_t>(told.size()), c.expectedEvents);
    for (int32_t i = 0; i < c.expectedEvents; ++i) {
      // When selectedItem is -1 no index matches it, so every item must have been told false.
      EXPECT_EQ(told[i].first, i == c.selectedItem) << "item " << i;
      EXPECT_EQ(told[i].second, list->Items[i].Get()) << "in item order";
    }
  }
}

TEST_F(ListPopupWidgetTest, TheEmptyListEdgeRunsAsAPair) {
  ListPopupWidget* list = MakeList(0);
  // Previous puts the index at 0 although there is no item 0. Next then compares 0 with a count
  // minus 1 of -1 and leaves it there.
  list->SelectPreviousListItem();
  list->SelectNextListItem();
  EXPECT_EQ(list->SelectedIndex, 0) << "0 is not below the count minus 1";
}

TEST_F(ListPopupWidgetTest, TheSelectStepsAreScriptCallable) {
  ListPopupWidget* list = MakeList(3);
  // The steps are found by name through reflection, and each call starts from the index the last
  // one left: 2, then 1, then 2.
  CallFunctionByName(list, NameValue("SelectListItem"), int32_t{2});
  EXPECT_EQ(list->SelectedIndex, 2);
  CallFunctionByName(list, NameValue("SelectPreviousListItem"));
  EXPECT_EQ(list->SelectedIndex, 1);
  CallFunctionByName(list, NameValue("SelectNextListItem"));
  EXPECT_EQ(list->SelectedIndex, 2);
}

TEST_F(ListPopupWidgetTest, RoutedStepsMoveOnAPressOnly) {
  ListPopupWidget* list = MakeList(3);
  list->AddToScreen(-2);
  manager->ListPopup = list;
  list->SelectedIndex = 0;
  // The argument is false for a press and true for a release. Both return true, so a release
  // counts as handled even though it moves nothing. The negative direction raises the index and
  // the positive one lowers it.
  EXPECT_TRUE(manager->RouteSecondaryNegative(false));
  EXPECT_EQ(list->SelectedIndex, 1) << "a press steps down the list";
  EXPECT_TRUE(manager->RouteSecondaryNegative(true));
  EXPECT_EQ(list->SelectedIndex, 1) << "a release does nothing";
  EXPECT_TRUE(manager->RouteSecondaryPositive(false));
  EXPECT_EQ(list->SelectedIndex, 0);
  EXPECT_TRUE(manager->RouteSecondaryPositive(true));
  EXPECT_EQ(list->SelectedIndex, 0);
}

TEST_F(ListPopupWidgetTest, ConfirmHandsTheSelectionToTheOpenPromptAndClosesIt) {
  auto* component = control->CreateComponent<ComponentB>(NameValue("Prompt"));
  ASSERT_NE(component, nullptr);
  control->LinkedComponentB = WeakObjectRef(component);
  // Makes a fresh list of two items, shows it and links it to the manager in place of the previous
  // one, with the given index already selected.
  auto open = [&](int32_t selected) {
    ListPopupWidget* list = MakeList(2);
    list->AddToScreen(-2);
    manager->ListPopup = list;
    list->SelectedIndex = selected;
    return list;
  };

  ListPopupWidget* list = open(1);
  // The confirm is reported as handled even though no prompt is open, and the list popup stays
  // linked.
  EXPECT_TRUE(manager->RouteConfirmAction());
  EXPECT_EQ(component->ChosenEntry, 0) << "no prompt open: nothing chosen";
  EXPECT_EQ(manager->ListPopup.Get(), list);

  // A choice needs both an open prompt and a selection. With the prompt now present, the index of
  // -1 is the one thing that holds the choice back, and the prompt stays open.
  component->Prompt = CreateObject<PromptRecord>(component);
  list->SelectedIndex = -1;
  manager->RouteConfirmAction();
  EXPECT_EQ(component->ChosenEntry, 0) << "no selection: nothing chosen";
  EXPECT_NE(component->Prompt.Get(), nullptr);

  // Both conditions now hold, so the index is handed over as the chosen entry, the prompt is
  // cleared and the list popup leaves both the manager and the screen.
  list->SelectedIndex = 1;
  manager->RouteConfirmAction();
  EXPECT_EQ(component->ChosenEntry, 1);
  EXPECT_EQ(component->Prompt.Get(), nullptr) << "the prompt closed";
  EXPECT_EQ(manager->ListPopup.Get(), nullptr) << "and with it the list popup";
  EXPECT_FALSE(list->IsOnScreen());

  component->ClosePrompt();  // nothing open: nothing happens
  EXPECT_EQ(component->ChosenEntry, 1);

  // A linked object that is not a prompt component is left alone.
  control->LinkedComponentB = WeakObjectRef(CreateObject<ObjectBase>(control));
  // This list has a valid selection, so the kind of the linked object is what keeps the popup
  // open.
  RaiseHelperEvent(open(0));
  EXPECT_NE(manager->ListPopup.Get(), nullptr);
}
