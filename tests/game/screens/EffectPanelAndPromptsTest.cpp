// The run's effect panel driven by the timed effect list, the prompt and unlock widgets that act
// when a show completes, and the layout widgets with the key prompt's record lists.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/central/BindingPresets.h"
#include "game/central/CentralAccess.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/WorldHub.h"
#include "game/framework/CodedImageWidget.h"
#include "game/framework/KeyPromptWidget.h"
#include "game/framework/LayoutWidgets.h"
#include "game/framework/OptionRow.h"
#include "game/framework/ShownWidgetKinds.h"
#include "game/library/RecordBook.h"
#include "game/screens/ChoiceMenus.h"
#include "game/screens/SettingsModelScreen.h"
#include "game/screens/WidgetVariantI.h"
#include "game/state/TimedEffectGoals.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/assets/DataClassLoader.h"
#include "runtime/input/InputMappingStore.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/ProgressBarWidget.h"
#include "runtime/ui/StackPanel.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/world/InputComponent.h"
#include "tests/game/screens/EffectRulesFixture.h"
#include "tests/game/screens/ScreenManagerFixture.h"
#include "tests/support/ScopedInputMappings.h"

namespace {

// A widget of the class with the name, in the owner's world.
Widget* Named(ClassRecord* cls, Widget* owner, const char* name) {
  return CreateWidgetUnder(cls, owner, NameValue(name), owner->GetWorld(), nullptr);
}

// --- The effect panel -----------------------------------------------------------------------

// The rules with the native panel class, whose tree is only its rows' panel.
struct PanelFixture : EffectRulesFixture {
  // Stays null when the rules refuse to make the panel, so each test asserts on it before use.
  WidgetVariantI* panel = nullptr;
  PanelFixture() {
    rules->LevelEventCountB = 50;  // RangeEffectB goals are offered
    row->KeywordEventCount = 50;
    // The class has to be in place before GetRowAsset is called, because that call makes the panel
    // from it.
    rules->RunStatusWidgetClass = WidgetVariantI::StaticClass();
    panel = rules->GetRowAsset();
    if (!panel) return;
    // The rows go into a child found by this name; the native class brings no tree of its own, so
    // a bare stack panel under that name serves as the whole tree.
    panel->SetRootWidget(Named(StackPanel::StaticClass(), panel, WidgetVariantI::kRowsPanelName));
  }
  // A derived destructor runs before its base's, so the UI application is shut down while the
  // fixture's world still exists.
  ~PanelFixture() { UiApplication::Shutdown(); }
  // Matches by the effect's name, which each row carries. The result points into the panel's own
  // row list, so fetch it again after a call that may add or remove rows.
  const WidgetVariantI::Row* RowOf(const TimedEffect* effect) const {
    for (const WidgetVariantI::Row& r : panel->GetRows())
      if (r.Name == effect->GetName()) return &r;
    return nullptr;
  }
  // Gives -1 when there is no rows panel, so that a missing panel can't pass for an empty one,
  // which gives 0.
  int32_t PanelChildren() const { return panel->GetRowsPanel() ? panel->GetRowsPanel()->GetChildCount() : -1; }
};

TEST(EffectPanelTest, TheRulesMakeThePanelOnceAndOnlyOfAPanelClass) {
  // The refused cases are no class, a widget class that isn't a panel, and a class that isn't a
  // widget at all.
  struct Case {
    ClassRecord* cls;
    bool made;
  } cases[] = {{nullptr, false}, {GameWidgetBase::StaticClass(), false}, {TestHeldItem::StaticClass(), false},
               {WidgetVariantI::StaticClass(), true}};
  for (const Case& c : cases) {
    EffectRulesFixture f;
    f.rules->RunStatusWidgetClass = c.cls;
    WidgetVariantI* panel = f.rules->GetRowAsset();
    EXPECT_EQ(panel != nullptr, c.made) << (c.cls ? c.cls->name.ToNarrowString() : "no class");
    // A second call must give the same pointer; for the refused classes that means null again.
    EXPECT_EQ(f.rules->GetRowAsset(), panel) << "kept";
    if (panel) {
      EXPECT_EQ(panel->GetWorld(), f.rules->GetWorld());
    }
    // EffectRulesFixture doesn't shut the UI application down, so each round does it here, before
    // its world is destroyed at the end of the loop body.
    UiApplication::Shutdown();
  }
}

TEST(EffectPanelTest, ARestartShowsOneRowPerActiveEffectAndPutsThePanelOnScreen) {
  PanelFixture f;
  ASSERT_NE(f.panel, nullptr);
  // Two of the three templates share a class, so a panel that kept one row per class would show
  // two rows where three are expected.
  f.SetTemplates({TripleTargetEffect::StaticClass(), RangeEffectB::StaticClass(), RangeEffectB::StaticClass()});
  f.list->Restart();
  ASSERT_EQ(f.list->Active.Num(), 3);
  EXPECT_TRUE(f.panel->TestStateB());
  EXPECT_EQ(f.panel->Visibility, 4);
  ASSERT_EQ(f.panel->GetRows().Num(), 3);
  EXPECT_EQ(f.PanelChildren(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    const TimedEffect* effect = f.list->Active[i].Get();
    const WidgetVariantI::Row* row = f.RowOf(effect);
    ASSERT_NE(row, nullptr) << i;
    EXPECT_EQ(row->Label->GetText().GetText().View(), effect->Label.View());
    // Compares two truths, so it checks both directions: an untimed effect has the untimed colour
    // and a timed one must not have it.
    EXPECT_EQ(row->Label->TextColour == WidgetVariantI::kUntimedColour, effect->Untimed != 0);
    EXPECT_EQ(row->Elapsed->IsVisible(), effect->Untimed == 0) << "an untimed goal has no time bar";
  }
  // A second restart replaces the rows: the old effects expired silently.
  f.list->Restart();
  // Equal counts show that no row of the first round is left over, and the loop below shows that
  // each new effect has its own row.
  EXPECT_EQ(f.panel->GetRows().Num(), f.list->Active.Num());
  EXPECT_EQ(f.PanelChildren(), f.list->Active.Num());
  for (const WeakObjectPtr<TimedEffect>& effect : f.list->Active) EXPECT_NE(f.RowOf(effect.Get()), nullptr);
}

TEST(EffectPanelTest, ProgressFillsTheBarsAndEndedEffectsLeaveOrStayTinted) {
  // The same run is played twice: once with ended rows taken out of the panel, once with them kept
  // and recoloured.
  for (bool removes : {true, false}) {
    PanelFixture f;
    ASSERT_NE(f.panel, nullptr);
    f.panel->RemovesEndedRows = removes;
    f.SetTemplates({RangeEffectB::StaticClass(), RangeEffectB::StaticClass()});
    f.list->Restart();
    ASSERT_EQ(f.list->Active.Num(), 2);
    TimedEffect* finishing = f.list->Active[0].Get();
    TimedEffect* expiring = f.list->Active[1].Get();
    for (TimedEffect* effect : {finishing, expiring}) {
      // Both effects get the same known clock, so the bar can be worked out: OnTimer takes one
      // second of the four, three are left, and the elapsed share is 1 / 4 = 0.25.
      effect->WaitsForKey = 0;
      effect->TotalSeconds = 4;
      effect->SecondsLeft = 4;
    }
    f.list->OnTimer();
    const WidgetVariantI::Row* row = f.RowOf(expiring);
    ASSERT_NE(row, nullptr);
    EXPECT_FLOAT_EQ(row->Elapsed->GetPercent(), 0.25f) << "one second of four used";
    EXPECT_FLOAT_EQ(row->Progress->GetPercent(), expiring->GetProgress());

    // Prepares the two ways an effect can end. The first has reached its target, and the second
    // has a single second left for OnTimer to use up, so afterwards one effect is in Finished and
    // one in Pooled.
    finishing->Count = finishing->Target;
    expiring->SecondsLeft = 1;
    f.list->Tick();
    f.list->OnTimer();
    ASSERT_EQ(f.list->Finished.Num(), 1);
    ASSERT_EQ(f.list->Pooled.Num(), 1);
    if (removes) {
      EXPECT_TRUE(f.panel->GetRows().IsEmpty());
      EXPECT_EQ(f.PanelChildren(), 0);
    } else {
      // Ended effects keep their rows here, still found by name, and only the label's colour tells
      // a finished goal from an expired one.
      ASSERT_EQ(f.panel->GetRows().Num(), 2);
      EXPECT_EQ(f.RowOf(finishing)->Label->TextColour, WidgetVariantI::kFinishedColour);
      EXPECT_FLOAT_EQ(f.RowOf(finishing)->Progress->GetPercent(), 1.0f);
      EXPECT_EQ(f.RowOf(expiring)->Label->TextColour, WidgetVariantI::kExpiredColour);
    }
  }
}

TEST(EffectPanelTest, WithoutAPanelTheListStillRuns) {
  EffectRulesFixture f;
  // The same two counts as in PanelFixture, needed for RangeEffectB goals to be offered; the panel
  // class is left unset, so the restart and the tick below run with no panel to tell.
  f.rules->LevelEventCountB = 50;
  f.row->KeywordEventCount = 50;
  f.SetTemplates({RangeEffectB::StaticClass()});
  f.list->Restart();
  ASSERT_EQ(f.list->Active.Num(), 1);
  f.list->Active[0]->Count = f.list->Active[0]->Target;
  f.list->Tick();
  EXPECT_EQ(f.list->Finished.Num(), 1);
  EXPECT_EQ(f.rules->GetRowAsset(), nullptr);
}

TEST(EffectPanelTest, ThePlayRulesMakeTheShippedPanelWithItsRowsPanel) {
  TestWorld world;
  std::vector<std::string> problems;
  ClassRecord* rulesClass = LoadDataClass(u"/Data/rules/PlayRules.PlayRules", &problems);
  // ADD_FAILURE records a problem and carries on, so all load problems are reported before the
  // null check can end the test.
  for (const std::string& p : problems) ADD_FAILURE() << p;
  ASSERT_NE(rulesClass, nullptr);
  auto* rules = CastObject<RunRules>(world.world().CreateActorAt(rulesClass, Vector3{}, Rotation{}));
  ASSERT_NE(rules, nullptr);
  WidgetVariantI* panel = rules->GetRowAsset();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetClass()->name, NameValue("EffectPanel"));
  EXPECT_NE(panel->GetRowsPanel(), nullptr);
  UiApplication::Shutdown();
}

// --- Shown widgets, layout widgets and key prompts --------------------------------------------

class PromptWidgetsTest : public ScreenManagerFixture {
 protected:
  const ScopedInputMappings mappings_;
  template <class T>
  T* MakeShown() {
    // The widget is used straight after the cast, so T must be a class that the manager can make.
    auto* widget = CastObject<T>(manager->MakeWidgetForFirstPlayer(T::StaticClass()));
    widget->AddToScreen(0);
    return widget;
  }
  // Show only begins the show, and these widgets act when it completes, so three frames are run
  // before a test looks at the result.
  void ShowAndSettle(GameWidgetBase* widget) {
    widget->Show();
    for (int i = 0; i < 3; ++i) Frame();
  }
  // The log is read but not cleared, so this is a running total since the object's log began. A
  // test that repeats an action compares against the total, not against the last step.
  int32_t Count(const NameValue& event, const ObjectBase* object) const {
    int32_t n = 0;
    for (const ScriptEventRecord& e : GetScriptEventLog(object).Entries())
      if (e.eventName == event && e.object.Get() == object) ++n;
    return n;
  }
  // The record book with three lists for the Jump action (id 23): J, K and the current list
  // (a copy of the first).
  RecordBook* BookWithJumpLists() {
    RecordBook* book = hub->GetRecordBook();
    // The hub's own lists are dropped first, so that indexes 0, 1 and 2 are exactly the three
    // added here.
    book->Lists.Empty();
    for (const char* key : {"J", "K", "J"}) {
      RecordBookItem item;
      // An item stores its key as a number, not as a name; JumpKey turns the number back into a
      // key for the comparisons.
      item.Word1 = BindingPresets::KeyEnumValue(BindingKey{NameValue(key)});
      RecordBookSubEntry entry;
      entry.Items.Add(item);
      RecordBookRecord record;
      record.Id = 23;
      record.SecondList.Add(entry);
      RecordBookList list;
      list.Records.Add(record);
      book->Lists.Add(list);
    }
    return book;
  }
  // Reads the first element at each level, so the list must hold at least one record, entry and
  // item, as those of BookWithJumpLists do.
  static NameValue JumpKey(const RecordBook& book, int32_t list) {
    return BindingPresets::KeyOfWord(book.Lists[list].Records[0].SecondList[0].Items[0].Word1).Name;
  }
};

TEST_F(PromptWidgetsTest, TheInputPromptBindsItsThreeHandlersOnceAndAnswersOnlyWhileVisible) {
  InputComponent* input = GetScreenOverlayInputOf(control);
  ASSERT_NE(input, nullptr) << "the overlay is shown at the start of play";
  // Taken before the prompt is made, so bindings the overlay already has don't disturb the count.
  const size_t before = input->ActionBindings().size();
  auto* prompt = MakeShown<InputPromptWidget>();
  ShowAndSettle(prompt);
  EXPECT_EQ(prompt->HandlersBound, 1);
  ASSERT_EQ(input->ActionBindings().size(), before + 3);
  // HandlersBound is already 1 from the first show; binding again would bring the list to before +
  // 6.
  ShowAndSettle(prompt);
  EXPECT_EQ(input->ActionBindings().size(), before + 3) << "bound once";

  struct Case {
    const char* action;
    NameValue event;
  } cases[] = {{InputPromptWidget::kAcceptAction, InputPromptWidget::PromptAcceptedEvent.Name()},
               {InputPromptWidget::kDeclineAction, InputPromptWidget::PromptDeclinedEvent.Name()},
               {InputPromptWidget::kDismissAction, InputPromptWidget::PromptDismissedEvent.Name()}};
  // Calls the handlers directly instead of sending keys. The object check keeps to this prompt's
  // bindings, since another object may have bound the same action.
  auto run = [&](const char* action) {
    for (InputActionBinding& binding : input->ActionBindings())
      if (binding.action == NameValue(action) && binding.object.Get() == prompt) binding.callable();
  };
  for (const Case& c : cases) {
    run(c.action);
    EXPECT_EQ(Count(c.event, prompt), 1) << c.action;
  }
  // The totals from the visible round stay in the log, so a handler that still answered while
  // hidden would bring its count to 2.
  prompt->HideAndPrompt();
  for (const Case& c : cases) {
    run(c.action);
    EXPECT_EQ(Count(c.event, prompt), 1) << c.action << " heard while hidden";
  }
}

TEST_F(PromptWidgetsTest, TheUnlockSummaryShowsTheLatestUnlockOnItsImageOrCollapsesIt) {
  auto* widget = MakeShown<UnlockSummaryWidget>();
  auto* image = CastObject<ImageWidget>(Named(ImageWidget::StaticClass(), widget, UnlockSummaryWidget::kImageChildName));
  widget->SetRootWidget(image);
  // The widget shows its texture and count as parameters of the image's material, so the image
  // needs one before the show.
  image->SetMaterial(CreateObject<MaterialVariant>(image));
  ProgressCatalog* catalogue = GetProgressCatalog();
  ASSERT_NE(catalogue, nullptr);

  catalogue->UnlockAll = false;
  // The catalogue may have something unlocked even with UnlockAll off, so the collapsed case is
  // tried only when there is no summary.
  if (!catalogue->BuildUnlockSummary().has_value()) {
    ShowAndSettle(widget);
    EXPECT_EQ(image->Visibility, 1) << "nothing unlocked";
  }
  catalogue->UnlockAll = true;
  const std::optional<CatalogUnlockSummary> summary = catalogue->BuildUnlockSummary();
  ASSERT_TRUE(summary.has_value());
  // Set to 1 by hand because the branch above may have been skipped; the 3 expected below can then
  // come only from the show.
  image->SetVisibility(1);
  ShowAndSettle(widget);
  EXPECT_EQ(image->Visibility, 3);
  MutableMaterial* material = image->GetMutableMaterial();
  EXPECT_EQ(material->GetNamedTexture(NameValue(UnlockSummaryWidget::kTextureParameter)), summary->Texture.Get());
  EXPECT_FLOAT_EQ(material->GetNamedScalar(NameValue(UnlockSummaryWidget::kCountParameter)), summary->Count);
  catalogue->UnlockAll = false;
}

TEST_F(PromptWidgetsTest, AKeyPromptTakesTheKeyOfAnotherListIntoTheLayoutInUseAndStoresIt) {
  RecordBook* book = BookWithJumpLists();
  // Makes list 2 the layout in use, so the key picked from list 1 has to land there.
  world.session->SetOption3(2);
  auto* prompt = MakeShown<KeyPromptWidget>();
  prompt->KeyCode = 23;
  prompt->SelectRecordList(1);
  EXPECT_EQ(JumpKey(*book, 2), NameValue("K"));
  EXPECT_EQ(JumpKey(*book, 0), NameValue("J")) << "only the layout in use changes";
  WideText stored, expected;
  ASSERT_TRUE(GetStoredRecordBookText(stored));
  // The stored text must be that of list 2, read after the change, so storing the old key or
  // another list would fail.
  EXPECT_EQ(stored.View(), book->ListToText(expected, 2).View());

  // An index beyond the lists is clamped to the last; a key the list lacks changes nothing.
  prompt->KeyCode = 19;
  prompt->SelectRecordList(7);
  EXPECT_EQ(JumpKey(*book, 2), NameValue("K"));
  RecordBookItem item;
  item.Word1 = BindingPresets::KeyEnumValue(BindingKey{NameValue("J")});
  // Three lists make 0 to 2 the valid layouts; -1 and 3 are the nearest values outside and both
  // are refused.
  for (int32_t layout : {-1, 3}) EXPECT_FALSE(hub->EvaluateRecordBookGroup(layout, 23, item)) << layout;
}

TEST_F(PromptWidgetsTest, LayoutIconsFollowTheLayoutAndTheLayoutOptionCommitsTheLastList) {
  RecordBook* book = BookWithJumpLists();
  book->Lists[1].Records[0].Bytes[2] = 0x21;  // layout 1 draws Jump with image code 0x21
  book->Lists[0].Records[0].Bytes[2] = 0x11;
  auto* model = MakeShown<SettingsModelScreen>();
  // The icons carry the model's detail child name, through which the menu's choice reaches them
  // further down.
  auto* icons = CastObject<LayoutIconsWidget>(
      Named(LayoutIconsWidget::StaticClass(), model, SettingsModelScreen::kDetailChildName));
  auto* row = CastObject<StackPanel>(CreateWidgetInOwnersWorld(StackPanel::StaticClass(), icons));
  auto* jump = CastObject<CodedImageWidget>(CreateWidgetInOwnersWorld(CodedImageWidget::StaticClass(), icons));
  auto* fixed = CastObject<CodedImageWidget>(CreateWidgetInOwnersWorld(CodedImageWidget::StaticClass(), icons));
  jump->ActionCode = 23;
  // The book holds a record for 23 only, so this action's image doesn't depend on the layout.
  fixed->ActionCode = 0x2a;
  row->AddChild(jump);
  row->AddChild(fixed);
  icons->SetRootWidget(row);
  // Called by hand once the row and both images are in the tree, because this step collects the
  // images into Icons.
  icons->OnTreeInitialized();
  ASSERT_EQ(icons->Icons.Num(), 2);
  struct Case {
    int32_t layout;
    uint8_t jumpCode;
  } cases[] = {{1, 0x21}, {0, 0x11}, {5, 0x11}, {-1, 0x11}};
  // The order of the cases matters. Layouts 5 and -1 have no list, so LayoutIndex takes the number
  // but the jump image keeps the 0x11 that layout 0 drew just before.
  for (const Case& c : cases) {
    icons->SetLayout(c.layout);
    EXPECT_EQ(icons->LayoutIndex, c.layout);
    EXPECT_EQ(jump->ImageCode, c.jumpCode) << c.layout << (c.layout > 2 || c.layout < 0 ? " left as it was" : "");
    EXPECT_EQ(fixed->ImageCode, 0x58) << "a fixed record";
  }

  // The layout choice menu hands its row's layout to the settings model's icons.
  model->SetRootWidget(icons);
  manager->RootMenu = model;
  auto* menu = MakeShown<LayoutChoiceMenu>();
  auto* first = CastObject<OptionRow>(CreateWidgetInOwnersWorld(OptionRow::StaticClass(), menu));
  auto* second = CastObject<OptionRow>(CreateWidgetInOwnersWorld(OptionRow::StaticClass(), menu));
  menu->FirstRow = first;
  menu->SecondRow = second;
  // The second row stands for layout 1 and the first for layout 0, hence image code 0x21 here.
  menu->SetActiveEntry(second);
  EXPECT_EQ(icons->LayoutIndex, 1);
  EXPECT_EQ(jump->ImageCode, 0x21);
  menu->SetActiveEntry(first);
  EXPECT_EQ(icons->LayoutIndex, 0);
  // The total covers the whole test: one event for each SetActiveEntry. Had the four direct
  // SetLayout calls raised it too, it would be 6.
  EXPECT_EQ(Count(GameWidgetBase::ActiveScreenChangedEvent.Name(), icons), 2);

  // Without the key options screen the commit goes straight into option 3.
  world.session->SetOption3(0);
  auto* option = MakeShown<LayoutOptionWidget>();
  option->CommitLayout();
  EXPECT_EQ(world.session->GetOption3(), 2);
  // Put back to 0 so that the 2 below must come from this second commit; 2 is the index of the
  // last of the three lists.
  world.session->SetOption3(0);
  option->CommitAndNotify();
  EXPECT_EQ(world.session->GetOption3(), 2);
  EXPECT_EQ(Count(LayoutOptionWidget::LayoutCommittedEvent.Name(), option), 1);
  manager->RootMenu = nullptr;
}

// The test before gives the icons their name itself. This one loads the data class and so proves
// that its tree has a child the model finds as its detail, with four images collected.
TEST_F(PromptWidgetsTest, TheSettingsAreaHoldsTheLayoutIconsAsItsDetail) {
  ClassRecord* cls = LoadClassByPath(WideText(u"/Data/ui/SettingsArea.SettingsArea"), Widget::StaticClass());
  ASSERT_NE(cls, nullptr);
  auto* model = CastObject<SettingsModelScreen>(manager->MakeWidgetForFirstPlayer(cls));
  ASSERT_NE(model, nullptr);
  auto* icons = CastObject<LayoutIconsWidget>(model->GetCachedDetailChild());
  ASSERT_NE(icons, nullptr);
  EXPECT_EQ(icons->Icons.Num(), 4);
  EXPECT_FALSE(icons->IsVisible()) << "shown only by the layout choice";
}

TEST_F(PromptWidgetsTest, AnOptionRowShowsItsPressedAndFocusedLooks) {
  auto* row = MakeShown<OptionRow>();
  struct Case {
    void (OptionRow::*show)();
    int32_t state;
  } cases[] = {{&OptionRow::ShowPressedState, 3}, {&OptionRow::ShowFocusedState, 1}};
  for (const Case& c : cases) {
    // Cleared for each look, so the events read below come from this one call.
    GetScriptEventLog(row).Clear();
    (row->*c.show)();
    std::vector<int32_t> shown;
    for (const ScriptEventRecord& e : GetScriptEventLog(row).Entries()) {
      if (e.object.Get() != row || e.eventName != OptionRow::FireEntryStateEvent.Name()) continue;
      int32_t state = -1;
      // The event's parameters are kept as raw bytes. The size is checked first so that the copy
      // below reads exactly one int32_t.
      ASSERT_EQ(e.parameters.size(), sizeof(state));
      std::memcpy(&state, e.parameters.data(), sizeof(state));
      shown.push_back(state);
    }
    // Comparing the whole list requires exactly one state event, not merely one with the right
    // value.
    EXPECT_EQ(shown, std::vector<int32_t>{c.state});
  }
  EXPECT_EQ(row->State, 1) << "the focused look is the row's state";
}

}  // namespace
