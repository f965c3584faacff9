#include "game/central/PlatformStats.h"

#include <gtest/gtest.h>

#include "game/central/WorldHub.h"
#include "runtime/save/PlatformUserService.h"
#include "tests/support/HubTestFixture.h"

namespace {

// The service's own write state: while the first write has not begun, a second request replaces
// it. (A value offered while a write is in flight waits on the hub: PlatformStatsTest.)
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

}  // namespace
