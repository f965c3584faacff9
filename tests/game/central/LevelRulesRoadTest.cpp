// The shipped hub as the running program starts it: its level makes the rules of play, the local
// player's control takes its character at the level's start, and Interact uses what is in reach.
#include <gtest/gtest.h>

#include <string>

#include "game/central/LocalPlayerControl.h"
#include "game/central/RunRules.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/framework/ModePortal.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/TestWorld.h"

namespace {

struct LevelRulesRoadTest : testing::Test {
  LocalControlWorldIn<TestWorld> game{LocalPlayerControl::StaticClass(), u"Start"};
  RunRules* rules = nullptr;
  PlayerCharacterMain* character = nullptr;

  void SetUp() override {
    ASSERT_GT(game.test.loadedActors, 0);
    game.BeginPlay();
    rules = CastObject<RunRules>(game.test.world().GetRulesObject());
    ASSERT_NE(rules, nullptr) << "the hub's level names its rules class";
    character = CastObject<PlayerCharacterMain>(game.control->GetPawn());
    ASSERT_NE(character, nullptr) << "the control took a character of the rules' class";
  }

  ModePortal* Portal(const char* name) {
    std::vector<Actor*> portals;
    CollectWorldActorsOfClass(rules, ModePortal::StaticClass(), portals);
    for (Actor* portal : portals)
      if (portal->GetName() == NameValue(name)) return static_cast<ModePortal*>(portal);
    return nullptr;
  }
};

TEST_F(LevelRulesRoadTest, TheLevelsRulesAreTheWorldsAndTheCharacterStandsAtThePlayerStart) {
  EXPECT_NEAR(character->GetLocation().x, 0.0f, 1.0f);
  EXPECT_NEAR(character->GetLocation().y, 0.0f, 1.0f);
  EXPECT_EQ(rules->Portals.Num(), 6) << "the rules found the hub's portals";
  EXPECT_NE(rules->StartTrigger, nullptr);
  game.control->TakeCharacterAtStart();
  EXPECT_EQ(game.control->GetPawn(), character) << "a control with a character takes no second one";
}

TEST_F(LevelRulesRoadTest, InteractUsesThePortalInReachOnly) {
  ModePortal* practice = Portal("Cave_Practice");
  ASSERT_NE(practice, nullptr);
  const Vector3 at = practice->GetLocation();
  struct Case {
    const char* where;
    Vector3 offset;
    bool used;
  };
  // The hub's start trigger (600, 0) is not in its controlled mode: standing on it uses nothing.
  for (const Case& c : {Case{"on the hub's start trigger", Vector3{600.0f, 0.0f, 100.0f} - at, false},
                        Case{"just out of reach", Vector3{LocalPlayerControl::kPortalUseReach + 5.0f, 0.0f, 0.0f}, false},
                        Case{"within reach (height does not count)", Vector3{0.0f, -100.0f, 300.0f}, true}}) {
    SCOPED_TRACE(c.where);
    character->SetLocation(at + c.offset);
    EXPECT_EQ(game.control->UseActorInReach(), c.used);
    EXPECT_EQ(rules->UsedPortal == practice, c.used);
    if (c.used) {
      EXPECT_EQ(rules->RowIndex, 1) << "the practice portal starts row 1";
    }
  }
}

TEST_F(LevelRulesRoadTest, ADeadCharacterUsesNothing) {
  ModePortal* practice = Portal("Cave_Practice");
  ASSERT_NE(practice, nullptr);
  character->SetLocation(practice->GetLocation());
  character->Health = 0.0f;
  EXPECT_FALSE(game.control->UseActorInReach());
  EXPECT_EQ(rules->UsedPortal, nullptr);
}

TEST_F(LevelRulesRoadTest, ALethalHitOnThePlayersCharacterReachesTheRulesThroughTheDamageIntake) {
  // Outside a run the rules answer a death with the respawn at once: a new character for the
  // control at the return portal, and no results.
  ApplyDamageToActor(character, character->MaxHealth, nullptr, nullptr);
  EXPECT_FALSE(character->IsAlive());
  EXPECT_TRUE(ClassRecordChainTest(rules->RespawnClass, PlayerCharacterMain::StaticClass()));
  auto* respawned = CastObject<PlayerCharacterMain>(game.control->GetPawn());
  ASSERT_NE(respawned, nullptr);
  EXPECT_NE(respawned, character);
  EXPECT_FALSE(rules->RunActive);
}

}  // namespace
