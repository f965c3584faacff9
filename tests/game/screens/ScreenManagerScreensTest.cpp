// The single screens: the side screen with its entries, fade-out and loading bar, the notice,
// list and status screens, and forgetting an object.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/framework/OptionRow.h"
#include "game/screens/AnimatedWidget.h"
#include "game/screens/NoticeScreenWidget.h"
#include "game/screens/ScreenBase.h"
#include "game/screens/LabelPanelWidget.h"
#include "game/screens/ListPopupWidget.h"
#include "game/screens/NoticeDataScreenWidget.h"
#include "game/screens/PromptScreenWidget.h"
#include "game/screens/TimedOverlayWidget.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SavedNoticeWidget.h"
#include "game/screens/SideScreenWidget.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/WorldHub.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/engine/RuntimeOptionServices.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/ui/ProgressBarWidget.h"
#include "runtime/world/WorldQueries.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

// Drives the manager through the widgets it holds one at a time, plus the label panels and save
// notices it makes afresh on each call. Most tests follow one path: name a widget class, by
// manager member or registration, call the manager's show method, then read the widget through the
// manager's member and check its state, its place on the screen and what is left after closing.
// Where a class is missing, the same call is first shown to give nothing. Steps that take time run
// through Frame, so fades and expiries depend on the sum of the frame times. The last two tests
// turn to references: dropping them on request, and not mistaking a new widget for a freed one.
class ScreenManagerScreensTest : public ScreenManagerFixture {
 protected:
  // Looks the screen up afresh on each call, because RecreateSideScreen replaces the widget and a
  // pointer kept from before would still name the old one. Tests use it after a successful
  // recreate, since the result is dereferenced unchecked.
  SideScreenWidget* Side() const { return CastObject<SideScreenWidget>(manager->SideScreen.Get()); }
};

// Two recreations in a row: the first has queued texts and a stored entry to consume, the second
// has neither texts nor a usable entry.
TEST_F(ScreenManagerScreensTest, TheSideScreenIsRemadeWithTheQueuedTextsAndTheStoredEntry) {
  EXPECT_EQ(manager->RecreateSideScreen(true, 0.0f), nullptr) << "no class";
  manager->SideScreenClass = SideScreenWidget::StaticClass();
  manager->QueuedTexts.Add(WideText(u"Cells |Walk the grid"));
  manager->QueuedTexts.Add(WideText(u"Keys |Find them"));
  // Stored before the call that reads it. With two texts queued, 1 names the second entry and
  // comes back as EntryIndex 1; a value of 0 could not be told from the fallback checked further
  // down.
  manager->SideScreenValue = 1;
  GameWidgetBase* first = manager->RecreateSideScreen(true, 0.0f);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsOnScreen());
  EXPECT_EQ(first->GetScreenZOrder(), SideScreenWidget::kZOrder);
  EXPECT_EQ(Side()->EntryIndex, 1);
  EXPECT_EQ(Side()->EntryTexts.Num(), 2);
  EXPECT_EQ(manager->QueuedTexts.Num(), 0);

  // The first call emptied the queue, so this one finds no texts. The index falls to 0 in the new
  // widget and in the manager's stored value alike, and the replaced widget has to leave the
  // screen.
  GameWidgetBase* second = manager->RecreateSideScreen(false, 0.0f);
  EXPECT_NE(second, first);
  EXPECT_FALSE(first->IsOnScreen());
  EXPECT_EQ(Side()->EntryIndex, 0) << "no entries: entry 0";
  EXPECT_EQ(manager->SideScreenValue, 0);
}

TEST_F(ScreenManagerScreensTest, TheRemadeSideScreenTellsItsTextsEventTheQueuedTexts) {
  std::vector<std::u16string> heard;
  BindScriptStandIn(SideScreenWidget::StaticClass(), SideScreenWidget::TextsEvent.Name(),
                    [&heard](ObjectBase*, const FunctionDescriptor&, void* parameters) {
                      // The parameter block is untyped; the cast holds only as long as the event's
                      // first parameter is the text array itself. The texts are copied out into
                      // strings, so the list can be compared after the call has ended.
                      for (const WideText& text : *static_cast<DynamicArray<WideText>*>(parameters))
                        heard.emplace_back(text.View());
                    });
  struct Unbind {
    ~Unbind() { UnbindScriptStandIn(SideScreenWidget::StaticClass(), SideScreenWidget::TextsEvent.Name()); }
  } unbind;
  manager->SideScreenClass = SideScreenWidget::StaticClass();
  manager->QueuedTexts.Add(WideText(u"Cells |Walk the grid"));
  manager->QueuedTexts.Add(WideText(u"Keys |Find them"));
  ASSERT_NE(manager->RecreateSideScreen(true, 0.0f), nullptr);
  EXPECT_EQ(heard, (std::vector<std::u16string>{u"Cells |Walk the grid", u"Keys |Find them"}));
  ASSERT_EQ(Side()->EntryTexts.Num(), 2);
  EXPECT_EQ(Side()->EntryTexts[1], WideText(u"Keys |Find them")) << "the screen keeps the texts it was told";
  // Cleared so that the second recreation is judged alone; the first one has already used up the
  // queue.
  heard.clear();
  ASSERT_NE(manager->RecreateSideScreen(true, 0.0f), nullptr);
  EXPECT_TRUE(heard.empty()) << "nothing queued: nothing told, the class's own texts stand";
}

// The same screen goes in two ways: gradually, by SetOrRemoveTimedChild with a duration, and
// immediately, by CloseSideScreen with no frame in between.
TEST_F(ScreenManagerScreensTest, TheSideScreenFadesOutOverTheTimeOrGoesAtOnce) {
  manager->SideScreenClass = SideScreenWidget::StaticClass();
  GameWidgetBase* side = manager->RecreateSideScreen(false, 0.0f);
  Frame();
  manager->SetOrRemoveTimedChild(2.0f);
  // One second of a two-second fade leaves an opacity of 1 - 1/2 = 0.5, and the manager still
  // holds the widget. The next second completes the fade, which both clears the member and takes
  // the widget off the screen.
  Frame(1.0f);
  EXPECT_NEAR(side->GetRenderOpacity(), 0.5f, 1e-5f);
  EXPECT_EQ(manager->SideScreen, side);
  Frame(1.0f);
  EXPECT_EQ(manager->SideScreen, nullptr);
  EXPECT_FALSE(side->IsOnScreen());

  side = manager->RecreateSideScreen(false, 0.0f);
  CloseSideScreen(manager);
  EXPECT_EQ(manager->SideScreen, nullptr);
  EXPECT_FALSE(side->IsOnScreen());
  // A null manager has to be accepted; the test passes here simply by returning.
  CloseSideScreen(nullptr);
}

// Uses the real loading screen asset, so it also depends on that asset's path and on its bar being
// named Progress. Renaming either one fails an ASSERT here rather than a value check.
TEST_F(ScreenManagerScreensTest, TheShippedLoadingScreenShowsTheLoadingFraction) {
  manager->SideScreenClass = LoadClassByPath(WideText(u"/Data/ui/LoadingScreen.LoadingScreen"), SideScreenWidget::StaticClass());
  ASSERT_NE(manager->SideScreenClass, nullptr);
  GameWidgetBase* side = manager->RecreateSideScreen(false, 0.0f);
  ASSERT_NE(side, nullptr);
  SetFractionClamped(manager, 0.25f);
  Frame();
  auto* bar = CastObject<ProgressBarWidget>(side->FindChildByName(NameValue("Progress")));
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->GetPercent(), 0.25f);
  // Above the range on purpose: 3.0 is limited to 1.0 before the bar shows it, while 0.25 above
  // passes through unchanged.
  SetFractionClamped(manager, 3.0f);
  Frame();
  EXPECT_FLOAT_EQ(bar->GetPercent(), 1.0f);
}

// Two notices are started one second apart to show that each runs on its own time. The first is
// made at 0 s and the second at 1 s; at 2 s the first is gone and the second remains, and at 3 s
// the second is gone too. If a new notice replaced or extended the old one, the checks at 1 s or 2
// s would fail.
TEST_F(ScreenManagerScreensTest, TheShippedSaveNoticeTakesItselfOffTheScreen) {
  manager->ConfiguredScreenClass = LoadClassByPath(WideText(u"/Data/ui/SavedNotice.SavedNotice"), SavedNoticeWidget::StaticClass());
  ASSERT_NE(manager->ConfiguredScreenClass, nullptr);
  auto* first = CastObject<SavedNoticeWidget>(manager->ShowConfiguredScreen());
  ASSERT_NE(first, nullptr);
  Frame(1.0f);
  auto* second = CastObject<SavedNoticeWidget>(manager->ShowConfiguredScreen());
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first->IsOnScreen());
  Frame(1.0f);  // the first one's time is up
  EXPECT_FALSE(first->IsOnScreen());
  EXPECT_TRUE(second->IsOnScreen());
  Frame(1.0f);
  EXPECT_FALSE(second->IsOnScreen()) << "every save's notice goes";
}

TEST_F(ScreenManagerScreensTest, NoticeListAndStatusScreens) {
  RegisterWidgetClass(ScreenManager::NoticeScreenName, u"NoticeDataScreenWidget");
  auto* notice = CastObject<NoticeDataScreenWidget>(manager->ShowNoticeScreen(NameValue("Far")));
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->Data, NameValue("Far"));
  // An open notice is reused: the same widget comes back with its Data overwritten. While it is
  // held, the manager counts as blocked.
  EXPECT_EQ(manager->ShowNoticeScreen(NameValue("Near")), notice);
  EXPECT_EQ(notice->Data, NameValue("Near"));
  EXPECT_FALSE(manager->IsNothingBlocking());
  manager->CloseNoticeScreen();
  EXPECT_EQ(manager->NoticeScreen, nullptr);

  auto* list = CastObject<ListPopupWidget>(manager->MakeWidgetForFirstPlayer(ListPopupWidget::StaticClass()));
  list->AddToScreen(0);
  manager->ListPopup = list;
  // The overlay is shown first so that the later check means something: closing the list popup
  // must also hide the overlay, not merely find it hidden.
  manager->ShowPlayerOverlay();
  manager->CloseListPopup();
  EXPECT_EQ(manager->ListPopup, nullptr);
  EXPECT_FALSE(list->IsOnScreen());
  EXPECT_FALSE(Overlay()->IsShown());

  RegisterWidgetClass(ScreenManager::StatusScreenName, u"AnimatedWidget");
  auto* status = CastObject<AnimatedWidget>(manager->SetStatusScreenVisible(true));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->Control, control);
  // Asking for a visible status screen twice gives the same widget; asking for a hidden one
  // returns null and clears the member, so callers must not expect the old widget back.
  EXPECT_EQ(manager->SetStatusScreenVisible(true), status);
  EXPECT_EQ(manager->SetStatusScreenVisible(false), nullptr);
  EXPECT_EQ(manager->StatusScreen, nullptr);
}

// Counts the mode-changed events in the script log to tell a real change from a repeated call. The
// count goes 1 for the first mode 3, stays 1 for the second, and becomes 2 for the change to 2.
TEST_F(ScreenManagerScreensTest, TheModeNoticeIsMadeOnceAndReportsOnlyAChangedMode) {
  manager->ShowNoticeScreenWithMode(1);
  EXPECT_EQ(manager->NoticeScreen, nullptr) << "no class: nothing";
  RegisterWidgetClass(ScreenManager::ModeNoticeScreenName, u"NoticeScreenWidget");
  manager->ShowNoticeScreenWithMode(3);
  auto* notice = CastObject<NoticeScreenWidget>(manager->NoticeScreen.Get());
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->IsOnScreen());
  EXPECT_EQ(notice->MenuMode, 3);
  const NameValue changed = NoticeScreenWidget::ModeChangedEvent.Name();
  EXPECT_EQ(GetScriptEventLog(hub).Count(changed, notice), 1);
  manager->ShowNoticeScreenWithMode(3);
  EXPECT_EQ(GetScriptEventLog(hub).Count(changed, notice), 1) << "the current mode: not even the event";
  // The mode is kept in eight bits: 256 + 2 = 258 is stored as 2. It differs from the current 3,
  // so it counts as a change, and the existing notice is reused.
  manager->ShowNoticeScreenWithMode(256 + 2);
  EXPECT_EQ(manager->NoticeScreen.Get(), notice);
  EXPECT_EQ(notice->MenuMode, 2);
  EXPECT_EQ(GetScriptEventLog(hub).Count(changed, notice), 2);
  manager->CloseNoticeScreen();
  EXPECT_FALSE(notice->IsOnScreen());
}

// The manager remembers the last text it accepted and ignores a repeat. Each step therefore puts a
// popup in place and sees whether the text closes it. The checks here are EXPECTs, which do not
// return early, so the global switch is always turned back on at the end; an ASSERT added in
// between could leave it off for later tests.
TEST_F(ScreenManagerScreensTest, AListPopupTextIsHeardOnceAndWaitsWhileAPromptComponentIsLinked) {
  SetRuntimeGlobalSwitch(false);  // closing only: the reopen needs the switch
  auto popup = [&] {
    auto* list = CastObject<ListPopupWidget>(manager->MakeWidgetForFirstPlayer(ListPopupWidget::StaticClass()));
    manager->ListPopup = list;
    return list;
  };
  const DisplayText first(WideText(u"List text one"));
  const DisplayText second(WideText(u"List text two"));
  popup();
  manager->OnListPopupText(first);
  EXPECT_EQ(manager->ListPopup.Get(), nullptr) << "a new text closes the popup";
  ListPopupWidget* kept = popup();
  manager->OnListPopupText(first);
  EXPECT_EQ(manager->ListPopup.Get(), kept) << "the same text again changes nothing";

  auto* prompt = CreateObject<ObjectBase>(control);
  // Any live object in this link makes the manager refuse the text. Sending the same text again
  // after the link is cleared shows that the refusal did not store it: had it been stored, the
  // second sending would be ignored as a repeat and the popup would stay.
  control->LinkedComponentB = WeakObjectRef(prompt);
  manager->OnListPopupText(second);
  EXPECT_EQ(manager->ListPopup.Get(), kept) << "refused while the prompt component holds the control";
  control->LinkedComponentB = WeakObjectRef();
  manager->OnListPopupText(second);
  EXPECT_EQ(manager->ListPopup.Get(), nullptr) << "the refused text was not remembered";

  popup();
  manager->OnListPopupText(DisplayText());
  EXPECT_EQ(manager->ListPopup.Get(), nullptr) << "an empty text closes it";
  SetRuntimeGlobalSwitch(true);
}

// The popup class is entered under the same name in both the catalogue, as a lazy reference, and
// the control, as a loaded class. The popup's z-order is then -2 with menus allowed and 6 with the
// control blocking them.
TEST_F(ScreenManagerScreensTest, AListPopupGoesBelowTheMenusUnlessTheControlBlocksThem) {
  auto* catalogue = CastObject<ProgressCatalog>(hub->GetProgressCatalogObject());
  ASSERT_NE(catalogue, nullptr);
  catalogue->WidgetClassMap.Add(NameValue(ScreenManager::ListPopupClassName), LazyClassReference(WideText(u"ListPopupWidget")));
  control->WidgetClassMap.Add(NameValue(ScreenManager::ListPopupClassName), ListPopupWidget::StaticClass());
  for (const auto& [blocked, zOrder] : {std::pair{false, -2}, std::pair{true, 6}}) {
    SCOPED_TRACE(blocked);
    control->MenuBlocked = blocked;
    manager->OpenListPopup(DisplayText(WideText(u"Listed")), 0.0f);
    ASSERT_NE(manager->ListPopup.Get(), nullptr);
    EXPECT_EQ(manager->ListPopup->GetScreenZOrder(), zOrder);
    // Closed in each round so that the next one opens a new popup with its own z-order instead of
    // meeting the old one.
    manager->CloseListPopup();
  }
  control->MenuBlocked = false;
}

// Modes 1, 2, 3 and 6 leave an entry selected, while 0, 4 and 5 clear the selection. In the
// selecting modes an empty selection becomes the first entry, but an existing one is kept, as the
// row for mode 3 shows with the second entry.
TEST_F(ScreenManagerScreensTest, TheNoticesModeKeepsAnEntrySelectedOnlyInTheChoosingModes) {
  auto* notice = CastObject<NoticeScreenWidget>(manager->MakeWidgetInOwnersWorld(NoticeScreenWidget::StaticClass()));
  auto* first = CastObject<OptionRow>(manager->MakeWidgetInOwnersWorld(OptionRow::StaticClass()));
  auto* second = CastObject<OptionRow>(manager->MakeWidgetInOwnersWorld(OptionRow::StaticClass()));
  ASSERT_TRUE(notice && first && second);
  notice->Entries.Add(first);
  notice->Entries.Add(second);
  struct Case {
    uint8_t mode;
    OptionRow* active;  // before
    OptionRow* expected;
  };
  // The order matters: setting the current mode again does nothing, so every row must use a
  // different mode from the row before it. A row added with its neighbour's mode would keep its
  // starting selection and test nothing.
  const Case cases[] = {{2, nullptr, first},  {4, first, nullptr},  {3, second, second}, {5, second, nullptr},
                        {6, nullptr, first},  {0, first, nullptr},  {1, nullptr, first}};
  for (const Case& c : cases) {
    notice->ActiveEntry = c.active;
    notice->SetMenuMode(c.mode);
    EXPECT_EQ(notice->ActiveEntry.Get(), c.expected) << int(c.mode);
  }
  // The table ends in mode 1, so this is a real change to 0. The deselect count is taken after it,
  // which leaves the repeated call below as the only thing that could raise the count.
  notice->SetMenuMode(0);
  const int32_t deselected = GetScriptEventLog(hub).Count(OptionRow::FireEntryDeselectedEvent.Name(), first);
  notice->ActiveEntry = first;
  notice->SetMenuMode(0);
  EXPECT_EQ(notice->ActiveEntry.Get(), first) << "the current mode: nothing";
  EXPECT_EQ(GetScriptEventLog(hub).Count(OptionRow::FireEntryDeselectedEvent.Name(), first), deselected);
}

// The second argument decides only whether the panel goes on the screen; a panel made without it
// still gets its lines filled and is handed back to the caller.
TEST_F(ScreenManagerScreensTest, ALabelPanelIsMadeOnEveryCallWithItsListAndStandsAtZTenWhenAsked) {
  DynamicArray<DisplayText> list;
  list.Add(DisplayText(WideText(u"First")));
  list.Add(DisplayText(WideText(u"Second")));
  EXPECT_EQ(manager->OpenLabelPanel(list, true), nullptr) << "no class";
  RegisterWidgetClass(ScreenManager::LabelPanelName, u"LabelPanelWidget");
  auto* shown = CastObject<LabelPanelWidget>(manager->OpenLabelPanel(list, true));
  auto* kept = CastObject<LabelPanelWidget>(manager->OpenLabelPanel(list, false));
  ASSERT_TRUE(shown && kept);
  EXPECT_NE(shown, kept);
  EXPECT_TRUE(shown->IsOnScreen());
  EXPECT_EQ(shown->GetScreenZOrder(), 10);
  EXPECT_FALSE(kept->IsOnScreen());
  ASSERT_EQ(shown->Lines.Num(), 2);
  EXPECT_EQ(shown->Lines[1].GetText().View(), u"Second");
  EXPECT_EQ(kept->Lines.Num(), 2);
}

TEST_F(ScreenManagerScreensTest, TwoPromptsStayOnScreenAndHidingRemovesTheSecond) {
  RegisterWidgetClass(ScreenManager::PromptScreenName, u"PromptScreenWidget");
  manager->SetPromptScreenVisible(true, DisplayText(WideText(u"One")), 1);
  // Kept in a local because the manager has a single prompt member, which the next call overwrites
  // with the second widget. After that, the manager's own hide call reaches just the second one,
  // and the game resumes although the first prompt is still on the screen.
  GameWidgetBase* first = manager->PromptScreen.Get();
  manager->SetPromptScreenVisible(true, DisplayText(WideText(u"Two")), 2);
  GameWidgetBase* second = manager->PromptScreen.Get();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->GetScreenZOrder(), 0);
  EXPECT_EQ(second->GetScreenZOrder(), 0);
  EXPECT_TRUE(IsGamePaused(hub));
  EXPECT_EQ(CastObject<PromptScreenWidget>(second)->Text.GetText().View(), u"Two");
  manager->SetPromptScreenVisible(false, DisplayText(), 0);
  EXPECT_FALSE(second->IsOnScreen());
  EXPECT_TRUE(first->IsOnScreen());
  EXPECT_FALSE(IsGamePaused(hub));
  EXPECT_EQ(manager->PromptScreen, nullptr);
}

// The two widgets behave differently when shown again: a live timed overlay is kept and takes the
// new progress, while each RecreateBackdrop(true) makes a new widget and takes the previous one
// off the screen. RecreateBackdrop(false) leaves the manager with none.
TEST_F(ScreenManagerScreensTest, TimedOverlayAndBackdropAreRemadeOnEveryShow) {
  manager->TimedOverlayClass = TimedOverlayWidget::StaticClass();
  manager->ShowTimedOverlay(3.0f);
  auto* overlay = CastObject<TimedOverlayWidget>(manager->TimedOverlay.Get());
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->Progress, 3.0f);
  EXPECT_EQ(overlay->GetScreenZOrder(), 5);
  manager->ShowTimedOverlay(1.0f);
  EXPECT_EQ(manager->TimedOverlay, overlay) << "an existing overlay only takes the progress";
  EXPECT_EQ(overlay->Progress, 1.0f);
  manager->SetTimedOverlayVisible(false, 0.0f);
  EXPECT_FALSE(overlay->IsOnScreen());

  manager->BackdropClass = GameWidgetBase::StaticClass();
  manager->RecreateBackdrop(true);
  Widget* backdrop = manager->Backdrop.Get();
  ASSERT_NE(backdrop, nullptr);
  manager->RecreateBackdrop(true);
  EXPECT_NE(manager->Backdrop, backdrop);
  EXPECT_FALSE(backdrop->IsOnScreen());
  manager->RecreateBackdrop(false);
  EXPECT_EQ(manager->Backdrop, nullptr);
}

// One widget is put in three members and a popup record at once, so a single call must clear them
// all. The record itself stays in the queue with a null widget, so code walking the queue has to
// allow for that.
TEST_F(ScreenManagerScreensTest, ClearReferencesToForgetsTheObjectEverywhere) {
  auto* widget = CastObject<GameWidgetBase>(manager->MakeWidgetForFirstPlayer(GameWidgetBase::StaticClass()));
  manager->SideScreen = widget;
  manager->ListPopup = widget;
  manager->CurrentWidget = widget;
  ScreenManagerPopupRecord record;
  record.Widget = widget;
  manager->PopupQueue.Add(record);
  manager->ClearReferencesTo(widget);
  EXPECT_EQ(manager->SideScreen, nullptr);
  EXPECT_EQ(manager->ListPopup, nullptr);
  EXPECT_EQ(manager->CurrentWidget, nullptr);
  EXPECT_EQ(manager->PopupQueue[0].Widget, nullptr);
}

// Every kind of holder the manager keeps a widget in (a member, the history, a popup record, a
// screen's menu list): once the widget is freed and a new one takes its table slot, no holder
// reads the newcomer as the widget it held.
TEST_F(ScreenManagerScreensTest, ANewWidgetInTheSlotOfAFreedOneIsNeverTakenForTheOneHeld) {
  // Made once, before the loop, and kept alive through it: its Menus list is the holder in the
  // last case, and it must not occupy a slot that a case is about to free.
  auto* holder = CastObject<ScreenBase>(manager->MakeWidgetForFirstPlayer(ScreenBase::StaticClass()));
  ASSERT_NE(holder, nullptr);
  auto make = [&] { return CastObject<ScreenBase>(manager->MakeWidgetForFirstPlayer(ScreenBase::StaticClass())); };
  // Asks each entry both ways, so that a reference which hides an object being destroyed from Get
  // still counts as a match.
  auto listed = [](const auto& list, const ObjectBase* widget) {
    for (const auto& entry : list)
      if (entry.Get() == widget || entry.GetEvenIfDestroying() == widget) return true;
    return false;
  };
  struct HolderCase {
    const char* name;
    std::function<void(ScreenBase*)> hold;
    // Has to answer true for the widget just held and false for its successor. Some cases also ask
    // a question the manager derives from the member, such as IsMenuOpen, so a stale reference is
    // caught through its effects as well as by comparison.
    std::function<bool(ScreenBase*)> takes;
  };
  const HolderCase cases[] = {
      {"side screen", [&](ScreenBase* w) { manager->SideScreen = w; },
       [&](ScreenBase* w) { return manager->SideScreen == w || !manager->IsNothingBlocking(); }},
      {"pause menu", [&](ScreenBase* w) { manager->PauseMenu = w; }, [&](ScreenBase* w) { return manager->PauseMenu == w; }},
      {"open and root menu",
       [&](ScreenBase* w) {
         manager->OpenMenu = w;
         manager->RootMenu = w;
       },
       [&](ScreenBase* w) { return manager->RootMenu == w || manager->OpenMenu == w || manager->IsMenuOpen(); }},
      {"history", [&](ScreenBase* w) { manager->History.Add(w); }, [&](ScreenBase* w) { return listed(manager->History, w); }},
      {"popup record",
       [&](ScreenBase* w) {
         ScreenManagerPopupRecord record;
         record.Widget = w;
         manager->PopupQueue.Add(record);
       },
       [&](ScreenBase* w) { return manager->PopupQueue.Last().Widget.GetEvenIfDestroying() == w; }},
      {"screen menu list", [&](ScreenBase* w) { holder->Menus.Add(w); }, [&](ScreenBase* w) { return listed(holder->Menus, w); }},
  };
  for (const HolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenBase* target = make();
    ASSERT_NE(target, nullptr);
    c.hold(target);
    // Proves that the check can see a held widget at all; without it, a check that always said no
    // would pass the rest of the case.
    ASSERT_TRUE(c.takes(target));
    // Read while the target is still alive, since the pointer must not be used after the
    // collection below.
    const int32_t slot = target->GetObjectTableIndex();
    Destroy(target);
    EXPECT_GT(CollectDestroyedObjects(), 0);
    // Made straight after the collection, before any other object can claim the freed slot. A
    // holder that recognised its widget by table index alone would now find the successor there
    // and take it for its own.
    ScreenBase* successor = make();
    // The case is only a case when the successor really took the freed slot.
    ASSERT_EQ(successor->GetObjectTableIndex(), slot);
    EXPECT_FALSE(c.takes(successor));
    // The successor is freed as well, so each case starts without the widgets of the one before.
    Destroy(successor);
    CollectDestroyedObjects();
  }
}

}  // namespace
