// A segment bar's per-frame step: its segments' parameters close on the panel target and keep the
// bar shown for a while, fading it in and, once idle, out; a low value pulses the bar's tint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/framework/SegmentBars.h"
#include "game/framework/SegmentWidget.h"
#include "runtime/object/Objects.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/ImageWidget.h"
#include "tests/game/screens/ScreenManagerFixture.h"

namespace {

class SegmentBarPulseTest : public ScreenManagerFixture {
 protected:
  template <class T>
  T* Make() {
    return CastObject<T>(manager->MakeWidgetInOwnersWorld(T::StaticClass()));
  }
  // A segment whose image carries a material of its own.
  SegmentWidget* Segment() {
    auto* segment = Make<SegmentWidget>();
    auto* image = CreateObject<ImageWidget>(segment, NameValue(SegmentWidget::kImageChildName));
    image->SetMaterial(CreateObject<MaterialVariant>(nullptr));
    segment->SetRootWidget(image);
    return segment;
  }
  static float Parameter(SegmentWidget* segment, NameValue name) {
    return GetMaterialScalar(segment->GetImageChild()->GetMutableMaterial(), name);
  }
  const WidgetGeometry geometry = WidgetGeometry::Make({0, 0}, {100, 12}, 1.0f);
};

TEST_F(SegmentBarPulseTest, TheSegmentsCloseOnThePanelTargetAndKeepTheBarShown) {
  auto* bar = Make<SegmentBar>();
  SegmentWidget* segment = Segment();
  bar->Segments.Add(segment);
  bar->SetRenderOpacity(0.0f);
  SetBarPanelTarget(bar, 1.0f);
  bar->Tick(geometry, 0.1f);
  const float step = 0.1f * SegmentBar::kGain;
  EXPECT_FLOAT_EQ(Parameter(segment, segment->SecondParameter), step);
  EXPECT_FLOAT_EQ(Parameter(segment, segment->FirstParameter), step) << "rising: the first toward 1";
  EXPECT_FLOAT_EQ(bar->WarnTimer, SegmentBar::kWarnSeconds - 0.1f);
  EXPECT_FLOAT_EQ(bar->GetRenderOpacity(), 0.1f * SegmentBar::kFadeRate) << "fading in";

  float highest = 0.0f;
  for (int i = 0; i < 100; ++i) {
    bar->Tick(geometry, 0.1f);
    highest = std::max(highest, bar->GetRenderOpacity());
  }
  EXPECT_NEAR(Parameter(segment, segment->SecondParameter), 1.0f, SegmentBar::kDeadBand);
  EXPECT_EQ(Parameter(segment, segment->FirstParameter), 0.0f) << "settled: the first dropped back";
  EXPECT_EQ(highest, 1.0f) << "not beyond full";
  EXPECT_EQ(bar->GetRenderOpacity(), 0.0f) << "idle past the warn time: faded out";

  SetBarPanelTarget(bar, 0.0f);
  const float firstBefore = Parameter(segment, segment->FirstParameter);
  bar->Tick(geometry, 0.1f);
  EXPECT_LT(Parameter(segment, segment->SecondParameter), 1.0f - SegmentBar::kDeadBand);
  EXPECT_EQ(Parameter(segment, segment->FirstParameter), firstBefore) << "falling: the first toward 0";

  bar->Tick(geometry, 10.0f);
  EXPECT_GE(Parameter(segment, segment->SecondParameter), 0.0f) << "a long frame does not overshoot";
}

// Once its panel stops moving it, the bar stays for the warn time and then fades out at the fade
// rate, unless SetShown holds it shown.
TEST_F(SegmentBarPulseTest, AnIdlePanelBarFadesOutUnlessHeldShown) {
  for (const bool held : {false, true}) {
    auto* bar = Make<SegmentBar>();
    bar->Segments.Add(Segment());
    SetBarPanelTarget(bar, 0.0f);  // already there: idle from the start
    bar->SetRenderOpacity(1.0f);
    bar->Shown = held;
    bar->WarnTimer = 0.15f;
    bar->Tick(geometry, 0.1f);
    EXPECT_EQ(bar->GetRenderOpacity(), 1.0f) << "held " << held << ": the warn time still runs";
    bar->Tick(geometry, 0.1f);
    EXPECT_FLOAT_EQ(bar->GetRenderOpacity(), held ? 1.0f : 1.0f - 0.1f * SegmentBar::kFadeRate) << "held " << held;
  }
}

TEST_F(SegmentBarPulseTest, ALowValuePulsesTheTintAndAnyOtherEndsThePulse) {
  struct Case {
    const char* name;
    float target, threshold, opacity;
    bool pulses;
  };
  const Case cases[] = {
      {"below the threshold", 0.25f, 0.5f, 1.0f, true},
      {"at the threshold", 0.5f, 0.5f, 1.0f, true},
      {"a target of 0", 0.0f, 0.5f, 1.0f, false},
      {"above the threshold", 0.6f, 0.5f, 1.0f, false},
      {"an invisible bar", 0.25f, 0.5f, 0.0f, false},
      {"no threshold", 0.25f, 0.0f, 1.0f, false},
  };
  for (const Case& c : cases) {
    auto* bar = Make<SegmentBar>();
    bar->Pulsing = 1;
    bar->SetColour(0.5f, 0.5f, 0.5f, c.opacity);
    bar->PanelTarget = c.target;
    bar->WarnThreshold = c.threshold;
    bar->Tick(geometry, 0.1f);
    EXPECT_EQ(bar->Pulsing, c.pulses ? 1 : 0) << c.name;
    EXPECT_EQ(bar->GetRenderOpacity(), c.opacity) << c.name << ": the pulse tints, the opacity stays";
    if (!c.pulses) {
      EXPECT_EQ(bar->GetColour().G, 1.0f) << c.name << ": the tint is back to white";
    }
  }
  // At the threshold the pulse stands still halfway between the two colours (its slowest rate).
  auto* bar = Make<SegmentBar>();
  bar->PanelTarget = bar->WarnThreshold = 0.5f;
  bar->Tick(geometry, 0.1f);
  const float halfway = (SegmentBar::kFirstWarningColour.G + SegmentBar::kSecondWarningColour.G) * 0.5f;
  EXPECT_FLOAT_EQ(bar->GetColour().G, halfway);
}

}  // namespace
