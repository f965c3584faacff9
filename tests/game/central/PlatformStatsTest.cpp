#include "game/central/PlatformStats.h"

#include <gtest/gtest.h>

#include <string>

#include "game/central/BoundCallbackObject.h"
#include "game/central/WorldHub.h"
#include "tests/support/HubTestFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class PlatformStatsTest : public HubTestFixture {
 protected:
  // What the platform stored for local user 0, as "name=value" lines.
  std::string Stored() const {
    PlatformService* service = GetPlatformUserService();
    PlatformUserIdHolder id = service->GetIdentity()->GetUniqueUserId(0);
    std::string text;
    for (const PlatformStatEntry& entry : service->GetStats()->ReadUserStats(*id))
      text += Utf16ToUtf8(entry.name.View()) + "=" + std::to_string(static_cast<int>(entry.value)) + " ";
    return text;
  }
};

TEST_F(PlatformStatsTest, ValuesOfferedWhileAWriteIsInProgressAreWrittenAfterIt) {
  TravelRecordingHub* hub = MakeHub();
  PlatformStatsHolder stats = GetPlatformUserService()->GetStats();
  // Three values in one frame: the first write is in progress when the others come.
  PlatformStats::QueueValue(hub, WideText(u"MeterA"), 1.0f);
  PlatformStats::QueueValue(hub, WideText(u"MeterB"), 2.0f);
  PlatformStats::QueueValue(hub, WideText(u"MeterC"), 3.0f);
  EXPECT_EQ(stats->GetWriteCount(), 1);
  // Each completion starts the next write, which completes at the next delivery.
  for (int frame = 0; frame < 4; ++frame) DeliverPlatformCompletions();
  EXPECT_EQ(stats->GetWriteCount(), 3);
  EXPECT_EQ(Stored(), "MeterA=1 MeterB=2 MeterC=3 ");
  EXPECT_EQ(hub->QueuedStatValues.Num(), 3);
  EXPECT_TRUE(hub->PendingStatValues.IsEmpty());
}

TEST_F(PlatformStatsTest, AValueOfferedTwiceWhileBusyWaitsOnceWithTheLaterValue) {
  TravelRecordingHub* hub = MakeHub();
  PlatformStats::QueueValue(hub, WideText(u"MeterA"), 1.0f);
  PlatformStats::QueueValue(hub, WideText(u"MeterB"), 2.0f);
  PlatformStats::QueueValue(hub, WideText(u"MeterB"), 5.0f);
  ASSERT_EQ(hub->PendingStatValues.Num(), 1);
  EXPECT_FALSE(hub->QueuedStatValues.Contains(NameValue("MeterB")));  // not written yet
  for (int frame = 0; frame < 3; ++frame) DeliverPlatformCompletions();
  EXPECT_EQ(Stored(), "MeterA=1 MeterB=5 ");
  EXPECT_EQ(*hub->QueuedStatValues.Find(NameValue("MeterB")), 5.0f);
  EXPECT_EQ(GetPlatformUserService()->GetStats()->GetWriteCount(), 2);
}

TEST_F(PlatformStatsTest, WaitingValuesOfAHubThatIsGoneAreDropped) {
  TravelRecordingHub* hub = MakeHub();
  PlatformStats::QueueValue(hub, WideText(u"MeterA"), 1.0f);
  PlatformStats::QueueValue(hub, WideText(u"MeterB"), 2.0f);
  hub->Shutdown();
  Destroy(hub);
  CollectDestroyedObjects();
  hubs.clear();
  EXPECT_EQ(DeliverPlatformCompletions(), 1);  // the first write lands; nothing follows it
  EXPECT_EQ(DeliverPlatformCompletions(), 0);
  EXPECT_EQ(Stored(), "MeterA=1 ");
}

TEST_F(PlatformStatsTest, AMissingLinkWritesNothingAndKeepsNothing) {
  TravelRecordingHub* hub = MakeHub();
  struct Case {
    PlatformServiceSetup setup;
    const char* text;
  };
  for (const Case& c : {Case{{.identity = false}, "no platform identity"}, Case{{.stats = false}, "no statistics interface"},
                        Case{{.userSignedIn = false}, "no signed-in user"}}) {
    SetPlatformUserServicePresent(true, c.setup);
    LogCapture log;
    PlatformStats::QueueValue(hub, WideText(u"MeterA"), 1.0f);
    EXPECT_EQ(log.Count(LogVerbosity::Display, c.text), 1) << c.text;
    if (PlatformStatsHolder stats = GetPlatformUserService()->GetStats()) {
      EXPECT_EQ(stats->GetWriteCount(), 0) << c.text;
    }
    EXPECT_TRUE(hub->QueuedStatValues.IsEmpty()) << c.text;
    EXPECT_TRUE(hub->PendingStatValues.IsEmpty()) << c.text;
  }
}

// The answer of the hub's statistics query: a failure, its own user, or another user whose
// stored values it shows.
TEST_F(PlatformStatsTest, TheUserQueryAnswerTakesItsFailureOwnAndOtherUserPaths) {
  TravelRecordingHub* hub = MakeHub(u"Start", true);
  DeliverPlatformCompletions();
  PlatformStats::QueueValue(hub, WideText(u"MeterA"), 7.0f);
  DeliverPlatformCompletions();
  ASSERT_NE(hub->GetPlatformCallbackObject(), nullptr);
  LogCapture log;

  hub->OnPlatformUserQueryDone(0, false);
  EXPECT_EQ(log.Count(LogVerbosity::Display, "user query failed"), 1);
  EXPECT_EQ(log.Count(LogVerbosity::Display, "MeterA = "), 0);

  hub->OnPlatformUserQueryDone(0, true);  // the link's own user: nothing is listed
  EXPECT_EQ(log.Count(LogVerbosity::Display, "own user"), 1);
  EXPECT_EQ(log.Count(LogVerbosity::Display, "MeterA = "), 0);

  hub->GetPlatformCallbackObject()->PlatformResultSource = 1;  // user 0 is now another user
  hub->OnPlatformUserQueryDone(0, true);
  EXPECT_EQ(log.Count(LogVerbosity::Display, "MeterA = 7"), 1);
  EXPECT_EQ(log.Count(LogVerbosity::Display, "own user"), 1);
}

using WorldHubFirstRunTest = HubTestFixture;

// Both first-run keys missing make one write of the user's file: with a user file that cannot be
// read, that one refused write is the one error.
TEST_F(WorldHubFirstRunTest, BothMissingKeysAreWrittenInOneFlush) {
  std::filesystem::create_directories(root / "user" / "game.ini");  // exists, cannot be read
  LogCapture log;
  MakeHub();
  EXPECT_EQ(log.CountErrors("is not written"), 1);
  EXPECT_EQ(options->GetDefaultsCount(), 1);
}

}  // namespace
