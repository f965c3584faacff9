// Filling a segment bar: the first count segments filled, the rest empty, the newest filled one
// lit at once or after the bar's flash delay; delayed fills wait on timers that hold their
// segment weakly.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/framework/SegmentBars.h"
#include "game/framework/SegmentWidget.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/object/Objects.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/WorldQueries.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

// Builds bars from bare segments and moves the world's timers by hand, so delayed fills run at
// exact moments without real frames.
class SegmentFillTest : public ScreenManagerFixture {
 protected:
  template <class T>
  T* Make() {
    return CastObject<T>(manager->MakeWidgetInOwnersWorld(T::StaticClass()));
  }
  SegmentBar* BarOf(int32_t segments) {
    auto* bar = Make<SegmentBar>();
    for (int32_t i = 0; i < segments; ++i) bar->Segments.Add(Make<SegmentWidget>());
    return bar;
  }
  static std::vector<int> States(const SegmentBar* bar) {
    std::vector<int> states;
    // Each weak pointer is followed without a check, so this must not be called once a segment of
    // the bar has been destroyed.
    for (const WeakObjectPtr<SegmentWidget>& segment : bar->Segments) states.push_back(segment->State);
    return states;
  }
  // Runs the timers alone. The segments are not ticked, so their states change through the fill
  // and not through their own animation.
  void Advance(float seconds) { GetWorldTimerService(hub)->Tick(seconds); }
};

TEST_F(SegmentFillTest, TheCountFillsItsSegmentsAndLightsTheNewestOnceItGrows) {
  // In the expected states 2 is filled, 3 is empty and 1 is the newly lit segment. Going from 0 to
  // 3 of 5 fills the first two, lights the third and empties the rest; with a flash delay the
  // third is 2 until the delay has passed. Going from 4 to 3 is no growth, so nothing lights.
  struct Case {
    const char* name;
    int32_t currentCount;
    int32_t count;
    float flashDelay;
    std::vector<int> now;
    std::vector<int> later;  // after the flash delay
  };
  const Case cases[] = {
      {"3 of 5, lit at once", 0, 3, 0.0f, {2, 2, 1, 3, 3}, {2, 2, 1, 3, 3}},
      {"3 of 5, lit after the delay", 0, 3, 0.5f, {2, 2, 2, 3, 3}, {2, 2, 1, 3, 3}},
      {"lowering lights nothing", 4, 3, 0.0f, {2, 2, 2, 3, 3}, {2, 2, 2, 3, 3}},
      {"below 1 empties all", 2, 0, 0.0f, {3, 3, 3, 3, 3}, {3, 3, 3, 3, 3}},
      {"above the segments fills all", 0, 9, 0.0f, {2, 2, 2, 2, 1}, {2, 2, 2, 2, 1}},
  };
  for (const Case& c : cases) {
    SegmentBar* bar = BarOf(5);
    bar->CurrentCount = c.currentCount;
    bar->FlashDelay = c.flashDelay;
    StaggerEntryActions(bar, c.count, true, 0.0f);
    EXPECT_EQ(States(bar), c.now) << c.name;
    // Longer than the 0.5 s flash delay used above, so a waiting flash has run by the second
    // comparison.
    Advance(0.6f);
    EXPECT_EQ(States(bar), c.later) << c.name;
    // The bar stores the clamped count: 9 on a bar of five is kept as 5, which is what the next
    // call compares against to detect growth.
    EXPECT_EQ(bar->CurrentCount, std::clamp(c.count, 0, 5)) << c.name;
    EXPECT_EQ(bar->FlashSegment.Get(), nullptr) << c.name;
  }
}

TEST_F(SegmentFillTest, ADelayedFillWaitsAndASegmentGoneMeanwhileIsSkipped) {
  SegmentBar* bar = BarOf(3);
  StaggerEntryActions(bar, 1, true, 0.25f);
  // The newest filled segment lights at once (no flash delay); the others wait.
  EXPECT_EQ(States(bar), (std::vector<int>{1, 0, 0}));
  // Destroyed while its fill is still waiting. The timer must notice this when it runs, and the
  // other segments must still get their states.
  Destroy(bar->Segments[2].Get());
  Advance(0.3f);
  // The segments are read one by one because States would follow the pointer to the destroyed one.
  EXPECT_EQ(bar->Segments[0]->State, 2) << "the delayed fill came later and set the final state";
  EXPECT_EQ(bar->Segments[1]->State, 3);
}

TEST_F(SegmentFillTest, ASegmentStateShowsInItsMaterialOnlyWhenImmediate) {
  auto* segment = Make<SegmentWidget>();
  segment->SetState(3, true);
  EXPECT_EQ(segment->SecondValue, 0.0f);
  // Without the immediate flag the state changes at once but the displayed value does not:
  // Animating is set and later ticks have to move it.
  segment->SetState(2, false);
  EXPECT_EQ(segment->State, 2);
  EXPECT_EQ(segment->Animating, 1);
  EXPECT_EQ(segment->SecondValue, 0.0f) << "animated: nothing shown yet";
  segment->SetState(0, true);
  EXPECT_EQ(segment->SecondValue, 0.0f) << "a cleared segment keeps its second value";
  EXPECT_EQ(segment->Animating, 0);
  segment->SetState(1, true);
  EXPECT_EQ(segment->SecondValue, 1.0f);

  // A bar without segments is enough, since setting the target merely stores it and marks the bar
  // as animating; the movement itself belongs to Tick.
  SegmentBar* bar = BarOf(0);
  SetBarPanelTarget(bar, 0.75f);
  EXPECT_EQ(bar->PanelTarget, 0.75f);
  EXPECT_EQ(bar->PanelAnimating, 1);
}

TEST_F(SegmentFillTest, ASegmentGlidesItsTwoParametersTowardItsStateAndStopsThere) {
  ClassRecord* shipped = LoadClassByPath(WideText(u"/Data/ui/StatusSegment.StatusSegment"), Widget::StaticClass());
  ASSERT_NE(shipped, nullptr);
  // Each case starts from two parameter values and runs a number of 0.1 s frames. Lighting over 10
  // s for 10 frames gives 1.0 / 10 = 0.1. Lighting over 0.5 s for 20 frames reaches full, switches
  // to state 2, and the first parameter falls back to 0. Clearing ignores the 10 s and takes off
  // the frame time: 0.5 - 3 * 0.1 = 0.2, with the second left at 0.4. A transition time of 0
  // finishes in one frame.
  struct Case {
    const char* name;
    uint8_t state;
    float seconds;  // AnimationSeconds
    float first, second;  // where the glide starts
    int32_t frames;       // of 0.1 s
    float endFirst, endSecond;
    uint8_t endState, endAnimating;
  };
  const Case cases[] = {
      {"lighting with a long transition rises slowly", 1, 10.0f, 0.0f, 0.0f, 10, 0.1f, 0.1f, 1, 1},
      {"lit hands over to filled and stops there", 1, 0.5f, 0.0f, 0.0f, 20, 0.0f, 1.0f, 2, 0},
      {"clearing lowers the light by the frame time", 0, 10.0f, 0.5f, 0.4f, 3, 0.2f, 0.4f, 0, 1},
      {"emptying without a transition time is over at once", 3, 0.0f, 1.0f, 1.0f, 1, 0.0f, 0.0f, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* segment = CastObject<SegmentWidget>(manager->MakeWidgetInOwnersWorld(shipped));
    ASSERT_NE(segment, nullptr);
    ImageWidget* image = segment->GetImageChild();
    ASSERT_NE(image, nullptr);
    // Each case gets a material of its own, so values written by one cannot leak into the next.
    image->Material = CreateObject<MaterialVariant>(image);
    MutableMaterial* material = image->GetMutableMaterial();
    ASSERT_NE(material, nullptr);
    material->SetNamedScalar(segment->FirstParameter, c.first);
    material->SetNamedScalar(segment->SecondParameter, c.second);
    // The segment keeps its own copy of the second parameter, so the starting value has to be
    // written to both places.
    segment->SecondValue = c.second;
    segment->AnimationSeconds = c.seconds;
    // Comes after the starting values are in place and is not immediate, so the ticks below do the
    // moving.
    segment->SetState(c.state, false);
    for (int32_t i = 0; i < c.frames; ++i) segment->Tick(WidgetGeometry{}, 0.1f);
    // Many small float steps add up to a rounding error, hence the tolerance.
    EXPECT_NEAR(material->GetNamedScalar(segment->FirstParameter), c.endFirst, 1e-4f);
    EXPECT_NEAR(material->GetNamedScalar(segment->SecondParameter), c.endSecond, 1e-4f);
    EXPECT_EQ(segment->State, c.endState);
    EXPECT_EQ(segment->Animating, c.endAnimating);
  }
}

}  // namespace
