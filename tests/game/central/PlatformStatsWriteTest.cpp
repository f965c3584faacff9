#include "game/central/PlatformStats.h"

#include <gtest/gtest.h>

#include "game/central/WorldHub.h"
#include "runtime/save/PlatformUserService.h"
#include "tests/support/HubTestFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class PlatformStatsWriteTest : public HubTestFixture {
 protected:
  void Use(const PlatformServiceSetup& setup) {
    SetPlatformUserServicePresent(true, setup);
    hub = MakeHub();
  }
  PlatformStatsInterface& Stats() { return *GetPlatformUserService()->GetStats(); }
  float Queued(const char* name) const {
    const float* value = hub->QueuedStatValues.Find(NameValue(name));
    return value ? *value : -1.0f;
  }
  TravelRecordingHub* hub = nullptr;
};

TEST_F(PlatformStatsWriteTest, TwoValuesBeforeTheFirstWriteStartsAreTwoWritesAndTheLaterWins) {
  PlatformServiceSetup setup;
  setup.writeState = 0;  // the service has not begun the first write
  Use(setup);
  PlatformStats::QueueValue(hub, WideText(u"Steps"), 1.0f);
  PlatformStatsWriteHolder first = hub->StatsWriteInFlight;
  PlatformStats::QueueValue(hub, WideText(u"Steps"), 4.0f);
  EXPECT_EQ(Stats().GetWriteCount(), 2);
  EXPECT_NE(hub->StatsWriteInFlight.Get(), first.Get()) << "the second request replaces the first";
  EXPECT_EQ(Queued("Steps"), 4.0f);
  DeliverPlatformCompletions();
  const std::vector<PlatformStatEntry> stored = Stats().ReadUserStats(*GetPlatformUserService()->GetIdentity()->GetUniqueUserId(0));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].value, 4.0f);
}

TEST_F(PlatformStatsWriteTest, AValueWhileAWriteIsInProgressIsRefusedAndNotQueued) {
  Use({});
  PlatformStats::QueueValue(hub, WideText(u"Steps"), 1.0f);
  ASSERT_EQ(hub->StatsWriteInFlight->State, 1);
  LogCapture log;
  PlatformStats::QueueValue(hub, WideText(u"Jumps"), 2.0f);
  EXPECT_EQ(Stats().GetWriteCount(), 1);
  EXPECT_EQ(Queued("Jumps"), -1.0f);
  EXPECT_EQ(log.Count(LogVerbosity::Display, "write busy"), 1);
}

TEST_F(PlatformStatsWriteTest, EachMissingPartStopsTheValueWithItsOwnMessage) {
  const struct {
    const char* what;
    bool present;
    PlatformServiceSetup setup;
    const char* message;
  } cases[] = {
      {"no service", false, {}, "no service"},
      {"no identity", true, {.identity = false}, "no platform identity"},
      {"no user id", true, {.userHasId = false}, "no signed-in user"},
      {"no statistics", true, {.stats = false}, "write busy"},
  };
  for (const auto& c : cases) {
    Use(c.setup);
    if (!c.present) SetPlatformUserServicePresent(false);
    LogCapture log;
    PlatformStats::QueueValue(hub, WideText(u"Steps"), 1.0f);
    EXPECT_EQ(log.Count(LogVerbosity::Display, c.message), 1) << c.what;
    EXPECT_EQ(Queued("Steps"), -1.0f) << c.what;
    EXPECT_FALSE(hub->StatsWriteInFlight) << c.what;
  }
}

}  // namespace
