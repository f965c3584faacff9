// A character of the shipped character class in the shipped start level, from standing to its
// removal as a body.
#include <gtest/gtest.h>

#include "game/characters/GameCharacter.h"
#include "game/central/LevelRulesScript.h"
#include "game/state/GameSaveData.h"
#include "game/characters/FallenBodyKeeper.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "runtime/assets/DataClassLoader.h"
#include "runtime/audio/SoundAsset.h"
#include "runtime/object/Objects.h"
#include "runtime/world/Level.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/world/WorldQueries.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(GameCharacterWorld, StandsTakesHitsDiesFallsAsABodyRestsAndIsRemoved) {
  LocalControlWorldIn<TestWorld> game(LocalPlayerControl::StaticClass(), u"Start");
  TestWorld& test = game.test;
  ASSERT_GT(test.loadedActors, 0);
  GameStateManager* manager = GetGameStateManager(game.hub);
  ASSERT_NE(manager, nullptr);
  std::vector<std::string> problems;
  ClassRecord* kind = LoadDataClass(u"/Data/characters/WalkingCharacter.WalkingCharacter", &problems);
  for (const std::string& p : problems) ADD_FAILURE() << p;
  ASSERT_NE(kind, nullptr);
  // The hub's floor without its rules of play: no run, no character of the level's own.
  if (auto* script = CastObject<LevelRulesScript>(test.world().GetPersistentLevel()->GetScriptActor()))
    script->RulesClass = nullptr;
  game.BeginPlay();
  auto* c = CastObject<GameCharacter>(test.world().CreateActorAt(kind, Vector3(300.0f, 0.0f, 250.0f), Rotation()));
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(c->GetMesh()->DoesSocketExist(GameCharacter::BodyPointName(8)));
  ASSERT_NE(c->HurtSound, nullptr);  // the class file's sounds
  EXPECT_NE(c->HurtSoundInVolume, nullptr);
  EXPECT_NE(c->LoopSound, nullptr);
  WeakObjectRef ref(c);

  test.Tick(1.0f / 60.0f, 120);
  EXPECT_TRUE(c->GetCharacterMovement()->IsMovingOnGround());
  EXPECT_NEAR(c->GetFootLocation().z, 0.0f, 3.0f);  // the shipped floor's top
  EXPECT_EQ(c->Health, 1000.0f);

  auto* player = test.Spawn<PlayerControl>();
  int hits = 0;
  while (c->Health > 0.0f && hits < 10) {
    EXPECT_EQ(ApplyDamageToActor(c, 300.0f, player, player), 300.0f);
    ++hits;
    test.Tick(1.0f / 60.0f);
  }
  EXPECT_EQ(hits, 4);
  EXPECT_NE(c->HurtSoundPlayer, nullptr);
  KeyedProgressEntry& entry =
      FindOrAddKeyedProgress(*manager->GetSaveData(), WideText(GetCurrentLevelName(c, true)));
  EXPECT_EQ(KeyedProgressDeathCounter(entry, KeyedProgressDeath::Ordinary, 0), 1);
  ASSERT_EQ(game.control->DeadCharacters.Num(), 1);
  EXPECT_EQ(game.control->DeadCharacters[0], c);

  // The death timer changes the collision and hands the body to the world's keeper, which
  // switches it to physics and runs the first rest check.
  TimerService& timers = test.world().GetTimerService();
  for (int frame = 0; frame < 60 && timers.TimerExists(c->DeathTimer); ++frame) test.Tick(1.0f / 60.0f);
  ASSERT_FALSE(timers.TimerExists(c->DeathTimer));
  FallenBodyKeeper* keeper = FallenBodyKeeper::ForWorld(&test.world());
  ASSERT_NE(keeper, nullptr);
  test.Tick(1.0f / 60.0f, 2);
  EXPECT_EQ(keeper->GetKeptCount(), 0u);
  EXPECT_NE(c->GetMesh()->collisionProfile, GameCharacter::DeathProfileCheck());
  EXPECT_TRUE(timers.TimerExists(c->BodyCheckTimer));  // the head is still high above the floor
  for (int frame = 0; frame < 600 && timers.TimerExists(c->BodyCheckTimer); ++frame) test.Tick(1.0f / 60.0f);
  EXPECT_FALSE(timers.TimerExists(c->BodyCheckTimer));
  EXPECT_FALSE(c->BodyPhysicsOn);
  std::vector<Actor*> keepers;
  CollectWorldActorsOfClass(&test.world(), FallenBodyKeeper::StaticClass(), keepers);
  EXPECT_EQ(keepers.size(), 1u);
  EXPECT_EQ(c->Health, 0.0f);

  c->Destroy();
  test.Tick(1.0f / 60.0f);
  EXPECT_EQ(ref.Get(), nullptr);
}

}  // namespace
