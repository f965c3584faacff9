// The small widget kinds: the arrow stepper's halves, release and leave; the pending text shown
// once unless locked; the delayed fade starting once and held by a linked object; the pause tint;
// the offset value.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/central/CentralAccess.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/framework/SmallWidgetKinds.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/world/WorldQueries.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

// Calls the handlers and Tick of small widgets directly with chosen pointer positions, time steps
// and flags, so that results do not hang on real frames. What a widget raises is read from the
// process-wide script event log, which has to be cleared just before the action under test because
// it holds everything since the last clear. Fades run in a per-object list that the test advances
// itself, apart from the widget's own Tick.
class SmallWidgetKindsTest : public ScreenManagerFixture {
 protected:
  template <class T>
  T* Make() {
    return CastObject<T>(manager->MakeWidgetInOwnersWorld(T::StaticClass()));
  }
  // The script events raised since the last clear, as (name, first parameter).
  static std::vector<std::pair<std::string, int64_t>> Events() {
    // Only the first parameter byte is kept, with -1 for an event without parameters. That is
    // enough for one-byte flags; the offset test reads its float from the raw bytes instead.
    std::vector<std::pair<std::string, int64_t>> out;
    for (const ScriptEventRecord& e : GetProcessScriptEventLog().Entries())
      out.emplace_back(e.eventName.ToNarrowString(), e.parameters.empty() ? -1 : int64_t(e.parameters[0]));
    return out;
  }
};

TEST_F(SmallWidgetKindsTest, TheArrowStepperStepsByTheHalfPressedAndEndsThePressOnReleaseOrLeave) {
  auto* stepper = Make<ArrowStepperWidget>();
  ASSERT_NE(stepper, nullptr);
  // Left edge 100 and width 200 put the middle at 100 + 200 / 2 = 200, the boundary the cases
  // below are built around.
  stepper->Arrange(WidgetGeometry::Make({100, 0}, {200, 40}, 1));
  const std::string positive = GameWidgetBase::FirePrimaryPositiveEvent.Name().ToNarrowString();
  const std::string negative = GameWidgetBase::FirePrimaryNegativeEvent.Name().ToNarrowString();
  struct Case {
    float x;
    // A value of 0 starts a press in that direction and 1 ends it. A press at 250 therefore gives
    // positive 0 and negative 1: it starts forward and makes sure back is ended.
    int64_t positiveValue, negativeValue;
  };
  // The middle is at 200: right of it steps forward, at it or left of it back.
  for (const Case& c : {Case{250, 0, 1}, Case{150, 1, 0}, Case{200, 1, 0}}) {
    // Cleared in each pass, so the exact comparison sees just the two events of this press.
    GetProcessScriptEventLog().Clear();
    WidgetPointerEvent press;
    press.ScreenPosition = {c.x, 20};
    EXPECT_TRUE(stepper->BasePressHandler(stepper->GetCachedGeometry(), press).Handled) << c.x;
    EXPECT_EQ(Events(), (std::vector<std::pair<std::string, int64_t>>{{positive, c.positiveValue},
                                                                        {negative, c.negativeValue}}))
        << c.x;
    EXPECT_EQ(stepper->Pressed, 1);
  }
  GetProcessScriptEventLog().Clear();
  EXPECT_FALSE(stepper->BaseReleaseHandler(stepper->GetCachedGeometry(), WidgetPointerEvent()).Handled);
  EXPECT_EQ(UiApplication::Get().GetLastPressEndCode(), 3);
  // A release ends both directions, whichever half was pressed, with the negative one first. The
  // comparison is on order as well as content.
  EXPECT_EQ(Events(), (std::vector<std::pair<std::string, int64_t>>{{negative, 1}, {positive, 1}}));
  EXPECT_EQ(stepper->Pressed, 1) << "a release keeps the pressed flag";

  GetProcessScriptEventLog().Clear();
  stepper->BasePointerLeave(WidgetPointerEvent());
  // The flag was still set after the release, so leaving ends both directions once more and then
  // clears it.
  EXPECT_EQ(Events().size(), 2u);
  EXPECT_EQ(stepper->Pressed, 0);
  GetProcessScriptEventLog().Clear();
  stepper->BasePointerLeave(WidgetPointerEvent());
  EXPECT_TRUE(Events().empty()) << "leaving unpressed raises nothing";
}

TEST_F(SmallWidgetKindsTest, APendingTextShowsOnceAndWaitsWhileLocked) {
  auto* widget = Make<PendingTextWidget>();
  ASSERT_NE(widget, nullptr);
  // The text is found by this name, and here it is the root itself, with no panel around it.
  auto* text = CreateObject<TextWidget>(widget, NameValue(PendingTextWidget::kTextName));
  widget->SetRootWidget(text);
  widget->Locked = 1;
  widget->SetPendingText(DisplayText(WideText(u"Hello")));
  widget->Tick(WidgetGeometry(), 0.1f);
  EXPECT_TRUE(text->GetText().GetText().IsEmpty()) << "locked";
  // The pending flag survives the locked tick, which is what lets the same text appear after
  // unlocking without being set again.
  EXPECT_EQ(widget->TextPending, 1);
  widget->Locked = 0;
  widget->Tick(WidgetGeometry(), 0.1f);
  EXPECT_EQ(text->GetText().GetText().ToUtf8(), "Hello");
  EXPECT_EQ(widget->TextPending, 0);
  // A different text is put in by hand; if the next tick wrote the pending text again, "Hello"
  // would replace it.
  text->SetText(DisplayText(WideText(u"Other")));
  widget->Tick(WidgetGeometry(), 0.1f);
  EXPECT_EQ(text->GetText().GetText().ToUtf8(), "Other") << "shown once";

  // Without a text child the pending text is dropped, not kept for ever.
  auto* bare = Make<PendingTextWidget>();
  bare->SetPendingText(DisplayText(WideText(u"Lost")));
  bare->Tick(WidgetGeometry(), 0.1f);
  // The flag is cleared even though there was no child to show the text in.
  EXPECT_EQ(bare->TextPending, 0);
}

TEST_F(SmallWidgetKindsTest, TheDelayedFadeStartsOnceAfterItsDelayUnlessALinkedObjectHoldsIt) {
  auto* widget = Make<DelayedFadeWidget>();
  ASSERT_NE(widget, nullptr);
  widget->FadeDelay = 1.0f;
  widget->FadeSeconds = 2.0f;
  // Any live object serves as the link. The tick of 5 seconds is well past the delay of 1, so an
  // Elapsed of 0 shows that held time is not counted.
  widget->LinkedObject.Set(hub);
  widget->Tick(WidgetGeometry(), 5.0f);
  EXPECT_EQ(widget->Elapsed, 0.0f) << "held by its linked object";
  widget->LinkedObject.Reset();
  // 0.6 is still short of the delay of 1.0. The second tick brings the total to 1.2 and starts the
  // fade.
  widget->Tick(WidgetGeometry(), 0.6f);
  EXPECT_EQ(widget->ShownFlag, 1);
  widget->Tick(WidgetGeometry(), 0.6f);
  EXPECT_EQ(widget->ShownFlag, 0);
  // Once the fade has started, Elapsed holds the largest float as a mark and no longer a time.
  EXPECT_EQ(widget->Elapsed, FLT_MAX);
  PerObjectEntryList* list = GetPerObjectEntryList(widget);
  ASSERT_NE(list, nullptr);
  // The list, not the widget's Tick, moves the fade: 1 of 2 seconds takes the opacity from 1 to
  // 0.5.
  list->Update(1.0f);
  EXPECT_NEAR(widget->GetRenderOpacity(), 0.5f, 1e-4f) << "half of the two-second fade";
  widget->SetRenderOpacity(1.0f);
  widget->Tick(WidgetGeometry(), 10.0f);
  // The first fade has 1 second left, so 3 seconds finish it and overwrite the opacity set by hand
  // above.
  list->Update(3.0f);
  EXPECT_EQ(widget->GetRenderOpacity(), 0.0f) << "the first fade runs out";
  widget->SetRenderOpacity(1.0f);
  // With the first fade finished, nothing in the list may write the opacity, so the hand-set 1 has
  // to stay.
  list->Update(3.0f);
  EXPECT_EQ(widget->GetRenderOpacity(), 1.0f) << "no second fade started";
}

TEST_F(SmallWidgetKindsTest, ThePauseTintDimsAVisibleWidgetWhilePausedAndRestoresAFadedOneAfter) {
  auto* widget = Make<PauseTintedWidget>();
  ASSERT_NE(widget, nullptr);
  SetGamePaused(hub, true);
  widget->Tick(WidgetGeometry(), 0.1f);
  EXPECT_EQ(widget->GetColour(), PauseTintedWidget::kPausedColour);
  // Opacity 0 makes the widget invisible, and the colour below matches neither of the two tints,
  // so a later change of colour can be told apart.
  widget->SetRenderOpacity(0.0f);
  widget->SetColour(0.2f, 0.2f, 0.2f, 0.0f);
  widget->Tick(WidgetGeometry(), 0.1f);
  EXPECT_EQ(widget->GetRenderOpacity(), 0.0f) << "an invisible widget is left alone while paused";
  SetGamePaused(hub, false);
  // The opacity is still 0 here, so the running colour comes back even for a widget that the
  // paused tick left alone.
  widget->Tick(WidgetGeometry(), 0.1f);
  EXPECT_EQ(widget->GetColour(), PauseTintedWidget::kRunningColour);
}

TEST_F(SmallWidgetKindsTest, TheOffsetValueRaisesTheValuePlusItsOffset) {
  auto* widget = Make<OffsetValueWidget>();
  ASSERT_NE(widget, nullptr);
  widget->Offset = 2.5f;
  GetProcessScriptEventLog().Clear();
  widget->RaiseValue(1.0f);
  const auto& entries = GetProcessScriptEventLog().Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].eventName, OffsetValueWidget::ValueEvent.Name());
  // The size is checked before the copy, so memcpy reads exactly the bytes the event carried.
  ASSERT_EQ(entries[0].parameters.size(), sizeof(float));
  float raised = 0;
  std::memcpy(&raised, entries[0].parameters.data(), sizeof raised);
  // The value 1.0 plus the offset 2.5 gives 3.5.
  EXPECT_FLOAT_EQ(raised, 3.5f);
}

}  // namespace
