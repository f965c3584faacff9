/*
 * Checks four small widget operations in isolation: stacking by scale, one step of scroll
 * momentum, cues on opacity changes and queries to the platform user service. Each test makes its
 * objects through the fixture, sets their public fields directly, runs the operation and reads the
 * fields back. The query test also switches the shared platform service, and puts it back to
 * present at its end.
 */
#include "game/framework/PlatformQueryWidget.h"
#include "runtime/save/PlatformUserService.h"
#include "game/framework/LayeredItemsWidget.h"
#include "game/framework/ScrollMomentum.h"

#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/ImageLeafWidget.h"
#include "runtime/ui/PanelSlot.h"
#include "runtime/ui/ScrollContainer.h"
#include "tests/runtime/ui/UiTestSupport.h"

namespace {

using SmallOperationsTest = UiTest;

TEST_F(SmallOperationsTest, RestackingOrdersItemsByScale) {
  auto* layered = Make<LayeredItemsWidget>();
  auto* canvas = Make<CanvasPanel>();
  const float scales[] = {1.2f, 0.8f, 1.0f};
  for (float scale : scales) {
    auto* item = Make<ImageLeafWidget>();
    canvas->AddChild(item);
    item->SetRenderScale({scale, scale});
    layered->Items.Add(item);
  }
  layered->RestackItems();
  // Z-orders rank the scales from small to large: 0.8 gets 0, 1.0 gets 1, 1.2 gets 2. They are
  // listed by index in Items, which keeps its order; a sorted array would read 0, 1, 2 here.
  const int32_t expected[] = {2, 0, 1};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(CastObject<FreePlacementSlot>(layered->Items[i]->GetSlot())->GetZOrder(), expected[i]) << i;
}

TEST_F(SmallOperationsTest, ScrollMomentumClampsAtTheEndsAndSkipsTheClampOutsideAScrollContainer) {
  struct Case {
    float start;
    float contentHeight;
    float velocity;
    float expectedPosition;
    bool stopped;
  };
  // A 300-high viewport: content 1000 ends at 700; content 100 gives a limit of -200.
  const Case cases[] = {{690, 1000, 5000, 700, true}, {5, 1000, -5000, 0, true}, {10, 100, 50, -200, true},
                        {300, 1000, 100, 300, false}};
  for (const Case& c : cases) {
    auto* canvas = Make<CanvasPanel>();
    auto* container = Make<ScrollContainer>();
    CastObject<FreePlacementSlot>(canvas->AddChild(container))->SetSize({400, 300});
    auto* content = Make<ImageLeafWidget>();
    content->SetImageSize({400, c.contentHeight});
    container->AddChild(content);
    canvas->AddToScreen(0);
    // The frame runs before the offset is set, so that the container and its content have their
    // sizes when the scroll limit is needed.
    Frame();
    container->SetScrollOffset(c.start);
    float offset = 0, velocity = c.velocity;
    // Starting at 690 with velocity 5000, the step would pass 700, so it stops there and zeroes
    // both velocity and offset. From 300 with velocity 100 it stays between the ends, and only
    // forward movement is checked.
    StepScrollMomentum(content, offset, velocity, 0.1f);
    if (c.stopped) {
      EXPECT_EQ(container->ScrollOffset, c.expectedPosition) << c.start;
      EXPECT_EQ(velocity, 0.0f) << c.start;
      EXPECT_EQ(offset, 0.0f) << c.start;
    } else {
      EXPECT_GT(container->ScrollOffset, c.start) << "moving on";
    }
  }
  auto* loose = Make<ImageLeafWidget>();
  float offset = 0, velocity = 50;
  StepScrollMomentum(loose, offset, velocity, 0.1f);
  EXPECT_GT(offset, 0.0f) << "no container: only the glide";
  // A null widget has no expectation of its own: the call only has to return.
  StepScrollMomentum(nullptr, offset, velocity, 0.1f);
}

}  // namespace

#include "game/framework/CueFadeWidget.h"

namespace {

TEST_F(SmallOperationsTest, CuesPlayWhenTheOpacityCrossesZero) {
  auto* widget = Make<CueFadeWidget>();
  auto* show = Make<ImageLeafWidget>();  // any object serves as a cue here
  auto* hide = Make<ImageLeafWidget>();
  widget->ShowCue = WeakObjectRef(show);
  widget->HideCue = WeakObjectRef(hide);
  struct Case {
    float from;
    float to;
    ObjectBase* cue;
  };
  const Case cases[] = {{0.5f, 0.8f, nullptr}, {0.0f, 0.1f, show}, {0.1f, 0.0f, hide}, {0.0f, 0.0f, nullptr}};
  for (const Case& c : cases) {
    widget->SetRenderOpacity(c.from);
    // Triggered cues pile up from case to case, so each case compares with the count taken just
    // before its own SetOpacity.
    const size_t before = UiApplication::Get().GetTriggeredCues().size();
    widget->SetOpacity(c.to);
    const auto& cues = UiApplication::Get().GetTriggeredCues();
    EXPECT_EQ(widget->GetRenderOpacity(), c.to);
    if (!c.cue) {
      EXPECT_EQ(cues.size(), before) << c.from << " -> " << c.to;
    } else {
      ASSERT_EQ(cues.size(), before + 1) << c.from << " -> " << c.to;
      EXPECT_EQ(cues.back().Cue.Get(), c.cue);
    }
  }
}

}  // namespace

namespace {

TEST_F(SmallOperationsTest, PlatformQueriesGoOnlyToKnownLocalUsersAndAnswerALiveWidget) {
  SetPlatformUserServicePresent(true);
  auto* widget = Make<PlatformQueryWidget>();
  for (int32_t index : {-1, 1, 5}) {
    widget->StartQueryFor(index);
    EXPECT_EQ(widget->StartedQueries, 0) << "the one local user is number 0; index " << index;
  }
  widget->StartQuery();
  EXPECT_EQ(widget->StartedQueries, 1);
  EXPECT_EQ(widget->LastQueryCode, -1) << "the answer comes on delivery, not inside the call";
  DeliverPlatformCompletions();
  EXPECT_EQ(widget->LastQueriedUser, 0);
  EXPECT_EQ(widget->LastQueryCode, 0);

  // Made outside the fixture's list, which would destroy it again.
  auto* gone = CastObject<PlatformQueryWidget>(CreateWidgetOfClass(PlatformQueryWidget::StaticClass(), 0, nullptr, nullptr));
  gone->StartQueryFor(0);
  // Destroyed while its query is still waiting, so the delivery below meets a widget that is gone.
  Destroy(gone);
  EXPECT_EQ(DeliverPlatformCompletions(), 1) << "a destroyed widget's completion runs and reaches nothing";

  SetPlatformUserServicePresent(false);
  widget->StartQuery();
  EXPECT_EQ(widget->StartedQueries, 1) << "no service: no query";
  SetPlatformUserServicePresent(true);
}

}  // namespace
