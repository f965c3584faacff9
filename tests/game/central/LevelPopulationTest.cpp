// Population of a laid-out level: switched candidates, spawn group copies, the debug unlock.
#include <gtest/gtest.h>

#include "game/central/LevelPopulation.h"
#include "tests/game/screens/EffectRulesFixture.h"

namespace {

class TestSwitch : public ObjectBase, public SwitchableActorInfo {
  GW_CLASS(TestSwitch, ObjectBase)

 public:
  int32_t switched = 0;
  void SwitchOn() override { ++switched; }
};

TEST(LevelPopulationTest, SwitchesTheRowsCountOfDistinctCandidatesAndNeverMoreThanThereAre) {
  for (int32_t wanted : {2, 10}) {
    EffectRulesFixture f;
    f.row->SwitchBase = wanted;
    f.row->SwitchCap = 10;
    TestSwitch* switches[3];
    for (TestSwitch*& s : switches) {
      s = CreateObject<TestSwitch>(f.rules);
      f.rules->SwitchCandidates.Add(s);
    }
    SwitchRandomCandidates(f.rules);
    const int32_t expected = std::min(wanted, 3);
    EXPECT_EQ(f.rules->SwitchedCount, expected);
    int32_t total = 0;
    for (TestSwitch* s : switches) {
      EXPECT_LE(s->switched, 1) << "never twice the same candidate";
      total += s->switched;
    }
    EXPECT_EQ(total, expected);
    EXPECT_TRUE(f.rules->SwitchCandidates.IsEmpty());
  }
}

TEST(LevelPopulationTest, SpawnGroupCopiesGrowWithTheCounterUpToACap) {
  struct Case {
    int32_t cap, base;
    float weight;
    int32_t counter, expected;
  } cases[] = {
      {0, 1, 1.0f, 0, 1},   {0, 1, 1.0f, 10, 6},  {0, 1, 1.0f, 100, 51},  // no cap: no bound
      {2, 1, 1.0f, 100, 2}, {2, 1, 1.0f, 0, 1},                          // never above the cap
      {0, -3, 0.0f, 5, 0},                                               // nothing below 1
  };
  for (const Case& c : cases) {
    SpawnGroup group;
    group.Cap = c.cap;
    group.Base = c.base;
    group.LevelWeight = c.weight;
    EXPECT_EQ(SpawnGroupCopies(group, c.counter), c.expected) << "cap " << c.cap << " counter " << c.counter;
  }
}

TEST(LevelPopulationTest, UnlockAllModesRaisesEveryRowToLevel23) {
  EffectRulesFixture f;
  UnlockAllModes(f.rules);
  EXPECT_EQ(f.row->LevelIndex, 23);
  EXPECT_EQ(f.row->FlaggedLevelIndex, 23);
  EXPECT_TRUE(f.row->SeenOnce);
  UnlockAllModes(nullptr);
}

}  // namespace
