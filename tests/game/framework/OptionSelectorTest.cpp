/*
 * Checks how an option selector moves through its options, what it shows and which handlers it
 * calls. The fixture builds a selector with one-letter options and binds one listener to three
 * handler lists, so the recorded strings give the order of broadcasts across them. The tests then
 * drive it by steps, direct index changes, clicks and new option lists, comparing the index, the
 * text in the child widget and the recorded calls.
 */
#include "game/framework/OptionSelector.h"

#include "game/framework/OptionRow.h"
#include "runtime/ui/TextWidget.h"
#include "tests/game/framework/OptionWidgetsFixture.h"

namespace {

class OptionSelectorTest : public OptionWidgetsTest {
 protected:
  // Options are named "A", "B", "C" and so on, which lets a test tell the index from the shown
  // letter. The handlers are bound after SetOptions, so the calls begin with the test's own
  // actions. A count of 0 gives an empty selector.
  OptionSelector* MakeSelector(int32_t count, int32_t index, bool wrap) {
    static ClassRecord* cls = nullptr;
    cls = Load("SelTestSelector", R"({"parent": "OptionSelector", "children": {
        "name": "SizeBox", "class": "CanvasPanel", "children": [
          {"name": "ValueText", "class": "TextWidget", "slot": {"AutoSize": true}, "defaults": {"Text": ""}}]}})");
    auto* selector = MakeOf<OptionSelector>(cls);
    DynamicArray<DisplayText> options;
    for (int32_t i = 0; i < count; ++i) options.Add(DisplayText(WideText(std::u16string(1, u'A' + i))));
    selector->Wrap = wrap;
    selector->SetOptions(options, index, false, 0);
    listener_->Bind(selector->IndexChangedHandlers, "OnIndex");
    listener_->Bind(selector->EndReachedHandlers, "OnEnd");
    listener_->Bind(selector->SteppedHandlers, "OnStepped");
    return selector;
  }
  // Reads the text widget and not the options, so a selector that changed its index without
  // refreshing the display would be caught.
  static std::u16string Shown(OptionSelector* selector) {
    return std::u16string(selector->ValueTextChild->GetText().GetText().View());
  }
};

struct StepCase {
  const char* name;
  int32_t index;
  bool wrap;
  bool next;
  int32_t expectedIndex;
  // The index or end broadcast comes first and the stepped one after it. "stepped:" carries true
  // for a step back and false for a step forward. "end:" carries the index the step would have
  // reached: 0 - 1 = -1 at the front and 2 + 1 = 3 at the back of three options.
  std::vector<std::string> calls;
};

TEST_F(OptionSelectorTest, StepsWrapOrReportTheEndInTheOrderOfTheirBroadcasts) {
  const StepCase cases[] = {
      {"next wraps from the last", 2, true, true, 0, {"index:0", "stepped:false"}},
      {"previous wraps from the first", 0, true, false, 2, {"index:2", "stepped:true"}},
      {"previous stops at the first", 0, false, false, 0, {"end:-1", "stepped:true"}},
      {"next stops at the last", 2, false, true, 2, {"end:3", "stepped:false"}},
      {"next inside", 0, false, true, 1, {"index:1", "stepped:false"}},
  };
  for (const StepCase& c : cases) {
    OptionSelector* selector = MakeSelector(3, c.index, c.wrap);
    listener_->calls.clear();
    if (c.next) {
      selector->StepNext();
    } else {
      selector->StepPrevious();
    }
    EXPECT_EQ(selector->GetIndex(), c.expectedIndex) << c.name;
    EXPECT_EQ(listener_->calls, c.calls) << c.name;
    // The direction is recorded even when the step stopped at an end and the index stayed put.
    EXPECT_EQ(selector->LastStep, c.next ? 1 : -1) << c.name;
  }
}

TEST_F(OptionSelectorTest, IndexQueriesFollowTheWrapRule) {
  OptionSelector* selector = MakeSelector(3, 0, false);
  // Without wrapping, a query at either end answers the current index itself, so callers see no
  // change and no invalid index.
  EXPECT_EQ(selector->GetPreviousIndex(), 0);
  EXPECT_EQ(selector->GetNextIndex(), 1);
  selector->SetIndex(2, false);
  EXPECT_EQ(selector->GetNextIndex(), 2);
  // The queries read the flag when asked, so switching it takes effect without setting the index
  // again: from 2 the next becomes 0.
  selector->Wrap = true;
  EXPECT_EQ(selector->GetNextIndex(), 0);
  selector->SetIndex(0, false);
  EXPECT_EQ(selector->GetPreviousIndex(), 2);
}

TEST_F(OptionSelectorTest, AnIndexOutsideTheOptionsShowsTheEmptySelectionText) {
  OptionSelector* selector = MakeSelector(3, 1, true);
  EXPECT_EQ(Shown(selector), u"B");
  EXPECT_EQ(WideText(OptionSelector::kEmptySelectionText).Length(), 12);
  // The values cover both sides of the valid range 0 to 2, including 3, the first one past it.
  // They all collapse to -1; the requested number is not kept.
  for (int32_t index : {-1, 3, 99, -7}) {
    listener_->calls.clear();
    selector->SetIndex(index, false);
    EXPECT_EQ(selector->GetIndex(), -1) << index;
    EXPECT_EQ(Shown(selector), std::u16string(OptionSelector::kEmptySelectionText)) << index;
    EXPECT_TRUE(listener_->calls.empty()) << "notify clear broadcasts nothing";
    EXPECT_EQ(selector->GetOptionText(index).GetText().View(), std::u16string_view(OptionSelector::kEmptySelectionText));
  }
  // From none, a step forward starts at the first option.
  selector->StepNext();
  EXPECT_EQ(selector->GetIndex(), 0);
  // Options set with an index past their end hold none.
  DynamicArray<DisplayText> two;
  two.Add(DisplayText(WideText(u"x")));
  two.Add(DisplayText(WideText(u"y")));
  // The third argument asks for the broadcast here, so even a selection that ends up as none is
  // reported, as "index:-1".
  selector->SetOptions(two, 5, true, 0);
  EXPECT_EQ(selector->GetIndex(), -1);
  EXPECT_EQ(listener_->calls.back(), "index:-1");
}

TEST_F(OptionSelectorTest, AnEmptySelectorStepsNowhere) {
  OptionSelector* selector = MakeSelector(0, 0, true);
  selector->StepNext();
  selector->StepPrevious();
  // With no options, wrapping has nowhere to go, and neither an index, an end nor a stepped call
  // is made.
  EXPECT_TRUE(listener_->calls.empty());
  EXPECT_EQ(selector->LastStep, -1);
}

TEST_F(OptionSelectorTest, AClickOnTheRightHalfStepsForwardAndExactlyHalfWayCounts) {
  OptionSelector* selector = MakeSelector(3, 0, true);
  // The widget starts at x 100 and is 200 wide, so its middle is at 100 + 200 / 2 = 200. A press
  // at 200 steps forward from 0 to 1, and one at 199 steps back to 0.
  WidgetGeometry geometry = WidgetGeometry::Make({100, 0}, {200, 40}, 1);
  WidgetPointerEvent event;
  event.ScreenPosition = {200, 10};  // the middle
  EXPECT_TRUE(selector->BasePressHandler(geometry, event).Handled);
  EXPECT_EQ(selector->GetIndex(), 1);
  event.ScreenPosition = {199, 10};
  selector->BasePressHandler(geometry, event);
  EXPECT_EQ(selector->GetIndex(), 0);
  selector->ClickStepsDisabled = true;
  // This point is well inside the right half and would step to 1, so an index still at 0 shows
  // that the flag blocked it.
  event.ScreenPosition = {290, 10};
  selector->BasePressHandler(geometry, event);
  EXPECT_EQ(selector->GetIndex(), 0);
}

TEST_F(OptionSelectorTest, SetOptionsChangesTheFontSizeOnlyForAPositiveSize) {
  OptionSelector* selector = MakeSelector(2, 0, true);
  const float before = selector->ValueTextChild->FontSize;
  // Passing the selector's own options back keeps the list as it is. A size of 0 means leave the
  // font alone, while 31 is applied.
  selector->SetOptions(selector->Options, 1, false, 0);
  EXPECT_EQ(selector->ValueTextChild->FontSize, before);
  selector->SetOptions(selector->Options, 1, false, 31);
  EXPECT_EQ(selector->ValueTextChild->FontSize, 31.0f);
}

}  // namespace
