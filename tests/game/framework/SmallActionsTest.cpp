// The framework's small setters and actions: texts into named children, the text tint and style
// of a value display, arrays and records handed to the script side, the stored index, members,
// fades, names, entry flags, the value owner's recommit and the points row's cue; then those
// that need a world: meter points, the travel and leave buttons, the category browser and the
// projected point.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/central/WorldHub.h"
#include "game/framework/GameWidgetBaseTwo.h"
#include "game/framework/IndexedWidget.h"
#include "game/framework/OptionSelector.h"
#include "game/framework/SmallActions.h"
#include "game/framework/StagedWidget.h"
#include "game/framework/SummaryPanelWidget.h"
#include "game/framework/ValueDisplayWidget.h"
#include "game/library/CompletionEntry.h"
#include "game/library/CompletionStats.h"
#include "game/screens/CompletionEntryViewer.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/screens/LevelSliders.h"
#include "game/screens/StandingsMenu.h"
#include "game/screens/TrackMenus.h"
#include "runtime/reflect/FunctionDescriptor.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/world/PlayerControl.h"
#include "tests/game/framework/OptionWidgetsFixture.h"
#include "tests/game/screens/ScreenManagerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

// Runs on the temporary data folder and the listener, without a world or screen manager.
class SmallActionsTest : public OptionWidgetsTest {
 protected:
  template <class T>
  T* Child(const char* name, Widget* widget) {
    return CastObject<T>(widget->FindChildByName(NameValue(name)));
  }
};

TEST_F(SmallActionsTest, TextSettersFillTheirNamedChildrenAndSkipMissingOnes) {
  // The setters find their children by name, so FirstText and SecondText here have to match the
  // names the widget looks for. The second class has no tree, which makes both lookups come back
  // empty.
  ClassRecord* withChildren = Load("TextsFull", R"({"parent": "PairTextWidget", "children": {
      "name": "Box", "class": "CanvasPanel", "children": [
        {"name": "FirstText", "class": "TextWidget"}, {"name": "SecondText", "class": "TextWidget"}]}})");
  ClassRecord* withoutChildren = Load("TextsBare", R"({"parent": "PairTextWidget"})");
  auto* pair = MakeOf<PairTextWidget>(withChildren);
  auto* bare = MakeOf<PairTextWidget>(withoutChildren);
  ASSERT_TRUE(pair && bare);
  pair->SetFirstChildText(WideText(u"One"));
  pair->SetSecondChildText(WideText(u"Two"));
  bare->SetFirstChildText(WideText(u"Lost"));  // no child: nothing happens
  bare->SetSecondChildText(WideText(u"Lost"));
  EXPECT_EQ(Child<TextWidget>("FirstText", pair)->GetText().GetText().View(), u"One");
  EXPECT_EQ(Child<TextWidget>("SecondText", pair)->GetText().GetText().View(), u"Two");

  ClassRecord* noteClass = Load("Note", R"({"parent": "NoteTextWidget", "children": {
      "name": "Box", "class": "CanvasPanel", "children": [{"name": "InnerText", "class": "TextWidget"}]}})");
  auto* note = MakeOf<NoteTextWidget>(noteClass);
  ASSERT_NE(note, nullptr);
  note->SetNoteText(WideText(u"Kept"));
  // Set after the note, so the checks show that filling the child leaves the widget's own stored
  // note alone.
  note->SetInnerText(DisplayText(WideText(u"Inner")));
  EXPECT_EQ(note->NoteText.View(), u"Kept");
  EXPECT_EQ(Child<TextWidget>("InnerText", note)->GetText().GetText().View(), u"Inner");

  ClassRecord* imageClass = Load("Scalar", R"({"parent": "ScalarImageWidget", "children": {
      "name": "ScalarImage", "class": "ImageWidget"}})");
  auto* scalar = MakeOf<ScalarImageWidget>(imageClass);
  ASSERT_NE(scalar, nullptr);
  scalar->SetImageScalar(1);  // no material yet: nothing to set
  made_.push_back(CreateObject<MaterialVariant>(nullptr, NameValue("ScalarMaterial")));
  Child<ImageWidget>("ScalarImage", scalar)->SetMaterial(static_cast<MaterialVariant*>(made_.back()));
  // A negative whole number shows that the value reaches the material as a float without being
  // clamped to a range.
  scalar->SetImageScalar(-7);
  // Fetched from the image again, so that the check reads the material the image really uses.
  MaterialVariant* material = Child<ImageWidget>("ScalarImage", scalar)->GetMutableMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->GetNamedScalar(NameValue(ScalarImageWidget::kParameterName)), -7.0f);
}

// A new tint is stored only when it differs: any colour float or the kind, and the extra value
// only for kind 1. Whatever is stored then reaches the text child.
TEST_F(SmallActionsTest, TheChildTintIsStoredOnlyWhenItDiffersAndAlwaysReachesTheText) {
  ClassRecord* cls = Load("TintDisplay", R"({"parent": "ValueDisplayWidget", "children": {
      "name": "ValueBox", "class": "SizeBox", "children": [{"name": "ValueLabel", "class": "TextWidget"}]}})");
  struct Case {
    TintRecord stored;
    TintRecord given;
    bool replaces;
  };
  const LinearColour red{1, 0, 0, 1};
  const LinearColour green{0, 1, 0, 1};
  const Case cases[] = {
      {{red, 0, 1.0f}, {green, 0, 1.0f}, true},   // a colour differs
      {{red, 0, 1.0f}, {red, 1, 1.0f}, true},     // the kind differs
      {{red, 1, 1.0f}, {red, 1, 0.5f}, true},     // kind 1: its extra value counts
      {{red, 0, 1.0f}, {red, 0, 0.5f}, false},    // kind 0: the extra value does not
      {{red, 0, 1.0f}, {red, 0, 1.0f}, false},
  };
  for (const Case& c : cases) {
    auto* display = MakeOf<ValueDisplayWidget>(cls);
    ASSERT_NE(display, nullptr);
    // Written straight to the field, past the setter, so the text has not been given this colour
    // yet. The colour check below then proves that the setter passes the stored tint on even when
    // it stores nothing new.
    display->Tint = c.stored;
    display->SetChildTint(c.given);
    // In the kind 0 case with an extra value of 0.5, the display has to keep its 1.0, which is how
    // a skipped store shows.
    const TintRecord& expected = c.replaces ? c.given : c.stored;
    EXPECT_EQ(display->Tint.Extra, expected.Extra) << int(c.given.Kind) << " " << c.given.Extra;
    EXPECT_EQ(display->Tint.Kind, expected.Kind);
    EXPECT_EQ(display->GetTextChild()->GetColour(), expected.Resolved()) << int(c.given.Kind) << " " << c.given.Extra;
  }
  // Kind 1 scales the opacity by its extra value; the property refresh applies the stored tint.
  auto* display = MakeOf<ValueDisplayWidget>(cls);
  // Again the field is set without telling the text, and the text is made red so that the refresh
  // has something to change. Green with kind 1 and 0.25 comes out as {0, 1, 0, 0.25}, the opacity
  // being 1 * 0.25.
  display->Tint = {green, 1, 0.25f};
  display->GetTextChild()->SetColour(red);
  display->BaseHandlerE();
  EXPECT_EQ(display->GetTextChild()->GetColour(), (LinearColour{0, 1, 0, 0.25f}));
}

TEST_F(SmallActionsTest, TheLinkedStyleAndTheMarkerOfAValueDisplay) {
  ClassRecord* cls = Load("StyledDisplay", R"({"parent": "ValueDisplayWidget", "children": {
      "name": "Box", "class": "CanvasPanel", "children": [
        {"name": "ValueBox", "class": "SizeBox", "children": [{"name": "ValueLabel", "class": "TextWidget"}]},
        {"name": "Marker", "class": "ImageLeafWidget"}]}})");
  auto* display = MakeOf<ValueDisplayWidget>(cls);
  ASSERT_NE(display, nullptr);
  TextWidget* text = display->GetTextChild();
  // The two colours and the offset all differ, so parts put in the wrong place would show. The
  // offset's X is also read from the text itself, so that the test does not rest on
  // TextStyleRecord::Of alone.
  const TextStyleRecord style{{0.2f, 0.4f, 0.6f, 1.0f}, {0, 0, 0, 0.5f}, {3, 4}};
  display->SetLinkedStyle(style);
  EXPECT_EQ(TextStyleRecord::Of(*text), style);
  EXPECT_EQ(text->ShadowOffset.X, 3.0f);
  // Marker codes: 4 shown, 1 collapsed.
  Widget* marker = display->FindChildByName(NameValue(ValueDisplayWidget::kMarkerName));
  // Shown, collapsed and shown again, so the change is seen in both directions and not just in the
  // state the marker starts with.
  for (bool shown : {true, false, true}) {
    display->SetChildVisibleOrCollapsed(shown);
    EXPECT_EQ(marker->GetVisibility(), shown ? WidgetVisibility_Shown : WidgetVisibility_Collapsed);
  }
  ClassRecord* bare = Load("BareDisplay", R"({"parent": "ValueDisplayWidget"})");
  auto* without = MakeOf<ValueDisplayWidget>(bare);
  without->SetLinkedStyle(style);  // no linked text, no marker: nothing happens
  without->SetChildVisibleOrCollapsed(true);
  without->SetChildTint(TintRecord{});
}

// Each array class calls its own function with a copy; the record's shared reference is let go
// once its event ran, while the event saw both its fields and the reference.
TEST_F(SmallActionsTest, ArraysAndRecordsReachTheScriptSideAsCopies) {
  struct Seen {
    std::vector<std::u16string> texts;
    long countInEvent = 0;
    int32_t value = 0;
  } seen;
  // The parameter block begins with the event's array, so the pointer can be cast to it directly.
  // Both array events have this layout and share the one collector.
  auto collect = [&seen](ObjectBase*, const FunctionDescriptor&, void* parameters) {
    for (const WideText& text : *static_cast<DynamicArray<WideText>*>(parameters)) seen.texts.emplace_back(text.View());
  };
  BindScriptStandIn(TextArrayWidget::StaticClass(), TextArrayWidget::TextsEvent.Name(), collect);
  BindScriptStandIn(LinesArrayWidget::StaticClass(), LinesArrayWidget::LinesEvent.Name(), collect);
  BindScriptStandIn(RecordForwardWidget::StaticClass(), RecordForwardWidget::RecordEvent.Name(),
                    [&seen](ObjectBase*, const FunctionDescriptor&, void* parameters) {
                      auto* record = static_cast<ForwardedRecord*>(parameters);
                      seen.countInEvent = record->Reference.use_count();
                      seen.value = record->Value;
                    });
  DynamicArray<WideText> texts;
  texts.Add(WideText(u"a"));
  texts.Add(WideText(u"b"));
  auto* first = MakeOf<TextArrayWidget>(TextArrayWidget::StaticClass());
  auto* second = MakeOf<LinesArrayWidget>(LinesArrayWidget::StaticClass());
  first->FireArrayEvent(texts);
  second->FireArrayEvent(texts);
  // The same source array went to both widgets, so a and b arrive twice, in call order. The source
  // still has its two texts afterwards.
  EXPECT_EQ(seen.texts, (std::vector<std::u16string>{u"a", u"b", u"a", u"b"}));
  EXPECT_EQ(texts.Num(), 2);

  auto held = std::make_shared<int>(5);
  auto* forward = MakeOf<RecordForwardWidget>(RecordForwardWidget::StaticClass());
  // The record is a temporary holding a second reference to held. While the event runs the count
  // is therefore at least 2, for held and the record, and it falls back to 1 once the temporary
  // and its copies are gone.
  forward->ForwardRecordEvent(ForwardedRecord{WideText(u"r"), 9, held});
  EXPECT_EQ(seen.value, 9);
  EXPECT_GE(seen.countInEvent, 2) << "the event saw the reference";
  EXPECT_EQ(held.use_count(), 1) << "nothing keeps the record's reference afterwards";
  UnbindScriptStandIn(TextArrayWidget::StaticClass(), TextArrayWidget::TextsEvent.Name());
  UnbindScriptStandIn(LinesArrayWidget::StaticClass(), LinesArrayWidget::LinesEvent.Name());
  UnbindScriptStandIn(RecordForwardWidget::StaticClass(), RecordForwardWidget::RecordEvent.Name());
}

TEST_F(SmallActionsTest, StoredIndexMembersAndNames) {
  // Written before the class below, which names it by path as the class of its child.
  Load("StoreSelector", R"({"parent": "OptionSelector", "children": {
      "name": "SizeBox", "class": "CanvasPanel", "children": [{"name": "ValueText", "class": "TextWidget"}]}})");
  ClassRecord* cls = Load("Store", R"({"parent": "SelectionStoreWidget", "children": {
      "name": "Selector", "class": "/Data/ui/StoreSelector.StoreSelector"}})");
  auto* store = MakeOf<SelectionStoreWidget>(cls);
  ASSERT_NE(store, nullptr);
  auto* selector = Child<OptionSelector>("Selector", store);
  ASSERT_NE(selector, nullptr);
  DynamicArray<DisplayText> options;
  for (const char16_t* text : {u"A", u"B", u"C"}) options.Add(DisplayText(WideText(text)));
  selector->SetOptions(options, 0, false, 0);
  // Filling in the options must not count as a choice: the store still holds -1 and first changes
  // when an index is set.
  EXPECT_EQ(store->SelectedIndex, -1);
  selector->SetIndex(2, true);
  EXPECT_EQ(store->SelectedIndex, 2) << "bound by name at the tree set-up";

  auto* members = MakeOf<MemberListWidget>(MemberListWidget::StaticClass());
  auto* a = MakeOf<TextWidget>(TextWidget::StaticClass());
  auto* b = MakeOf<TextWidget>(TextWidget::StaticClass());
  // The order is a, b, a. The repeated a is not added again, so the list stays at a, b, and a is
  // the current member at the end.
  for (ObjectBase* member : {static_cast<ObjectBase*>(a), static_cast<ObjectBase*>(b), static_cast<ObjectBase*>(a)})
    members->AddUniqueMember(member);
  EXPECT_EQ(members->CurrentMember.Get(), a);
  ASSERT_EQ(members->Members.Num(), 2);
  EXPECT_EQ(members->Members[1].Get(), b);

  struct NameCase {
    const char16_t* name;
    bool matches;
  };
  // The two names treat case differently: "main" does not pass for "Main", while "FRONTPAGE"
  // passes just as "FrontPage" does. The whole name has to match, so "Front" fails.
  const NameCase names[] = {{u"Main", true},       {u"main", false}, {u"FrontPage", true},
                            {u"FRONTPAGE", true}, {u"Front", false}, {u"", false}};
  auto* named = MakeOf<NamedCheckWidget>(NamedCheckWidget::StaticClass());
  for (const NameCase& c : names) {
    named->NameText = WideText(c.name);
    EXPECT_EQ(named->IsOneOfTwoNames(), c.matches) << WideText(c.name).ToUtf8();
  }
}

// The panel's refresh is bound to its row's selector: choosing another record refreshes it, and
// the status children show only for the first.
TEST_F(SmallActionsTest, ASummaryPanelRefreshesWhenItsRowChoosesAnotherRecord) {
  // The three classes refer to each other by path, so they are written from the inside out: the
  // selector, then the row that holds it, then the panel that holds the row.
  Load("PanelSelector", R"({"parent": "OptionSelector", "children": {
      "name": "SizeBox", "class": "CanvasPanel", "children": [{"name": "ValueText", "class": "TextWidget"}]}})");
  Load("PanelRow", R"({"parent": "OptionRow", "defaults": {"Kind": 3}, "children": {
      "name": "ContentBox", "class": "CanvasPanel", "children": [
        {"name": "Label", "class": "TextWidget"}, {"name": "Sel", "class": "/Data/ui/PanelSelector.PanelSelector"}]}})");
  ClassRecord* cls = Load("RecordPanel", R"({"parent": "SummaryPanelWidget", "children": {
      "name": "Lines", "class": "StackPanel", "children": [
        {"name": "SummaryRow", "class": "/Data/ui/PanelRow.PanelRow"}, {"name": "StatusA", "class": "TextWidget"}]}})");
  auto* panel = MakeOf<SummaryPanelWidget>(cls);
  ASSERT_NE(panel, nullptr);
  OptionRow* row = panel->GetRow();
  // The row must have found its selector in its own tree, because the loop below drives that
  // selector directly instead of going through the row.
  ASSERT_TRUE(row && row->Selector.Get());
  DynamicArray<DisplayText> options;
  for (const char16_t* text : {u"Best", u"Other"}) options.Add(DisplayText(WideText(text)));
  row->SetOptions(options, 0, false, 0);
  Widget* status = Child<Widget>("StatusA", panel);
  // Index 1, then 0, then 1 again makes the status hide, come back and hide. A panel that
  // refreshed just once, or that could hide the status but not bring it back, would fail on one of
  // the three.
  for (int32_t index : {1, 0, 1}) {
    row->Selector->SetIndex(index, true);
    EXPECT_EQ(status->GetVisibility(), index != 0 ? WidgetVisibility_Collapsed : WidgetVisibility_Shown) << index;
  }
}

// The child's opacity runs linearly from where it stands to the end value; a duration of 0 ends
// at once (no division by it).
TEST_F(SmallActionsTest, TheChildFadeRunsFromTheCurrentOpacity) {
  ClassRecord* cls = Load("Fader", R"({"parent": "ChildFadeWidget", "children": {"name": "FadedChild", "class": "ImageLeafWidget"}})");
  struct Case {
    float seconds;
    float start;
    std::vector<float> afterEachTick;  // ticks of 0.25 s
  };
  // From 0.8 over 1 second, each tick of 0.25 s takes off a quarter of the starting value, 0.2,
  // which gives 0.6, 0.4, 0.2 and 0. The fifth tick has to stay at 0 and not run on below it. With
  // 0 seconds the first tick already reaches 0.
  const Case cases[] = {{1.0f, 0.8f, {0.6f, 0.4f, 0.2f, 0.0f, 0.0f}}, {0.0f, 1.0f, {0.0f}}};
  for (const Case& c : cases) {
    auto* fader = MakeOf<ChildFadeWidget>(cls);
    ASSERT_NE(fader, nullptr);
    Widget* child = Child<Widget>("FadedChild", fader);
    // Set before the fade begins, so that it runs down from this value instead of from the opacity
    // the child was made with.
    child->SetRenderOpacity(c.start);
    fader->ChildFadeSeconds = c.seconds;
    fader->FadeChildTo();
    for (float expected : c.afterEachTick) {
      // Ticked by hand with a fixed step, so the expected values do not depend on real frame
      // times.
      fader->Tick(WidgetGeometry(), 0.25f);
      EXPECT_NEAR(child->GetRenderOpacity(), expected, 1e-5f) << c.seconds;
    }
  }
  MakeOf<ChildFadeWidget>(ChildFadeWidget::StaticClass())->FadeChildTo();  // no child: nothing
}

TEST_F(SmallActionsTest, EveryEntryOfTheHoldersChildMenuGetsTheFlag) {
  Load("FlagRow", R"({"parent": "OptionRow"})");
  ClassRecord* cls = Load("FlagHolder", R"({"parent": "GameWidgetBase", "children": {
      "name": "Box", "class": "CanvasPanel", "children": [
        {"name": "Menu", "class": "GameWidgetBaseTwo"}]}})");
  auto* holder = MakeOf<GameWidgetBase>(cls);
  ASSERT_NE(holder, nullptr);
  auto* menu = Child<GameWidgetBaseTwo>("Menu", holder);
  ASSERT_NE(menu, nullptr);
  // The rows go into the menu's entry list and not into its widget tree, as the list is what the
  // flag is spread over.
  auto* first = MakeOf<OptionRow>(OptionRow::StaticClass());
  auto* second = MakeOf<OptionRow>(OptionRow::StaticClass());
  menu->Entries.Add(first);
  menu->Entries.Add(static_cast<OptionRow*>(nullptr));  // a dead entry is passed over
  menu->Entries.Add(second);
  // Setting and then clearing shows that the value itself is passed on, not just that the flag is
  // raised. The null entry sits between the two rows, so the second is reached only if the walk
  // carries on past it.
  for (uint8_t value : {uint8_t(1), uint8_t(0)}) {
    SetAllEntriesFlag(holder, value);
    EXPECT_EQ(first->NeedsRedraw, value != 0);
    EXPECT_EQ(second->NeedsRedraw, value != 0);
  }
  SetAllEntriesFlag(MakeOf<GameWidgetBase>(GameWidgetBase::StaticClass()), 1);  // no child menu
  // A null holder is accepted and changes nothing.
  SetAllEntriesFlag(nullptr, 1);
}

// Recommitting tells the value child its pending value again (the child takes it) and turns the
// highlight off; the points row's cue sounds unless the row is disabled.
TEST_F(SmallActionsTest, TheValueOwnerRecommitsItsPendingValueAndTheRowCueFollowsTheState) {
  Load("OwnerPoints", R"({"parent": "IndexedWidget", "children": {"name": "Box", "class": "CanvasPanel", "children": [
      {"name": "PipPanel", "class": "StackPanel"}, {"name": "PipImage", "class": "ImageWidget"}]}})");
  ClassRecord* cls = Load("Owner", R"({"parent": "ValueOwnerWidget", "defaults": {"Kind": 2, "PipCount": 5},
      "children": {"name": "Points", "class": "/Data/ui/OwnerPoints.OwnerPoints"}})");
  auto* owner = MakeOf<ValueOwnerWidget>(cls);
  ASSERT_NE(owner, nullptr);
  // The owner has linked itself to the child named Points while it was being made, so the test
  // does not have to connect the two.
  IndexedWidget* points = owner->PointsWidget.Get();
  ASSERT_NE(points, nullptr);
  int32_t pool = 10;
  // The value starts at 1, and the pool is passed by pointer, so what the child spends shows in
  // the local variable. Going from 1 to 4 costs 3 and leaves 10 - 3 = 7; going back to 1 brings it
  // to 10 again. The variable has to stay alive while the widgets can still change their value.
  SetValueAndData(owner, 1, &pool, listener_);
  points->SetValue(4);  // an edit: three points drawn from the pool
  EXPECT_EQ(pool, 7);
  made_.push_back(CreateObject<MaterialVariant>(nullptr, NameValue("PointsMaterial")));
  // The material has to be in place before the state changes, because the highlight is a parameter
  // written into it.
  points->PipImage->SetMaterial(static_cast<MaterialVariant*>(made_.back()));
  owner->SetState(1);  // focused: the highlight is on
  MaterialVariant* material = points->PipImage->GetMutableMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->GetNamedScalar(NameValue(OptionRowVariantB::kHighlightParameter)), OptionRowVariantB::kHighlightValue);
  // The edit to 4 changed the child but not the owner's pending value, which is still 1. Handing
  // that value over again therefore undoes the edit, and the refund to the pool follows from the
  // child's change.
  owner->RecommitPendingValue();
  EXPECT_EQ(points->Value, 1) << "the child shows its pending value again";
  EXPECT_EQ(pool, 10) << "and the points go back";
  EXPECT_EQ(material->GetNamedScalar(NameValue(OptionRowVariantB::kHighlightParameter)), 0.0f);
  MakeOf<ValueOwnerWidget>(ValueOwnerWidget::StaticClass())->RecommitPendingValue();  // no child

  auto* cue = MakeOf<TextWidget>(TextWidget::StaticClass());
  // A plain text widget can serve as the cue here, since the test looks at how many cues were
  // triggered and not at what they play.
  owner->PipCue = WeakObjectRef(cue);
  // The cue is bound by name to the pip changes: every changed pip sounds it unless the row is
  // disabled.
  struct CueCase {
    uint8_t state;
    int32_t value;
    bool cues;
  };
  // The child stands at 1 and then goes to 3, 5 and 2, so each step changes some pips and silence
  // can come only from the state. State 2 is the disabled row. The last case shows that the cue
  // sounds again once the row leaves that state.
  for (const CueCase& c : {CueCase{0, 3, true}, CueCase{2, 5, false}, CueCase{1, 2, true}}) {
    owner->State = c.state;
    // Cues from earlier steps stay in the list, so the size before the edit is the mark to compare
    // with. The check is for growth and not for one more, because an edit can change several pips:
    // 1 to 3 changes two.
    const size_t before = UiApplication::Get().GetTriggeredCues().size();
    points->SetValue(c.value);
    EXPECT_EQ(UiApplication::Get().GetTriggeredCues().size() > before, c.cues) << int(c.state);
  }
}

TEST_F(SmallActionsTest, TheTwoToolkitCallsAreHandedOver) {
  ClassRecord* cls = Load("Caller", R"({"parent": "RuntimeCallWidget", "children": {"name": "Root", "class": "CanvasPanel"}})");
  auto* caller = MakeOf<RuntimeCallWidget>(cls);
  ASSERT_NE(caller, nullptr);
  caller->RunRuntimeAction();
  caller->ForwardChildToRuntime();
  MakeOf<RuntimeCallWidget>(RuntimeCallWidget::StaticClass())->ForwardChildToRuntime();  // no child: no call
  const auto& calls = UiApplication::Get().GetToolkitCalls();
  // Three requests were made but two calls arrive, in the order they were made, because the last
  // widget has no child to hand over.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].Call, NameValue(RuntimeCallWidget::kGlobalCallName));
  EXPECT_EQ(calls[0].Argument, 3);
  EXPECT_EQ(calls[1].Call, NameValue(RuntimeCallWidget::kChildCallName));
  // The child that is handed over is the root of the caller's own tree.
  EXPECT_EQ(calls[1].Target.Get(), caller->GetRootWidget());
}

// Makes its widgets through the screen manager of a running world, so actions that need the hub,
// its stores or a player can reach them.
class SmallActionsWorldTest : public ScreenManagerFixture {
 protected:
  template <class T>
  T* MakeWidget() {
    return CastObject<T>(manager->MakeWidgetInOwnersWorld(T::StaticClass()));
  }
  // The widget inside a panel on the screen, so removing it from its parent shows.
  template <class T>
  T* MakeHeldWidget(CanvasPanel*& panel) {
    T* widget = MakeWidget<T>();
    panel = CastObject<CanvasPanel>(manager->MakeWidgetInOwnersWorld(CanvasPanel::StaticClass()));
    panel->AddChild(widget);
    return widget;
  }
};

TEST_F(SmallActionsWorldTest, MeterPointsAndAFullRoundOfStagesCountIntoTheirMeters) {
  KeyedMeterStore* meters = hub->GetMeterStore();
  ASSERT_NE(meters, nullptr);
  // Registered under the same names the widgets count into, so that their additions and the test's
  // readings meet in the same meters.
  meters->RegisterMeter(NameValue(MeterPointWidget::kMeterName), 10.0f);
  meters->RegisterMeter(NameValue(StagedWidget::kRoundMeter), 10.0f);
  auto* points = MakeWidget<MeterPointWidget>();
  points->AddMeterPoint();
  points->AddMeterPoint();
  EXPECT_EQ(meters->GetValue(NameValue(MeterPointWidget::kMeterName)), 2.0f);
  auto* staged = MakeWidget<StagedWidget>();
  // The round counts once as a whole and not once for each stage: these four calls leave 1 in the
  // meter.
  for (uint8_t stage : {1, 2, 3, 7}) staged->SetStage(stage);  // 7 counts as 0: a full round
  EXPECT_EQ(staged->Stage, 0);
  EXPECT_EQ(meters->GetValue(NameValue(StagedWidget::kRoundMeter)), 1.0f);
}

TEST_F(SmallActionsWorldTest, TheCategoryBrowserStepsRoundItsCategory) {
  CompletionStats* stats = hub->GetCompletionStats();
  // The hub may not have its completion stats yet, so they are created when the first request
  // gives null.
  if (!stats) stats = hub->CreateCompletionStats();
  ASSERT_NE(stats, nullptr);
  constexpr uint8_t kCategory = 2;
  // This is a reference into the hub's stats, not a copy, so entries added or removed here are the
  // ones the browser steps through. It is emptied first to leave exactly three.
  DynamicArray<CompletionEntry>& entries = stats->GetCategoryArray(kCategory);
  entries.Empty();
  for (const char16_t* title : {u"Zero", u"One", u"Two"}) {
    CompletionEntry entry;
    entry.Title = WideText(title);
    entries.Add(entry);
  }
  auto* browser = MakeWidget<CategoryBrowserWidget>();
  ASSERT_NE(browser, nullptr);
  auto* root = CreateObject<CanvasPanel>(browser, NameValue("Root"));
  browser->SetRootWidget(root);
  // The browser looks its title up by name, so the text takes that name and is put into the tree
  // before the first step.
  auto* title = CreateObject<TextWidget>(browser, NameValue(CategoryBrowserWidget::kTitleName));
  root->AddChild(title);
  browser->Category = kCategory;
  struct Case {
    bool backwards;
    int32_t index;
    const char16_t* shown;
  };
  // With three entries, a step back from 0 wraps to 2 and a step forward from 2 wraps to 0. The
  // steps between show that the title follows the index each time.
  const Case cases[] = {{true, 2, u"Two"}, {false, 0, u"Zero"}, {false, 1, u"One"}, {false, 2, u"Two"}, {false, 0, u"Zero"}};
  for (const Case& c : cases) {
    browser->StepEntry(c.backwards);
    EXPECT_EQ(browser->EntryIndex, c.index);
    EXPECT_EQ(title->GetText().GetText().View(), c.shown);
  }
  // From 0, a step of -7 lands on 2, because -7 + 3 * 3 = 2. The C++ remainder of -7 by 3 is -1,
  // so a negative result has to be brought back into the range 0 to 2.
  browser->Step(-7);  // any step wraps into the category
  EXPECT_EQ(browser->EntryIndex, 2);
  entries.Empty();
  // An index cannot be wrapped round a count of 0, so the browser keeps the 2 it had.
  browser->StepEntry(false);  // an empty category changes nothing
  EXPECT_EQ(browser->EntryIndex, 2);
}

TEST_F(SmallActionsWorldTest, TheProjectedPointBecomesTheScreenPosition) {
  auto* widget = MakeWidget<WorldPointWidget>();
  ASSERT_NE(widget, nullptr);
  PlayerControl* player = control;  // the world's first local player control: the widget has no player of its own
  ASSERT_NE(player, nullptr);
  // Points all round the view: those in front take their projection, those behind leave the
  // position as it was.
  int32_t projected = 0, behind = 0;
  // The points lie on both sides of the origin along each axis, so both outcomes should come up
  // without the test knowing which way the view faces. The two counters at the end make sure that
  // neither branch was left untried.
  for (const Vector3 point : {Vector3{500, 0, 0}, Vector3{-500, 0, 0}, Vector3{0, 500, 0}, Vector3{0, -500, 0},
                              Vector3{0, 0, 500}, Vector3{0, 0, -500}}) {
    // Reset for every point, so a position that was left alone reads as -1 and cannot be mistaken
    // for the previous point's projection.
    widget->ScreenPosition = WidgetVector2{-1.0f, -1.0f};
    Vector2 expected;
    // The player's own projection is the reference: the widget has to arrive at the same numbers
    // and skip the same points.
    const bool shows = player->ProjectWorldToScreen(point, expected);
    widget->ProjectWorldLocation(point);
    if (shows) {
      ++projected;
      EXPECT_EQ(widget->ScreenPosition.X, expected.x);
      EXPECT_EQ(widget->ScreenPosition.Y, expected.y);
    } else {
      ++behind;
      EXPECT_EQ(widget->ScreenPosition.X, -1.0f) << "a point behind the view moves nothing";
    }
  }
  EXPECT_GT(projected, 0);
  EXPECT_GT(behind, 0);
}

// Dropping the level menu's edits shows each row's restored value in its points child.
TEST_F(SmallActionsWorldTest, RevertingTheLevelValuesReshowsEachRowsValueInItsPointsChild) {
  auto* menu = MakeWidget<LevelValuesMenu>();
  ASSERT_NE(menu, nullptr);
  // The values follow the order of this array and not the level numbers: Level1Row gets 1,
  // Level0Row 2, Level3Row 3 and Level2Row 4. As all four differ, a row restored from another
  // row's value would show.
  WeakObjectPtr<LevelValueRow>* members[4] = {&menu->Level1Row, &menu->Level0Row, &menu->Level3Row, &menu->Level2Row};
  IndexedWidget* points[4];
  for (int i = 0; i < 4; ++i) {
    auto* row = MakeWidget<LevelValueRow>();
    points[i] = MakeWidget<IndexedWidget>();
    ASSERT_TRUE(row && points[i]);
    points[i]->PipCount = 5;
    // Linked by hand, because these rows are made from the bare class and have no tree in which to
    // find a points child.
    row->PointsWidget = points[i];
    row->AppliedValue = i + 1;
    row->PendingValue = 5;  // an edit not applied
    points[i]->SetValue(5);
    *members[i] = row;
  }
  // Row and child both stand at 5 before this call. For i = 0 the pending value has to fall back
  // to the applied 1, and the child has to be told, since it keeps a value of its own.
  menu->RevertValues();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ((*members[i])->PendingValue, i + 1) << i;
    EXPECT_EQ(points[i]->Value, i + 1) << "the points child shows the row's value again: " << i;
  }
}

// The record menu's refresh flags every entry of its viewer's child menu.
TEST_F(SmallActionsWorldTest, TheRecordMenuFlagsTheEntriesOfItsViewersMenu) {
  auto* menu = MakeWidget<MenuVariantO>();
  auto* viewer = MakeWidget<CompletionEntryViewer>();
  auto* inner = MakeWidget<GameWidgetBaseTwo>();
  auto* entry = MakeWidget<OptionRow>();
  ASSERT_TRUE(menu && viewer && inner && entry);
  auto* root = CreateObject<CanvasPanel>(viewer, NameValue("Root"));
  viewer->SetRootWidget(root);
  // The menu is reached through the viewer's tree, so it has to sit under the root, while the
  // entry needs to be in the menu's list alone.
  root->AddChild(inner);
  inner->Entries.Add(entry);
  menu->Viewer = viewer;
  // Cleared by hand so that the flag can only come from the refresh, whatever a new row starts
  // with.
  entry->NeedsRedraw = false;
  menu->RefreshEntries();
  EXPECT_TRUE(entry->NeedsRedraw);
}

// The shipped standings table: its displays carry markers and their own style, so the player's
// highlighted best and the plain rows show, and the received rows' markers follow the selection.
TEST(SmallActionsShippedTest, TheShippedStandingsRowsTakeTheHighlightStyleAndShowTheirMarkers) {
  // Starts before the world does, so that errors logged while the menu and its classes load are
  // caught as well.
  LogCapture log;
  LocalControlWorld shippedWorld;
  shippedWorld.BeginPlay();
  ScreenManager* shipped = shippedWorld.hub->GetScreenManager();
  ASSERT_NE(shipped, nullptr);
  auto* menu = CastObject<StandingsMenu>(CreateWidgetUnder(shipped->FindMenuClass(NameValue("Standings")), shipped,
                                                           NameValue(), shipped, shippedWorld.control));
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(log.HasError("StandingsValue"));
  ASSERT_GE(menu->Rows.Num(), 2);
  // At this point the first row is the player's own best and takes the highlight, while the second
  // keeps the style its display carries.
  menu->RefreshEntries();
  TextWidget* best = menu->Rows[0].NameWidget->GetTextChild();
  TextWidget* plain = menu->Rows[1].NameWidget->GetTextChild();
  ASSERT_TRUE(best && plain);
  EXPECT_EQ(TextStyleRecord::Of(*best), StandingsMenu::HighlightStyle());
  EXPECT_EQ(TextStyleRecord::Of(*plain), menu->Rows[1].NameWidget->Style);
  // Now the rows show received records. The text found above is still the same widget, so the last
  // style check proves that the highlight is really taken off again. Row 0 is the selected one,
  // which is why its marker shows and that of row 1 is collapsed.
  menu->ShowRecords(true);
  auto marker = [&](int32_t row) {
    return menu->Rows[row].ScoreWidget->FindChildByName(NameValue(ValueDisplayWidget::kMarkerName))->GetVisibility();
  };
  EXPECT_EQ(marker(0), WidgetVisibility_Shown);
  EXPECT_EQ(marker(1), WidgetVisibility_Collapsed);
  EXPECT_EQ(TextStyleRecord::Of(*best), menu->Rows[0].NameWidget->Style) << "a received row is not highlighted";
  // The application is shared by the whole process and no fixture closes it for this test, so it
  // is shut down here to keep its state out of the next one.
  UiApplication::Shutdown();
}

// On the front-end maps the buttons commit or only leave; elsewhere they travel. Either way they
// take themselves off their parent.
TEST(SmallActionsTravelTest, TheTravelAndLeaveButtonsFollowTheMap) {
  struct Case {
    const char16_t* map;
    bool frontEnd;
  };
  for (const Case c : {Case{u"FrontEnd", true}, Case{u"Cellar", false}}) {
    // Each pass gets its own folder and world, so nothing one map leaves in the hub can affect the
    // other.
    ScopedDataFolder data;
    // A level without actors is enough, since the buttons go by which map is loaded and not by
    // what is in it.
    data.Write("levels/" + WideText(c.map).ToUtf8() + ".json", R"({"actors": []})");
    LocalControlWorld world;
    world.test.world().LoadMap(c.map);
    // The map and the manager class are both set before play begins, so that the hub starts up
    // with them.
    world.hub->ScreenManagerClass = ScreenManager::StaticClass();
    world.BeginPlay();
    ScreenManager* manager = world.hub->GetScreenManager();
    ASSERT_NE(manager, nullptr);
    // Start-up may have queued travels of its own, so the last check compares with this number
    // instead of with zero.
    const int32_t queued = world.hub->GetPendingTravels().Num();
    auto* panel = CastObject<CanvasPanel>(manager->MakeWidgetInOwnersWorld(CanvasPanel::StaticClass()));
    auto* travel = CastObject<TravelButtonWidget>(manager->MakeWidgetInOwnersWorld(TravelButtonWidget::StaticClass()));
    auto* leave = CastObject<BackToLevelWidget>(manager->MakeWidgetInOwnersWorld(BackToLevelWidget::StaticClass()));
    ASSERT_TRUE(panel && travel && leave);
    // Both buttons need a parent first; without one, a null parent afterwards would prove nothing.
    panel->AddChild(travel);
    panel->AddChild(leave);
    travel->TargetLevel = NameValue(u"Start");
    const NameValue none;
    travel->Travel();
    EXPECT_EQ(travel->GetParentWidget(), nullptr) << WideText(c.map).ToUtf8();
    // The two outcomes exclude each other: the front end stores Start as the pending level and
    // leaves the travel target empty, while Cellar does the reverse.
    EXPECT_EQ(manager->PendingLevel, c.frontEnd ? NameValue(u"Start") : none) << "committed as the pending selection";
    EXPECT_EQ(world.hub->LastTravelTarget, c.frontEnd ? none : NameValue(u"Start")) << "a level change elsewhere";
    leave->Leave();
    EXPECT_EQ(leave->GetParentWidget(), nullptr);
    // On Cellar this replaces the Start left by the first button, so a leave that did nothing
    // would be noticed.
    EXPECT_EQ(world.hub->LastTravelTarget, c.frontEnd ? none : NameValue(BackToLevelWidget::kLeaveLevel));
    // Away from the front end each button queues one travel, which makes two; on the front end
    // neither does.
    EXPECT_EQ(world.hub->GetPendingTravels().Num() - queued, c.frontEnd ? 0 : 2);
    // Closed at the end of each pass, so that the second map does not begin with the UI state of
    // the first.
    UiApplication::Shutdown();
  }
}

}  // namespace
