/*
 * Sets values on several widgets and checks what they store and what their children then show.
 * Tests load a widget class from JSON text with the fixture's Load, make an instance with MakeOf,
 * set values through methods or plain fields and read the named children back. A number label
 * shows its value at once, while the entry text and the popup take theirs over during a Frame, so
 * those two are added to the screen first. The staged widget needs no JSON and reports to a bound
 * listener instead.
 */
#include <array>

#include "game/framework/AnchoredPopupWidget.h"
#include "game/framework/EntryTextWidget.h"
#include "game/framework/LayeredItemsWidget.h"
#include "game/framework/NumberLabelWidget.h"
#include "game/framework/StagedWidget.h"
#include "game/framework/SummaryPanelWidget.h"
#include "runtime/ui/CanvasPanel.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/PanelSlot.h"
#include "tests/game/framework/OptionWidgetsFixture.h"

namespace {

// Keeps the stages in the order they arrive, so a test can check both how often it was told and
// with what.
class StageListener : public ObjectBase {
  GW_CLASS(StageListener, ObjectBase)
 public:
  std::vector<int> stages;
  void OnStage(uint8_t stage) { stages.push_back(stage); }
};

// The handler is bound by name, so the name registered here has to match the one given to
// AddUniqueDynamicBinding.
GW_DESCRIBE_CLASS(StageListener, d) { d.Function("OnStage", &StageListener::OnStage, {"Stage"}); }

using WidgetValuesTest = OptionWidgetsTest;

TEST_F(WidgetValuesTest, NumberLabelShowsADurationEvenForZeroAndDigitsOtherwise) {
  ClassRecord* cls = Load("NumberTest", R"({"parent": "NumberLabelWidget", "children": {
      "name": "NumberText", "class": "TextWidget"}})");
  auto* number = MakeOf<NumberLabelWidget>(cls);
  number->SetValue(42);
  EXPECT_EQ(number->GetTextChild()->GetText().GetText().View(), u"42");
  // DurationFormat is a plain field; SetValue is called after it so that the text is built in the
  // new form.
  number->DurationFormat = 1;
  number->SetValue(0);
  EXPECT_NE(number->GetTextChild()->GetText().GetText().View(), u"0") << "the duration form, not digits";
  EXPECT_EQ(number->Value, 0);
}

TEST_F(WidgetValuesTest, TheNumberDisplaysSetUpFindsItsNamedChildrenOfTheirClasses) {
  // Loaded before the next class, whose JSON names it by path as the class of ValueA.
  Load("NumberPart", R"({"parent": "NumberLabelWidget"})");
  ClassRecord* cls = Load("NumberWithParts", R"({"parent": "NumberLabelWidget", "children": {
      "name": "Root", "class": "CanvasPanel", "children": [
        {"name": "ValueA", "class": "/Data/ui/NumberPart.NumberPart"}, {"name": "ValueB", "class": "TextWidget"},
        {"name": "Caption", "class": "TextWidget"}, {"name": "Backdrop", "class": "ImageLeafWidget"},
        {"name": "NumberText", "class": "TextWidget"}]}})");
  auto* number = MakeOf<NumberLabelWidget>(cls);
  // A child is kept only when both its name and its class fit. ValueB exists in the tree but is a
  // text, so slot 1 stays null while ValueA fills slot 0.
  number->OnTreeInitialized();
  EXPECT_NE(number->ValueChildren[0].Get(), nullptr);
  EXPECT_EQ(number->ValueChildren[1].Get(), nullptr) << "a text is no number display";
  EXPECT_NE(number->CaptionChild.Get(), nullptr);
  EXPECT_NE(number->BackdropChild.Get(), nullptr);
  EXPECT_NE(number->TextChild.Get(), nullptr);
}

TEST_F(WidgetValuesTest, StagesWrapAtFourAndARoundFromTheLastTellsTheListenersOnce) {
  auto* listener = CreateObject<StageListener>(nullptr, NameValue("StageListener"));
  made_.push_back(listener);
  auto* staged = Make<StagedWidget>();
  AddUniqueDynamicBinding(staged->StageHandlers, listener, NameValue("OnStage"));
  // A time other than 0 shows whether SetStage restarted it: it must survive the ignored call and
  // be 0 after a real change.
  staged->StageTime = 3.0f;
  // A stage out of range becomes 0, not its remainder: 7 modulo 4 would be 3, which would be told
  // to the listener as a change.
  staged->SetStage(7);  // counts as 0: unchanged, nothing happens
  EXPECT_TRUE(listener->stages.empty());
  EXPECT_EQ(staged->StageTime, 3.0f);
  staged->SetStage(3);
  // 4 also becomes 0, but the current stage is now 3, so this is a change and the listener hears
  // 0, not 4.
  staged->SetStage(4);
  EXPECT_EQ(staged->Stage, 0);
  EXPECT_EQ(listener->stages, (std::vector<int>{3, 0}));
  EXPECT_EQ(staged->StageTime, 0.0f);
}

TEST_F(WidgetValuesTest, SummaryPanelMapsTheStatisticsAndKeepsANameThatDiffersOnlyInCase) {
  // Written as a file of its own, so that the number children of the panel below can name it by
  // path.
  folder_.Write("ui/SummaryTestNumber.json", R"({"parent": "NumberLabelWidget", "children": {
      "name": "NumberText", "class": "TextWidget"}})");
  ClassRecord* cls = Load("SummaryTest", R"({"parent": "SummaryPanelWidget", "children": {
      "name": "Root", "class": "StackPanel", "children": [
        {"name": "Number0", "class": "/Data/ui/SummaryTestNumber.SummaryTestNumber"},
        {"name": "Number2", "class": "/Data/ui/SummaryTestNumber.SummaryTestNumber"},
        {"name": "Number4", "class": "/Data/ui/SummaryTestNumber.SummaryTestNumber"},
        {"name": "StatusA", "class": "TextWidget"}]}})");
  auto* summary = MakeOf<SummaryPanelWidget>(cls);
  // The order of the values is not that of the children: child 0 takes index 0, child 2 index 7
  // and child 4 index 3. Nine different values make a mixed-up mapping show. Number1 and Number3
  // are not in this tree, so the call must also cope with absent children.
  summary->ShowStatistics({1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_EQ(summary->GetNumberChild(0)->Value, 1);
  EXPECT_EQ(summary->GetNumberChild(2)->Value, 8) << "child 2 shows the eighth value";
  EXPECT_EQ(summary->GetNumberChild(4)->Value, 4);
  EXPECT_EQ(summary->GetNumberChild(4)->DurationFormat, 1) << "child 4 as a duration";
  EXPECT_EQ(summary->GetNumberChild(0)->DurationFormat, 0);
  summary->SetName(u"Alice");
  // The names are compared without regard to case, so this one counts as unchanged and the first
  // spelling stays.
  summary->SetName(u"ALICE");
  EXPECT_EQ(summary->Name.View(), u"Alice");
  summary->Refresh();
  EXPECT_EQ(summary->FindChildByName(NameValue("StatusA"))->GetVisibility(), WidgetVisibility_Shown)
      << "without its row the first record is shown";
}

TEST_F(WidgetValuesTest, EntryTextAppliesItsDataOnTheNextFrameAndRaisesItsEventOnce) {
  ClassRecord* cls = Load("EntryTextTest", R"({"parent": "EntryTextWidget", "children": {
      "name": "Root", "class": "CanvasPanel", "children": [{"name": "EntryText", "class": "TextWidget"}]}})");
  auto* widget = MakeOf<EntryTextWidget>(cls);
  widget->AddToScreen(0);
  EntryTextData data;
  data.Text = u"Hello";
  data.FontSize = 31;
  data.Colour = {1, 0, 0, 1};
  data.SlotPlacement[0] = 12;
  // Only stores the entry; the child text takes it during the next Frame, which also clears
  // EntryChanged.
  widget->SetEntryData(data);
  widget->EventPending = 1;
  Frame();
  TextWidget* text = widget->GetTextChild();
  EXPECT_EQ(text->FontSize, 31.0f);
  EXPECT_EQ(text->TextColour, (LinearColour{1, 0, 0, 1}));
  // The first number of SlotPlacement becomes the X position in the slot the canvas gave the text.
  EXPECT_EQ(CastObject<FreePlacementSlot>(text->GetSlot())->GetPosition().X, 12.0f);
  EXPECT_EQ(widget->EntryChanged, 0);
  // The count is taken after a second frame, so an event raised again there would give 2.
  Frame();
  EXPECT_EQ(Count("EntryEvent", widget), 1);
  EXPECT_FALSE(text->AutoWrap);
  // The other fields of data are unchanged, so the wrap flag is all that differs from the first
  // entry.
  data.Wrap = 1;
  widget->SetEntryData(data);
  Frame();
  EXPECT_TRUE(text->AutoWrap) << "the entry's wrap flag reaches its text";
}

TEST_F(WidgetValuesTest, LayeredItemsEaseTowardTheirTargetsAndRestackByScale) {
  ClassRecord* cls = Load("LayeredTest", R"({"parent": "LayeredItemsWidget", "children": {
      "name": "Root", "class": "CanvasPanel", "children": [
        {"name": "A", "class": "ImageLeafWidget"}, {"name": "B", "class": "ImageLeafWidget"}]}})");
  auto* layered = MakeOf<LayeredItemsWidget>(cls);
  Widget* a = layered->FindChildByName(NameValue("A"));
  Widget* b = layered->FindChildByName(NameValue("B"));
  // Items and Targets are matched by index, so both lists are filled in the same order.
  layered->Items.Add(a);
  layered->Items.Add(b);
  layered->Targets.Add({{100, 0}, {2, 2}});
  layered->Targets.Add({{0, 0}, {0.5f, 0.5f}});
  layered->EasingSpeed = 2.0f;
  // The share of the way is EasingSpeed times the time step, 2.0 * 0.25 = 0.5. A moves from 0 to
  // 50 and scales from 1 to 1.5; B scales from 1 toward 0.5, so A is the larger one and gets the
  // higher Z order.
  layered->UpdateItems(0.25f);  // half of the way
  EXPECT_EQ(a->GetRenderTranslation(), (WidgetVector2{50, 0}));
  EXPECT_EQ(a->GetRenderScale(), (WidgetVector2{1.5f, 1.5f}));
  EXPECT_EQ(CastObject<FreePlacementSlot>(a->GetSlot())->GetZOrder(), 1) << "the larger item lies on top";
  EXPECT_EQ(CastObject<FreePlacementSlot>(b->GetSlot())->GetZOrder(), 0);
}

TEST_F(WidgetValuesTest, ScrollRangeIsTheContentBeyondTheViewportAndStopsTheScroll) {
  ClassRecord* cls = Load("ScrollPopupTest", R"({"parent": "AnchoredPopupWidget", "children": {
      "name": "Root", "class": "CanvasPanel", "children": [
        {"name": "Viewport", "class": "CanvasPanel", "slot": {"Size": {"X": 100, "Y": 50}}},
        {"name": "Content", "class": "ImageLeafWidget", "defaults": {"ImageSize": {"X": 10, "Y": 80}}}]}})");
  auto* popup = MakeOf<AnchoredPopupWidget>(cls);
  popup->AddToScreen(0);
  Frame();
  // Starts above 0 so that the stop can be seen. The range is the content's height less the
  // viewport's, 80 - 50 = 30.
  popup->ScrollVelocity = 9.0f;
  popup->LayoutPending = 1;
  Frame();  // a pending layout measures on the next frame
  EXPECT_EQ(popup->LayoutPending, 0);
  EXPECT_EQ(popup->ScrollRange, 30.0f);
  EXPECT_EQ(popup->ScrollVelocity, 0.0f);
}

}  // namespace
