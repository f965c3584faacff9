#include <gtest/gtest.h>

#include "game/central/LocationReportComponent.h"
#include "game/central/NormaliseRangeX.h"
#include "game/central/SimpleRootActor.h"
#include "game/central/TwoLimitObject.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/PlacedComponent.h"
#include "tests/support/PhysicsTestLevel.h"
#include "tests/support/TestWorld.h"

namespace {

// An actor with a location report component and an alert object, as placed actors carry them.
class ReportingActor : public Actor {
  GW_CLASS(ReportingActor, Actor)
 public:
  ReportingActor() {
    AssignRootComponent(CreateDefaultSubobject<PlacedComponent>(NameValue("Root")));
    reports = CreateDefaultSubobject<LocationReportComponent>(NameValue("Reports"));
    alert = CreateDefaultSubobject<TwoLimitObject>(NameValue("Alert"));
  }
  LocationReportComponent* reports = nullptr;
  TwoLimitObject* alert = nullptr;
};

class SilentActor : public Actor {
  GW_CLASS(SilentActor, Actor)
 public:
  SilentActor() { alert = CreateDefaultSubobject<TwoLimitObject>(NameValue("Alert")); }
  TwoLimitObject* alert = nullptr;
};

}  // namespace

GW_DESCRIBE_CLASS(ReportingActor, d) { (void)d; }
GW_DESCRIBE_CLASS(SilentActor, d) { (void)d; }

namespace {

TEST(SmallActorsTest, AMarkerActorHasOneRootAndNoTick) {
  TestWorld test;
  test.BeginPlay();
  auto* marker = test.Spawn<SimpleRootActor>(Transform(Rotation(), Vector3(10, 20, 30)));
  ASSERT_NE(marker->GetRootComponent(), nullptr);
  EXPECT_EQ(marker->GetRootComponent()->GetName(), NameValue(SimpleRootActor::RootName));
  EXPECT_FALSE(marker->primaryTick.canEverTick);
  EXPECT_EQ(marker->GetLocation().y, 20.0f);
}

TEST(SmallActorsTest, TheAlertObjectBindsToItsActorsReportsAtTheStartOfPlay) {
  TestWorld test;
  auto* reporting = test.Spawn<ReportingActor>();
  auto* silent = test.Spawn<SilentActor>();
  EXPECT_EQ(reporting->reports->LocationReported.Num(), 0);
  test.BeginPlay();
  ASSERT_EQ(reporting->reports->LocationReported.Num(), 1);
  EXPECT_EQ(reporting->reports->LocationReported.Entries()[0].object.Get(), reporting->alert);
  EXPECT_EQ(reporting->reports->LocationReported.Entries()[0].functionName, NameValue("AlertControllersNear"));
  EXPECT_FALSE(silent->alert->componentTick.canEverTick);
  // Bound, not dormant: the handler is a reflected function of the alert object.
  EXPECT_NE(FindFunctionByName(reporting->alert, NameValue("AlertControllersNear")), nullptr);
  reporting->reports->ReportLocation(Vector3(1, 2, 3), 0.5f);  // nobody to alert: nothing happens
}

TEST(SmallActorsTest, TheTwoLimits) {
  TestWorld test;
  auto* actor = test.Spawn<ReportingActor>();
  const TwoLimitObject& alert = *actor->alert;
  EXPECT_EQ(alert.NearLimit, 2000.0f);
  EXPECT_EQ(alert.FarLimit, 25000.0f);
  EXPECT_TRUE(alert.ShouldAlert(1999.0f, false));
  EXPECT_FALSE(alert.ShouldAlert(2000.0f, false));  // exactly the near limit needs the far rule
  EXPECT_TRUE(alert.ShouldAlert(2000.0f, true));
  EXPECT_FALSE(alert.ShouldAlert(25000.0f, true));
  EXPECT_FALSE(alert.HasClearLine(nullptr, actor));
  EXPECT_FALSE(alert.HasClearLine(actor, nullptr));
  EXPECT_TRUE(alert.HasClearLine(actor, actor));
}

TEST(SmallActorsTest, AWallBetweenTheTwoActorsBlocksTheClearLine) {
  PhysicsTestLevel level;
  auto* source = level.Spawn<ReportingActor>(Transform(Vector3(0, 0, 0)));
  auto* target = level.Spawn<ReportingActor>(Transform(Vector3(600, 0, 0)));
  const TwoLimitObject& alert = *source->alert;
  EXPECT_TRUE(alert.HasClearLine(target, source));
  level.AddBox({300, 0, 0}, {10, 200, 200});
  EXPECT_FALSE(alert.HasClearLine(target, source));
}

struct TwoFloats {
  float X = 0;
  float Y = 0;
};

TEST(SmallActorsTest, NormaliseRangeXKeepsY) {
  const TwoFloats v = NormaliseRangeX(TwoFloats{15.0f, 7.0f}, 10.0f, 20.0f);
  EXPECT_FLOAT_EQ(v.X, 0.5f);
  EXPECT_FLOAT_EQ(v.Y, 7.0f);
  EXPECT_FLOAT_EQ(NormaliseRangeX(TwoFloats{5.0f, 1.0f}, 10.0f, 20.0f).X, -0.5f);
  EXPECT_FLOAT_EQ(NormaliseRangeX(TwoFloats{5.0f, 1.0f}, 10.0f, 10.0f).X, 0.0f);
}

}  // namespace
