// The rules objects' services: the hold-to-confirm action, the flag broadcast, the character
// spawn and the character class the options choose.
#include <gtest/gtest.h>

#include <vector>

#include "game/central/PlainRules.h"
#include "game/central/RulesBaseServices.h"
#include "runtime/input/InputKeys.h"
#include "runtime/world/Character.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/PlayerControl.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestWorld.h"

namespace {

// Exercises the rules' services through a rules object in a small test world and checks their
// return values, the rules' fields and the notices. The hold tests begin a hold on the rules, send
// a key to the player control and tick the world, because the progress moves with ticked time. The
// control records the pairs it is told in order, and the tests tell the outcomes apart by them:
// (1, 0) when a hold begins, (0, 1) when it completes and (0, 0) when its target is lost.
class NoticeControl : public PlayerControl, public HoldNoticeReceiver {
  GW_CLASS(NoticeControl, PlayerControl)

 public:
  std::vector<std::pair<int, int>> notices;
  void NotifyHold(int32_t first, int32_t second) override { notices.emplace_back(first, second); }
};

struct HoldFixture {
  TestWorld world;
  PlainRules* rules = nullptr;
  NoticeControl* control = nullptr;
  Actor* target = nullptr;
  HoldFixture() {
    // Must come before the local player is made: the cast on the next line needs that player's
    // control to be of this class.
    world.world().playerControlClass = NoticeControl::StaticClass();
    control = CastObject<NoticeControl>(world.world().CreateLocalPlayer(0)->GetPlayerControl());
    rules = world.Spawn<PlainRules>();
    world.world().SetRulesObject(rules);
    world.BeginPlay();
    target = world.Spawn<Actor>();
  }
  void Press(bool down) { control->InputKey(NameValue(kHoldKeyA), down ? InputEvent::Pressed : InputEvent::Released); }
};

TEST(RulesBaseServicesTest, HoldingForOneSecondCompletesAndReleasingLowersTheProgress) {
  HoldFixture f;
  ASSERT_EQ(BeginHold(f.rules, f.target, HoldRecord{}), f.target);
  f.Press(true);
  // Two steps of 0.25 s hold the key for half of the one second, so the progress is above zero but
  // the hold is not complete.
  f.world.Tick(0.25f, 2);
  const float partway = GetHoldProgress(f.rules);
  EXPECT_GT(partway, 0.0f);
  f.Press(false);
  // The key is up for 1 s after only 0.5 s of holding, long enough to reach zero with time left
  // over, so this also tests the lower bound.
  f.world.Tick(0.25f, 4);
  EXPECT_FLOAT_EQ(GetHoldProgress(f.rules), 0.0f) << "never below 0";
  f.Press(true);
  f.world.Tick(0.25f, 6);
  EXPECT_FALSE(f.rules->Hold) << "completed and released";
  ASSERT_FALSE(f.control->notices.empty());
  EXPECT_EQ(f.control->notices.front(), std::make_pair(1, 0));
  // Only the first and last notices are compared; what is told between them is left open.
  EXPECT_EQ(f.control->notices.back(), std::make_pair(0, 1));
}

TEST(RulesBaseServicesTest, ANewHoldReplacesTheOldOneWithoutTheLostNotice) {
  HoldFixture f;
  Actor* other = f.world.Spawn<Actor>();
  BeginHold(f.rules, f.target, HoldRecord{});
  BeginHold(f.rules, other, HoldRecord{});
  EXPECT_EQ(f.rules->Hold->Target, other);
  // The whole list is compared, so a (0, 0) for the replaced hold would fail here: a replacement
  // tells of the new start only.
  EXPECT_EQ(f.control->notices, (std::vector<std::pair<int, int>>{{1, 0}, {1, 0}}));
  EXPECT_EQ(BeginHold(f.rules, nullptr, HoldRecord{}), nullptr);
  EXPECT_EQ(f.rules->Hold->Target, other) << "no target begins nothing";

  Destroy(other);  // an unusable target ends the hold on the next frame
  f.world.Tick(0.1f);
  EXPECT_FALSE(f.rules->Hold);
  EXPECT_EQ(f.control->notices.back(), std::make_pair(0, 0));
}

TEST(RulesBaseServicesTest, AHoldWaitsForItsEntriesToGo) {
  HoldFixture f;
  Actor* blocker = f.world.Spawn<Actor>();
  HoldRecord record;
  record.Entries.Add(blocker);
  BeginHold(f.rules, f.target, record);
  f.Press(true);
  // The key is down for 2 s, twice the time a hold takes, so only the living entry can keep the
  // progress at zero.
  f.world.Tick(0.25f, 8);
  EXPECT_FLOAT_EQ(GetHoldProgress(f.rules), 0.0f) << "an entry stays alive";
  Destroy(blocker);
  // The key was never released, so the hold goes on by itself once the entry is gone, without a
  // new press.
  f.world.Tick(0.25f, 8);
  EXPECT_FALSE(f.rules->Hold) << "completed once the entry was gone";
}

TEST(RulesBaseServicesTest, FlagBroadcastAndCharacterSpawn) {
  HoldFixture f;
  LogCapture log;
  EXPECT_EQ(SpawnCharacterAtStart(f.rules, nullptr, f.target, true), nullptr) << "no character class";
  EXPECT_EQ(log.CountErrors("Ensure failed"), 0) << "an unset class is no fault";
  // Unlike the unset class above, a class that is set but does not derive from Character returns
  // null and also logs one error.
  f.rules->CharacterClass = Actor::StaticClass();
  EXPECT_EQ(SpawnCharacterAtStart(f.rules, nullptr, f.target, true), nullptr) << "not a character class";
  EXPECT_EQ(log.CountErrors("is no character class"), 1) << "the rules data names a wrong class";
  f.rules->CharacterClass = Character::StaticClass();
  Actor* spawned = SpawnCharacterAtStart(f.rules, nullptr, f.target, true);
  ASSERT_NE(spawned, nullptr);
  EXPECT_TRUE(ClassChainTest(spawned, Character::StaticClass()));
  EXPECT_EQ(SpawnCharacterAtStart(f.rules, nullptr, nullptr, true), nullptr) << "no spot";
  BroadcastFlag(f.rules, true);  // no handlers: nothing to tell
  BroadcastFlag(nullptr, false);
}

TEST(RulesBaseServicesTest, OptionsChooseTheCharacterClass) {
  HoldFixture f;
  f.rules->SecondCharacterClass = Actor::StaticClass();
  f.rules->AltCharacterClass = Character::StaticClass();
  struct Case {
    const char16_t* options;
    ClassRecord* expected;
  } cases[] = {
      {u"?plainpawn1", Character::StaticClass()},
      {u"?Listen", Actor::StaticClass()},  // no progress track: the second class
      {u"?solo", nullptr},                 // the second class is left out
  };
  for (const Case& c : cases) {
    // Cleared for each case so that the result comes from the options and the two classes set
    // above; with no default, "?solo" ends at null where "?Listen" gives the second class.
    f.rules->DefaultCharacterClass = nullptr;
    EXPECT_EQ(ChooseCharacterClass(f.rules, WideText(c.options)), c.expected) << WideText(c.options).ToUtf8();
  }
}

}  // namespace
