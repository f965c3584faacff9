/*
 * Drives menus of option rows through the script events a player's input would raise, and checks
 * which row is active, which rows are told about it and what is reported outward. A menu keeps its
 * rows as weak pointers in Entries and one of them as ActiveEntry; input raised on the menu is
 * forwarded to that row, and a chosen row reports back to the menu. The message menu builds on
 * this by turning the chosen row, or a plain back step, into one of two answers. Tests often write
 * State and ActiveEntry directly to set a scene without raising events, then count records in the
 * shared event log or calls seen by a listener.
 */
#include "game/framework/GameWidgetBaseTwo.h"
#include "game/framework/OptionSelector.h"
#include "game/base/NamedBindingList.h"

#include "game/framework/MessageMenu.h"
#include "game/framework/OptionRow.h"
#include "runtime/ui/PanelSlot.h"
#include "runtime/ui/TextWidget.h"
#include "tests/game/framework/OptionWidgetsFixture.h"

namespace {

// The row states used in these tests are 0 for a normal row, 1 for the row with the focus and 2
// for a disabled row that steps pass over.
class GameWidgetBaseTwoTest : public OptionWidgetsTest {
 protected:
  // Builds a menu class with rows named Row0, Row1 and so on. The count is part of the class name,
  // so menus of 3 and 5 rows are separate classes, and 0 gives an empty list. The row class is
  // loaded first because the menu's JSON names it. The log is cleared last, so later counts leave
  // out the events of the set-up.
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
  // Writes the states straight into the rows, with no event and no refresh. The list must not be
  // longer than Entries, since the index is not checked here.
  static void SetStates(GameWidgetBaseTwo* menu, std::initializer_list<uint8_t> states) {
    int32_t i = 0;
    for (uint8_t state : states) menu->Entries[i++]->State = state;
  }
};

// Rows after the first get a top padding of -20, which pulls each one up towards the row before
// it; the first stays at 0.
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
  // The set-up can run again on the same tree. A second handler on a row would make one choice
  // raise the menu's chosen event twice.
  menu->NumberEntriesOnConstruct();
  EXPECT_EQ(menu->Entries.Num(), 3);
  EXPECT_EQ(menu->Entries[1]->ChosenHandlers.Num(), 1);
}

// A step moves on in its direction, wraps at the ends and skips disabled rows. With rows 2 and 3
// of four disabled, a step of -1 from row 0 tries 3, then 2, and lands on 1. If no row can be
// selected, the active entry is cleared instead of being kept.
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
    // Assigned directly, so no selection event is raised here and the single one counted below
    // comes from the step.
    menu->ActiveEntry = menu->Entries[c.from].Get();
    menu->StepActiveEntry(c.step);
    OptionRow* expected = c.expected < 0 ? nullptr : menu->Entries[c.expected].Get();
    EXPECT_EQ(menu->ActiveEntry.Get(), expected) << c.name;
    if (expected) {
      EXPECT_EQ(Count("FireEntrySelectedEvent", expected), 1) << c.name;
      EXPECT_TRUE(expected->Selected) << c.name;
    }
    // A skipped row must not be selected even briefly, as its script side would react to the
    // event.
    for (int32_t i = 0; i < c.count; ++i)
      if (c.states[i] == 2) {
        EXPECT_EQ(Count("FireEntrySelectedEvent", menu->Entries[i].Get()), 0) << c.name;
      }
  }
}

TEST_F(GameWidgetBaseTwoTest, SetActiveEntryDeselectsFocusedEntriesAndReportsTheChange) {
  GameWidgetBaseTwo* menu = MakeMenu(3);
  // Two rows hold the focus, and one of them is also engaged, so a single change of the active
  // entry goes through both ways of leaving a row: deselecting a plain one and sending an engaged
  // one back.
  SetStates(menu, {1, 1, 0});
  menu->Entries[1]->Engaged = true;
  listener_->Bind(menu->OnActiveEntryChanged, "OnActive");
  menu->SetActiveEntry(menu->Entries[2].Get());
  EXPECT_EQ(Count("FireEntryDeselectedEvent", menu->Entries[0].Get()), 1);
  EXPECT_EQ(Count("FireBackEvent", menu->Entries[1].Get()), 1) << "an engaged entry is sent back";
  EXPECT_TRUE(menu->Entries[2]->Selected);
  // The change is reported once, with the new row, however many rows had to be released.
  ASSERT_EQ(listener_->calls.size(), 1u);
  EXPECT_EQ(listener_->calls[0], "active:" + menu->Entries[2]->GetName().ToNarrowString());
}

TEST_F(GameWidgetBaseTwoTest, OneRowShowsTheFocusAndAConfirmedRowBecomesTheActiveEntry) {
  GameWidgetBaseTwo* menu = MakeMenu(3);
  SetStates(menu, {0, 2, 0});
  // Writes the states as one digit per row in list order, so "120" means focused, disabled,
  // normal.
  auto states = [menu] {
    std::string out;
    for (const WeakObjectPtr<OptionRow>& entry : menu->Entries) out += std::to_string(entry->State);
    return out;
  };
  // The refresh gives the focus to the active row, which is row 0 after the set-up, and leaves the
  // disabled state of row 1 alone: "020" becomes "120".
  menu->RefreshEntries();
  EXPECT_EQ(states(), "120");
  auto* label = CastObject<TextWidget>(menu->Entries[0]->FindChildByName(NameValue("Label")));
  ASSERT_TRUE(label);
  // The label colour follows the state: the focused colour while the row has the focus, the normal
  // colour once the step has taken it away.
  EXPECT_EQ(label->TextColour.B, menu->Entries[0]->FocusedColour.B);
  menu->StepActiveEntry(1);
  EXPECT_EQ(states(), "021") << "the step passes the disabled row and takes the focus along";
  EXPECT_EQ(label->TextColour.B, menu->Entries[0]->NormalColour.B);
  menu->StepActiveEntry(-1);
  EXPECT_EQ(states(), "120") << "and back, wrapping";

  // Bound only after the steps, so the listener's list holds nothing but the changes caused by the
  // confirm events.
  listener_->Bind(menu->OnActiveEntryChanged, "OnActive");
  // The confirm is raised on the row itself and reaches the menu through the row's chosen event. A
  // disabled row stops it there, so the active entry does not change.
  GameWidgetBase::FireConfirmEvent.Raise(menu->Entries[1].Get());
  EXPECT_TRUE(listener_->calls.empty()) << "a disabled row is not chosen";
  GameWidgetBase::FireConfirmEvent.Raise(menu->Entries[2].Get());
  EXPECT_EQ(menu->ActiveEntry.Get(), menu->Entries[2].Get());
  ASSERT_EQ(listener_->calls.size(), 1u);
  EXPECT_EQ(listener_->calls[0], "active:" + menu->Entries[2]->GetName().ToNarrowString());
  // Deselecting puts a focused row back to state 0, with no help from the menu.
  OptionRow::FireEntryDeselectedEvent.Raise(menu->Entries[2].Get());
  EXPECT_EQ(menu->Entries[2]->State, 0);
}

// The set-up made row 0 active, but it is disabled by the time of the refresh, so the active entry
// moves to row 1. All rows are marked for a redraw, the disabled one included.
TEST_F(GameWidgetBaseTwoTest, RefreshActivatesTheFirstSelectableEntry) {
  GameWidgetBaseTwo* menu = MakeMenu(3);
  SetStates(menu, {2, 0, 0});
  menu->RefreshEntries();
  EXPECT_EQ(menu->ActiveEntry.Get(), menu->Entries[1].Get());
  EXPECT_TRUE(menu->Entries[1]->Selected);
  for (const WeakObjectPtr<OptionRow>& entry : menu->Entries) EXPECT_TRUE(entry->NeedsRedraw);
}

// A class that is not an option row creates nothing and returns null. An accepted row goes to the
// end of the list, so after one existing row it gets index 1.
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
  // Stepping an empty menu has to end without a row to land on, and leaves the active entry null.
  menu->StepActiveEntry(1);
  EXPECT_EQ(menu->ActiveEntry.Get(), nullptr);
}

// The static events are held by pointer, and their Text() is also the name they are logged under,
// so one loop can raise each and look up its records.
TEST_F(GameWidgetBaseTwoTest, TheSecondAxisForwardsAndStepsOnPressOnlyTheFirstAxisOnlyForwards) {
  struct Case {
    const ScriptEvent<void(bool)>* event;
    bool released;
    int32_t from;
    int32_t expected;
  };
  // On the second axis the negative event steps forward and the positive one steps back: a press
  // from row 2 of three wraps to 0, and one from row 0 wraps to 2.
  const Case cases[] = {
      {&GameWidgetBase::FireSecondaryNegativeEvent, false, 2, 0},  // down on the last wraps
      {&GameWidgetBase::FireSecondaryNegativeEvent, true, 2, 2},   // a release only forwards
      {&GameWidgetBase::FireSecondaryPositiveEvent, false, 0, 2},
      {&GameWidgetBase::FireSecondaryPositiveEvent, true, 1, 1},
      {&GameWidgetBase::FirePrimaryNegativeEvent, false, 1, 1},
      {&GameWidgetBase::FirePrimaryPositiveEvent, false, 1, 1},
  };
  for (const Case& c : cases) {
    GameWidgetBaseTwo* menu = MakeMenu(3);
    // Kept from before the event, because a press changes the active entry while the forwarded
    // record belongs to the row that was active when it arrived.
    OptionRow* from = menu->Entries[c.from].Get();
    menu->ActiveEntry = from;
    c.event->Raise(menu, c.released);
    const std::string what = std::string(c.event->Text()) + (c.released ? " released" : " pressed");
    EXPECT_EQ(menu->ActiveEntry.Get(), menu->Entries[c.expected].Get()) << what;
    EXPECT_EQ(Count(c.event->Text(), from), 1) << what << ": forwarded to the entry active before";
    EXPECT_EQ(Count(c.event->Text(), menu), 1) << what << ": the script side hears it too";
  }
  // Without an active entry a press still steps nothing and forwards nothing.
  GameWidgetBaseTwo* empty = MakeMenu(0);
  GameWidgetBase::FireSecondaryNegativeEvent.Raise(empty, false);
  EXPECT_EQ(empty->ActiveEntry.Get(), nullptr);
  GameWidgetBase::FireConfirmEvent.Raise(empty);  // nothing to confirm
}

// The confirm is raised on the menu and passed on to one row. Row 1 is made active because a menu
// that always used the first row would otherwise pass too.
TEST_F(GameWidgetBaseTwoTest, ConfirmGoesToTheActiveEntryOnly) {
  GameWidgetBaseTwo* menu = MakeMenu(2);
  menu->ActiveEntry = menu->Entries[1].Get();
  GameWidgetBase::FireConfirmEvent.Raise(menu);
  EXPECT_EQ(Count("FireConfirmEvent", menu->Entries[1].Get()), 1);
  EXPECT_EQ(Count("FireConfirmEvent", menu->Entries[0].Get()), 0);
}

// A back step has three outcomes, tried in turn: with a parent that has an active entry, that
// entry is chosen again; with a parent that has none, nothing happens; without a parent, the menu
// itself is deactivated.
TEST_F(GameWidgetBaseTwoTest, TheBackStepReactivatesTheParentMenusEntryOrDeactivatesALoneMenu) {
  GameWidgetBaseTwo* outer = MakeMenu(2);
  GameWidgetBaseTwo* inner = MakeMenu(1);
  // The two menus are created separately, so the link that normally comes from nesting is set by
  // hand.
  inner->ParentWidget = outer;
  outer->ActiveEntry = outer->Entries[1].Get();
  listener_->Bind(outer->Entries[1]->ChosenHandlers, "OnChosen");
  GameWidgetBase::FireBackEvent.Raise(inner);
  EXPECT_EQ(Count("FireEntryChosenEvent", outer), 1) << "the opening entry is chosen again";
  EXPECT_EQ(Count("ScreenDeactivatedEvent", inner), 0);
  EXPECT_EQ(inner->BusyFlag, 0);
  // The parent without an active entry: nothing; a menu without parent is deactivated.
  outer->ActiveEntry = nullptr;
  // The count for the outer menu stays at 1 from the step before, and the inner menu is not
  // deactivated either while it has a parent.
  inner->NavigateBack();
  EXPECT_EQ(Count("FireEntryChosenEvent", outer), 1);
  inner->ParentWidget = nullptr;
  inner->NavigateBack();
  EXPECT_EQ(Count("ScreenDeactivatedEvent", inner), 1);
}

TEST_F(GameWidgetBaseTwoTest, ClosingReleasesEveryEntry) {
  GameWidgetBaseTwo* menu = MakeMenu(3);
  // The flags are set on every row, including those that are neither active nor engaged, so the
  // loop at the end proves that closing clears them all and not just those of the rows that
  // receive an event.
  for (const WeakObjectPtr<OptionRow>& entry : menu->Entries) entry->Selected = entry->NeedsRedraw = true;
  menu->Entries[2]->Engaged = true;
  menu->ActiveEntry = menu->Entries[1].Get();
  // Each release event goes only where it applies: the engaged row 2 is sent back, the active row
  // 1 is deselected, and row 0 gets neither.
  menu->HideAndPrompt();
  EXPECT_EQ(Count("FireBackEvent", menu->Entries[2].Get()), 1);
  EXPECT_EQ(Count("FireBackEvent", menu->Entries[0].Get()), 0);
  EXPECT_EQ(Count("FireEntryDeselectedEvent", menu->Entries[1].Get()), 1);
  EXPECT_EQ(Count("FireEntryDeselectedEvent", menu->Entries[0].Get()), 0);
  for (const WeakObjectPtr<OptionRow>& entry : menu->Entries) {
    EXPECT_FALSE(entry->Selected);
    EXPECT_FALSE(entry->NeedsRedraw);
  }
}

// The answers are bound as lambdas without captures, so what they record has to live in static
// members.
class MessageMenuTest : public GameWidgetBaseTwoTest {
 protected:
  // The static counters survive from one test to the next and are therefore reset with each new
  // message.
  MessageMenu* MakeMessage() {
    Load("MessageTestRow", R"({"parent": "OptionRow", "children": {"name": "Label", "class": "TextWidget"}})");
    ClassRecord* cls = Load("MessageTestMenu", R"({"parent": "MessageMenu", "children": {"name": "List", "class": "StackPanel",
        "children": [{"name": "Yes", "class": "MessageTestRow"}, {"name": "No", "class": "MessageTestRow"}]}})");
    auto* message = MakeOf<MessageMenu>(cls);
    message->FirstText = WideText(u"Default");
    message->SecondText = WideText(u"Quit?");
    flagAtFirst = -1;
    firstRuns = secondRuns = 0;
    current = message;
    message->FirstAnswer.BindFunction([] {
      ++firstRuns;
      // Takes the mark at the moment the answer runs. Afterwards it is already reset, so the order
      // could not be checked from the outside.
      flagAtFirst = current->FirstAnswerChosen;
    });
    message->SecondAnswer.BindFunction([] { ++secondRuns; });
    return message;
  }
  static inline MessageMenu* current = nullptr;
  static inline int firstRuns = 0;
  static inline int secondRuns = 0;
  static inline int flagAtFirst = -1;
};

// Choosing row 0 sets the mark and then raises the back event. The back step sees the mark, runs
// the first answer, clears the mark, puts the default text back and hides the menu.
TEST_F(MessageMenuTest, TheFirstRowMarksTheAnswerBeforeTheBackStepWhichRunsItAndResetsTheMark) {
  MessageMenu* message = MakeMessage();
  message->Entries[0]->ActivateSelf();  // the player chooses the first answer row
  EXPECT_EQ(firstRuns, 1);
  EXPECT_EQ(secondRuns, 0);
  EXPECT_EQ(flagAtFirst, 1) << "set before the back event ran the answer";
  EXPECT_EQ(message->FirstAnswerChosen, 0) << "reset by the back step";
  EXPECT_EQ(message->SecondText.View(), u"Default");
  EXPECT_FALSE(message->IsVisible());
  EXPECT_EQ(Count("FireBackEvent", message), 1);
}

TEST_F(MessageMenuTest, TheSecondRowOrABackWithoutAChoiceRunsTheSecondAnswer) {
  MessageMenu* message = MakeMessage();
  // Making the second row active is enough to answer; no confirm is needed. The mark stays 0, and
  // that is why a plain back event ends in the second answer as well.
  message->SetActiveEntry(message->Entries[1].Get());
  EXPECT_EQ(secondRuns, 1);
  EXPECT_EQ(firstRuns, 0);
  GameWidgetBase::FireBackEvent.Raise(message);
  EXPECT_EQ(secondRuns, 2);
  // An unbound answer runs nothing.
  message->SecondAnswer.Destroy();
  message->Answer(false);
  EXPECT_EQ(secondRuns, 2);
  EXPECT_EQ(message->FirstAnswerChosen, 0);
}

// Made from its class: the children are kept by the construction, before any refresh; the set-up
// makes it a screen of its own that no menu places beside itself, its message the first text.
TEST_F(MessageMenuTest, MadeFromItsClassItKeepsItsChildrenAndStartsWithTheFirstText) {
  // SecondText is given a value of its own so that its replacement by FirstText during the set-up
  // can be seen. The screen flag and the order are not in the JSON and must come from the menu
  // itself.
  Load("MessageSetUpMenu", R"({"parent": "MessageMenu", "defaults": {"FirstText": "Default", "SecondText": "Stale"},
      "children": {"name": "Box", "class": "CanvasPanel",
      "children": [{"name": "Countdown", "class": "TextWidget"}, {"name": "Message", "class": "TextWidget"}]}})");
  auto* message = MakeOf<MessageMenu>(LoadClassByPath(u"/Data/ui/MessageSetUpMenu.MessageSetUpMenu", Widget::StaticClass()));
  ASSERT_NE(message, nullptr);
  EXPECT_NE(message->MessageChild.Get(), nullptr);
  EXPECT_NE(message->CountdownChild.Get(), nullptr);
  EXPECT_EQ(message->SecondText.View(), u"Default");
  EXPECT_EQ(message->SpareFlag, 1);
  EXPECT_EQ(message->AddToScreenFlag, 1);
  EXPECT_EQ(message->ZOrder, MessageMenu::kScreenZOrder);
}

TEST_F(MessageMenuTest, TheRefreshShowsTheHandedTextOnceAndStartsTheCountdown) {
  Load("MessageCountdownMenu", R"({"parent": "MessageMenu", "children": {"name": "Box", "class": "CanvasPanel",
      "children": [{"name": "Countdown", "class": "TextWidget", "defaults": {"Visibility": 1}},
                   {"name": "Message", "class": "TextWidget"}]}})");
  auto* message = MakeOf<MessageMenu>(LoadClassByPath(u"/Data/ui/MessageCountdownMenu.MessageCountdownMenu", Widget::StaticClass()));
  ASSERT_NE(message, nullptr);
  // FirstText is the standing default and SecondText the message for one showing. The refresh
  // displays SecondText and then sets it back to FirstText, so the second refresh shows "Default".
  message->FirstText = WideText(u"Default");
  message->SecondText = WideText(u"Quit?");
  // Zero seconds means that no countdown runs, and the refresh collapses the countdown text.
  message->CountdownSeconds = 0;
  message->RefreshEntries();
  ASSERT_NE(message->MessageChild.Get(), nullptr);
  EXPECT_EQ(message->MessageChild->GetText().GetText().View(), u"Quit?");
  EXPECT_EQ(message->CountdownChild->GetVisibility(), WidgetVisibility_Collapsed) << "no countdown: hidden";
  message->RefreshEntries();
  EXPECT_EQ(message->MessageChild->GetText().GetText().View(), u"Default") << "the handed text is shown once";

  // 9.5 s: "10" on the first frame, "9" half a second later, and one back event at the end.
  message->CountdownSeconds = 10;
  message->RefreshEntries();
  EXPECT_EQ(message->CountdownChild->GetVisibility(), WidgetVisibility_HitTestInvisible);
  // This value is static and so shared by all message menus. Setting it to -1, which no countdown
  // shows, makes the first tick write its text even if "10" was the last number shown elsewhere.
  MessageMenu::LastShownSeconds = -1;
  // Replaces the 10 s started by the refresh. The remaining time is rounded up for display: 9.5 -
  // 0.01 = 9.49 shows "10", and 8.99 after the next tick shows "9".
  message->Countdown = 9.5f;
  const WidgetGeometry geometry;
  message->Tick(geometry, 0.01f);
  EXPECT_EQ(message->CountdownChild->GetText().GetText().View(), u"10");
  message->Tick(geometry, 0.5f);
  EXPECT_EQ(message->CountdownChild->GetText().GetText().View(), u"9");
  // Seventeen ticks take off 8.5 s, leaving 8.99 - 8.5 = 0.49. The next tick goes below zero,
  // which raises the back event and hides the text.
  for (int i = 0; i < 17; ++i) message->Tick(geometry, 0.5f);
  EXPECT_EQ(Count("FireBackEvent", message), 0) << "0.49 s left";
  message->Tick(geometry, 0.5f);
  EXPECT_EQ(Count("FireBackEvent", message), 1);
  EXPECT_EQ(message->CountdownChild->GetVisibility(), WidgetVisibility_Collapsed);
  // A finished countdown must stay finished, or each further tick would answer the message again.
  message->Tick(geometry, 0.5f);
  EXPECT_EQ(Count("FireBackEvent", message), 1) << "once";
}

}  // namespace

namespace {

// Committing a selector ends the editing of its row: the menu sends the selector a back event and
// then steps from row 0 to row 1.
TEST_F(GameWidgetBaseTwoTest, ACommittedSelectorSendsItsRowBackAndMovesToTheNextEntry) {
  GameWidgetBaseTwo* menu = MakeMenu(3);
  ASSERT_EQ(menu->Entries.Num(), 3);
  auto* selector = Make<OptionSelector>();
  menu->Entries[0]->Selector = selector;
  menu->SetActiveEntry(menu->Entries[0].Get());
  // Making the row active logs events of its own, so the log is emptied to count only what the
  // commit causes.
  GetProcessScriptEventLog().Clear();
  // The selector was attached after the menu's set-up had run, so the test binds the menu's
  // handler to it here.
  AddUniqueDynamicBinding(selector->ConfirmedHandlers, menu, HandlerNameOf(u"GameWidgetBaseTwo::OnSelectorCommitted"));
  selector->Confirm();
  EXPECT_EQ(Count("FireBackEvent", selector), 1);
  EXPECT_EQ(menu->ActiveEntry.Get(), menu->Entries[1].Get());
  menu->OnSelectorCommitted(0);  // an entry without a selector: only the step
  EXPECT_EQ(Count("FireBackEvent", selector), 1);
  EXPECT_EQ(menu->ActiveEntry.Get(), menu->Entries[2].Get());
}

}  // namespace
