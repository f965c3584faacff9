/*
 * Builds option rows, pip widgets and sliders from small JSON class records and checks how they
 * react to activation, pointer input, value changes and layout. Calls reach the tests by two
 * routes: a process-wide script event log, counted per widget, and a shared listener that records
 * handler calls as strings in order. The helpers apply the setup first and clear or bind those
 * recorders afterwards, so expected counts start from the finished widget. The second fixture puts
 * rows into a real stack on the screen, because the sizing checks need frames to have measured the
 * widgets.
 */
#include "game/framework/OptionRow.h"

#include "game/framework/IndexedSlider.h"
#include "game/framework/IndexedWidget.h"
#include "game/framework/OptionSelector.h"
#include "game/framework/ValueDisplayWidget.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/Panel.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/CompositeWidget.h"
#include "runtime/ui/PanelSlot.h"
#include "runtime/ui/StackPanel.h"
#include "runtime/ui/TextWidget.h"
#include "tests/game/framework/OptionWidgetsFixture.h"

namespace {

class OptionRowTest : public OptionWidgetsTest {
 protected:
  // Kind and state go in before the listener is bound and the log is cleared, so events fired by
  // ShowKind or SetState during setup do not count towards a test's expectations. The class has a
  // label and a highlight but no selector or points child, which the tests for default answers
  // rely on.
  OptionRow* MakeRow(uint8_t kind, uint8_t state) {
    static ClassRecord* cls = nullptr;
    cls = Load("RowTestRow", R"({"parent": "OptionRow", "children": {
        "name": "ContentBox", "class": "CanvasPanel", "children": [
          {"name": "Label", "class": "TextWidget", "slot": {"AutoSize": true}, "defaults": {"Text": "Row"}},
          {"name": "Highlight", "class": "ImageLeafWidget"}]}})");
    auto* row = MakeOf<OptionRow>(cls);
    row->ShowKind(kind);
    row->SetState(state);
    listener_->Bind(row->ChosenHandlers, "OnChosen");
    GetProcessScriptEventLog().Clear();
    return row;
  }
  // The class supplies just the panel; the pips themselves come from SetPipCount, so the panel's
  // child count later shows how many were built.
  IndexedWidget* MakePoints(int32_t pips) {
    static ClassRecord* cls = nullptr;
    cls = Load("RowTestPoints", R"({"parent": "IndexedWidget", "children": {"name": "PipPanel", "class": "StackPanel",
        "defaults": {"Orientation": 1}}})");
    auto* points = MakeOf<IndexedWidget>(cls);
    points->SetPipCount(pips);
    return points;
  }
};

TEST_F(OptionRowTest, TheDefaultsAreTheRowsFigures) {
  OptionRow* row = MakeRow(0, 0);
  EXPECT_EQ(row->LabelMargin.Left, 85.0f);
  EXPECT_EQ(row->LabelMargin.Top, 0.0f);
  EXPECT_EQ(row->LabelMargin.Right, 20.0f);
  EXPECT_EQ(row->LabelMargin.Bottom, 0.0f);
  EXPECT_EQ(row->ValueRowContentWidth, 700.0f);
  EXPECT_EQ(row->ListIndex, -1);
  EXPECT_TRUE(row->ShadowWhenDisabled);
}

TEST_F(OptionRowTest, ActivationByKindAndState) {
  // The expected calls are compared as a whole list, so an extra call fails as surely as a missing
  // one. The number after "chosen:" is how many events were already logged when the handler ran: 1
  // for kind 0, whose selected event came first, and 0 for kinds 2 and 3. Kind 1 produces neither,
  // and state 2 silences kinds 0 and 3.
  struct Case {
    uint8_t kind;
    uint8_t state;
    int32_t selectedEvents;
    std::vector<std::string> calls;
  };
  // Kind 0 fires its selected event first: the chosen handler sees one logged event.
  const Case cases[] = {
      {0, 0, 1, {"chosen:1"}}, {1, 0, 0, {}}, {2, 0, 0, {"chosen:0"}}, {3, 1, 0, {"chosen:0"}},
      {0, 2, 0, {}},           {3, 2, 0, {}},
  };
  for (const Case& c : cases) {
    OptionRow* row = MakeRow(c.kind, c.state);
    // The listener is shared by the cases, so calls left from the previous row must go before this
    // one is activated.
    listener_->calls.clear();
    row->ActivateSelf();
    EXPECT_EQ(Count("FireEntrySelectedEvent", row), c.selectedEvents) << int(c.kind) << "/" << int(c.state);
    EXPECT_EQ(listener_->calls, c.calls) << int(c.kind) << "/" << int(c.state);
  }
}

TEST_F(OptionRowTest, ARowWithoutSelectorOrPointsAnswersDefaults) {
  OptionRow* row = MakeRow(3, 0);
  EXPECT_EQ(row->SelectorCurrentIndex(), -1);
  EXPECT_EQ(row->CurrentOptionText().GetText().View(), std::u16string_view(OptionSelector::kEmptySelectionText));
  EXPECT_EQ(row->SetOptions({}, 0, true, 0), nullptr);
  EXPECT_EQ(row->GetValueWidgetValue(), -1.0f);
  // The pool is handed over by address. With no points widget in the row there is nothing to spend
  // on, so the 3 must survive both the set and the revert.
  int32_t pool = 3;
  SetValueAndData(row, 2, &pool, listener_);
  RevertPendingValue(row);
  EXPECT_FALSE(HasUnappliedValue(row));
  EXPECT_EQ(GetAppliedValue(row), 0);
  EXPECT_EQ(pool, 3);
  // A null row has to be accepted quietly; reaching the end of the test is the check.
  SetValueAndData(nullptr, 1, nullptr, nullptr);
}

TEST_F(OptionRowTest, PressesAndTheDisabledStyle) {
  OptionRow* row = MakeRow(0, 2);
  WidgetPointerEvent event;
  EXPECT_FALSE(row->BasePressHandler(WidgetGeometry(), event).Handled);
  EXPECT_EQ(Count("FireConfirmEvent", row), 0) << "a disabled row raises no confirm";
  auto* label = CastObject<TextWidget>(row->FindChildByName(NameValue("Label")));
  EXPECT_EQ(label->TextColour.R, 0.8f);
  EXPECT_EQ(label->ShadowColour.A, 1.0f) << "the default keeps the shadow";
  // Changing the field restyles nothing by itself. The state is set to 2 again, although the row
  // is already in it, so SetState has to reapply the style even when the state stays the same.
  row->ShadowWhenDisabled = false;
  row->SetState(2);
  EXPECT_EQ(label->ShadowColour.A, 0.0f);
  EXPECT_EQ(label->GetFontRecord().OutlineSize, 0);
  row->SetState(0);
  row->BasePressHandler(WidgetGeometry(), event);
  EXPECT_EQ(Count("FireConfirmEvent", row), 1);
  // Entering a focused row fires nothing; a normal one fires its selected event.
  // The press chose the row (a plain row fires its selected event when chosen).
  EXPECT_EQ(Count("FireEntrySelectedEvent", row), 1);
  row->SetState(1);
  EXPECT_EQ(label->GetFontRecord().OutlineSize, 5) << "a focused label is outlined";
  row->BasePointerEnter(WidgetGeometry(), event);
  EXPECT_EQ(Count("FireEntrySelectedEvent", row), 1);
  // Selected is set by hand to stand for a menu holding this row, in which case the pointer
  // leaving must not deselect it.
  row->Selected = true;
  row->BasePointerLeave(event);
  EXPECT_EQ(Count("FireEntryDeselectedEvent", row), 0) << "the menu keeps it selected";
}

TEST_F(OptionRowTest, PointsFollowTheFloorAndThePool) {
  // The start figure serves as both the current value and the committed floor. Raising costs one
  // pool point per pip: from 2 to 5 takes 3 and empties a pool of 3, while from 2 to 4 needs 2 and
  // is refused outright with a pool of 1, not partly granted.
  struct Case {
    int32_t pool;
    int32_t start;
    int32_t request;
    int32_t value;
    int32_t poolAfter;
  };
  const Case cases[] = {
      {3, 2, 5, 5, 0},  // five pips: the pool pays three
      {1, 2, 4, 2, 1},  // the pool cannot pay two: refused
      {3, 2, 1, 2, 3},  // below the committed floor: the floor
      {0, 1, 9, 5, 0},  // no pool: capped at the pip count
  };
  for (const Case& c : cases) {
    IndexedWidget* points = MakePoints(5);
    int32_t pool = c.pool;
    // A pool figure of 0 in the table means no pool at all: the pointer is null, so the request
    // for 9 is limited by the five pips alone. The weak reference names the object whose lifetime
    // guards the pointer.
    points->PointPool = {WeakObjectRef(listener_), c.pool == 0 ? nullptr : &pool};
    // Both fields are written directly so that reaching the start value costs the pool nothing.
    points->CommittedValue = points->Value = c.start;
    points->SetValue(c.request);
    if (c.pool == 0) {
      EXPECT_EQ(points->Value, 5);
    } else {
      EXPECT_EQ(points->Value, c.value) << c.request;
      EXPECT_EQ(pool, c.poolAfter) << c.request;
    }
  }
  // The figures in sequence: value 2 pool 3, request 5 -> 5/0, then 1 -> 2/3.
  IndexedWidget* points = MakePoints(5);
  int32_t pool = 3;
  points->PointPool = {WeakObjectRef(listener_), &pool};
  points->CommittedValue = points->Value = 2;
  points->SetValue(5);
  EXPECT_EQ(points->Value, 5);
  EXPECT_EQ(pool, 0);
  // Lowering pays back what was spent above the floor. The request for 1 stops at the committed 2,
  // so 5 - 2 = 3 points return and the pool goes from 0 to 3.
  points->SetValue(1);
  EXPECT_EQ(points->Value, 2);
  EXPECT_EQ(pool, 3);
  // The lit pips must match the value, 2, while the panel still holds a child for each of the five
  // pips.
  int32_t lit = 0;
  for (const PipRecord& pip : points->Pips) lit += pip.Lit ? 1 : 0;
  EXPECT_EQ(lit, 2);
  EXPECT_EQ(points->PipPanel->GetChildCount(), 5);
}

TEST_F(OptionRowTest, APoolWhoseOwnerIsGoneIsNotTouched) {
  IndexedWidget* points = MakePoints(5);
  // A separate owner is used so that it can be destroyed while the listener lives on.
  auto* owner = CreateObject<OptionListener>(nullptr, NameValue("PoolOwner"));
  int32_t pool = 1;
  points->PointPool = {WeakObjectRef(owner), &pool};
  Destroy(owner);
  // Collecting makes sure the weak reference is dead before the value is set. The integer itself
  // is still alive on the stack, so a wrongly made payment would show up as a changed pool.
  CollectDestroyedObjects();
  points->SetValue(4);
  EXPECT_EQ(pool, 1);
  EXPECT_EQ(points->Value, 4) << "without a live pool nothing limits the raise";
}

TEST_F(OptionRowTest, TheSliderShowsTheTruncatedItemAndHighlightsFromTheSpan) {
  ClassRecord* cls = Load("RowTestSlider", R"({"parent": "IndexedSlider", "children": {
      "name": "Root", "class": "CanvasPanel", "children": [
        {"name": "SliderImage", "class": "ImageWidget"},
        {"name": "ValueDisplay", "class": "ValueDisplayWidget"}]}})");
  auto* slider = MakeOf<IndexedSlider>(cls);
  for (const char16_t* item : {u"zero", u"one", u"two", u"three", u"four"}) slider->ItemTexts.Add(DisplayText(WideText(item)));
  auto* display = CastObject<ValueDisplayWidget>(slider->FindChildByName(NameValue("ValueDisplay")));
  ASSERT_NE(display, nullptr);
  struct Case {
    float position;
    const char16_t* shown;
  };
  // The order matters, because a position without an item leaves the previous text standing.
  // Truncation goes towards zero, so -0.5 gives item 0 and 2.9 gives item 2. Then -1.2 gives -1,
  // which is no item, and "two" stays; 5.0 is past the last index, 4, and "four" stays.
  const Case cases[] = {{-0.5f, u"zero"}, {2.9f, u"two"}, {-1.2f, u"two"}, {4.99f, u"four"}, {5.0f, u"four"}};
  for (const Case& c : cases) {
    slider->SetPosition(c.position, true);
    EXPECT_EQ(slider->Position, c.position);
    EXPECT_EQ(display->OwnText.GetText().View(), std::u16string_view(c.shown)) << c.position;
  }
  EXPECT_EQ(slider->ItemIndexOf(-1.2f), -1);
  slider->SetPosition(2.9f, true);
  // Committing truncates as the display does: 2.9 becomes item 2, which is also stored as the
  // target.
  EXPECT_EQ(slider->CommitPosition(), 2);
  EXPECT_EQ(slider->TargetIndex, 2);
  EXPECT_EQ(slider->GetMaterialScalar(slider->PositionParam), 0.0f) << "no material before the first tick";

  // The first tick takes the image's material; the next ones switch the highlight.
  auto* image = CastObject<ImageWidget>(slider->FindChildByName(NameValue("SliderImage")));
  auto* material = CreateObject<MaterialVariant>(nullptr, NameValue("SliderMaterial"));
  made_.push_back(material);
  image->SetMaterial(material);
  slider->Tick(WidgetGeometry(), 0.1f);
  ASSERT_NE(slider->Material.Get(), nullptr);
  EXPECT_EQ(slider->GetMaterialScalar(slider->PositionParam), 2.9f);
  slider->SetPosition(4.0f, false);
  // The log is cleared after the first tick so that the highlight counts below cover just the two
  // ticks that follow.
  GetProcessScriptEventLog().Clear();
  slider->Tick(WidgetGeometry(), 0.1f);
  EXPECT_EQ(slider->Rate, 1.0f) << "exactly at the span is highlighted";
  EXPECT_EQ(Count("HighlightEvent", slider), 1);
  // The material trails the position: it stood at 2.9 and the target is 4.0, so a tick of 0.1
  // moves it by 1.1 * 0.1 = 0.11, to 3.01.
  EXPECT_NEAR(slider->GetMaterialScalar(slider->PositionParam), 2.9f + 0.11f, 1e-4f) << "a tenth of the way";
  // Just below the span the highlight goes off again: the rate drops from 1.0 to 0.1, and this
  // switch logs a second HighlightEvent.
  slider->SetPosition(3.9f, true);
  slider->Tick(WidgetGeometry(), 0.1f);
  EXPECT_EQ(slider->Rate, 0.1f);
  EXPECT_EQ(Count("HighlightEvent", slider), 2);
}

TEST_F(OptionRowTest, APropertyRefreshShowsTheStoredTextsAgain) {
  ClassRecord* cls = Load("RowRefreshRow", R"({"parent": "OptionRow", "children": {
      "name": "ContentBox", "class": "CanvasPanel", "children": [
        {"name": "Label", "class": "TextWidget"}, {"name": "RowValue", "class": "TextWidget"}]}})");
  auto* row = MakeOf<OptionRow>(cls);
  ASSERT_NE(row, nullptr);
  row->SetSelectorLabel(DisplayText(WideText(u"Volume")));
  row->SetValueText(DisplayText(WideText(u"Loud")));
  TextWidget* label = row->GetLabelChild();
  TextWidget* value = row->GetValueTextChild();
  ASSERT_TRUE(label && value);
  // The widgets are overwritten behind the row's back, so the refresh can restore "Volume" and
  // "Loud" only from the texts the row stored in its setters.
  label->SetText(DisplayText(WideText(u"stale")));
  value->SetText(DisplayText(WideText(u"stale")));
  row->BaseHandlerE();
  EXPECT_EQ(label->GetText().GetText().View(), u"Volume");
  EXPECT_EQ(value->GetText().GetText().View(), u"Loud");
}

}  // namespace

namespace {

// Covers SyncSize, which works from measured sizes, so its rows carry real paddings and are placed
// on the screen before the call.
class OptionRowSizeTest : public OptionWidgetsTest {
 protected:
  // A row as the shipped rows are built: a padded content box around a label box with the label.
  OptionRow* MakeSizedRow(uint8_t kind, const char* label) {
    ClassRecord* cls = Load("RowSizeRow", R"({"parent": "OptionRow", "children": {
        "name": "ContentBox", "class": "CompositeWidget",
        "defaults": {"ContentPadding": {"Left": 12, "Top": 4, "Right": 12, "Bottom": 4}},
        "children": [{"name": "LabelBox", "class": "StackPanel", "defaults": {"Orientation": 1}, "children": [
          {"name": "Label", "class": "TextWidget", "slot": {"Padding": {"Right": 24}}, "defaults": {"Text": "", "FontSize": 24}}]}]}})");
    auto* row = MakeOf<OptionRow>(cls);
    row->ShowKind(kind);
    row->SetSelectorLabel(DisplayText(WideText::FromUtf8(label)));
    return row;
  }
  // The row in a vertical stack of the given width, on the screen and laid out.
  void Place(OptionRow* row, float width) {
    auto* canvas = Make<CanvasPanel>();
    auto* stack = Make<StackPanel>();
    // The stack gets a fixed width, which is the limit a row's content is later fitted to.
    CastObject<FreePlacementSlot>(canvas->AddChild(stack))->SetSize({width, 400});
    stack->AddChild(row);
    canvas->AddToScreen(0);
    // Without this frame the widgets would have no desired sizes for SyncSize to read.
    Frame();
  }
  static float ContentDesiredWidth(OptionRow* row) { return row->ContentBox.Get()->GetDesiredSize().X; }
};

TEST_F(OptionRowSizeTest, SyncSizeWidensValueRowsOnlyWhenCalledAndFitsANarrowSlot) {
  OptionRow* value = MakeSizedRow(3, "Volume");
  Place(value, 1200);
  // Taken before SyncSize, this is the baseline for both the idle frames and the cached size
  // checked further down.
  const float natural = ContentDesiredWidth(value);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(ContentDesiredWidth(value), natural) << "ticks never widen a row";
  EXPECT_EQ(value->ContentWidth, 0.0f);

  value->SyncSize();
  // SyncSize sets the width, but the desired size follows when the next frame measures the box.
  // The 1200 wide stack leaves room for the full 700.
  Frame();
  EXPECT_EQ(value->ContentWidth, 700.0f);
  EXPECT_EQ(ContentDesiredWidth(value), 700.0f);
  // The row's label margins, 85 and 20, replace the slot padding from the class, whose right side
  // was 24.
  const PanelSlot* labelSlot = value->GetLabelChild()->GetSlot();
  EXPECT_EQ(labelSlot->Padding.Left, 85.0f);
  EXPECT_EQ(labelSlot->Padding.Right, 20.0f);
  EXPECT_EQ(CastObject<SizingSlot>(labelSlot)->SizeRule, 1) << "the label fills the row";
  EXPECT_EQ(value->CachedDesiredSize.X, natural) << "the size seen before the width was applied";

  // A plain row keeps its own width: its content box already holds the label and its padding.
  OptionRow* plain = MakeSizedRow(0, "Resume");
  Place(plain, 1200);
  const float plainNatural = ContentDesiredWidth(plain);
  plain->SyncSize();
  Frame();
  EXPECT_EQ(plain->ContentWidth, 0.0f);
  EXPECT_EQ(ContentDesiredWidth(plain), plainNatural);

  // A label box wider than the stack it sits in (here its padding alone is, as the test folder
  // has no font): the row takes the stack's width.
  OptionRow* narrow = MakeSizedRow(3, "A label wider than the narrow stack");
  Place(narrow, 10);
  // Guards the case itself: the label's right padding of 24 already exceeds the stack's 10. If the
  // box did fit, the checks below would not exercise the narrow path.
  ASSERT_GT(narrow->LabelBox.Get()->GetDesiredSize().X, 10.0f);
  narrow->SyncSize();
  Frame();
  EXPECT_EQ(narrow->ContentWidth, 10.0f);
  EXPECT_EQ(ContentDesiredWidth(narrow), 10.0f);
}

}  // namespace
