// The shipped zone yard with the player in it: the damage zone over the creature's wander area
// hits the creature until it dies and its controller lets it go, and because the zone (not the player) killed
// it, and nobody marked it for the player, no death is counted in the save data.
#include <gtest/gtest.h>

#include "game/characters/GameCharacter.h"
#include "game/library/PartsActorC.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/physics/PhysicsScene.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/TestWorld.h"

namespace {

// The yard, loaded into a world with its collision scene.
class YardWorld : public TestWorld {
 public:
  YardWorld() {
    PhysicsScene::Install(world());
    loadedActors = world().LoadMap(u"ZoneYard", &problems);
  }
};

Actor* Named(World& world, const char* name) {
  Actor* found = nullptr;
  world.ForEachActor([&](Actor* actor) {
    if (actor->GetName() == NameValue(name)) found = actor;
  });
  return found;
}

TEST(ZoneYardWorld, TheZoneKillsTheCreatureAndTheDeathIsNotCountedForThePlayer) {
  LocalControlWorldIn<YardWorld> game;
  ASSERT_GT(game.test.loadedActors, 0);
  EXPECT_TRUE(game.test.problems.empty()) << testing::PrintToString(game.test.problems);
  auto* zone = CastObject<PartsActorC>(Named(game.test.world(), "DamageZone"));
  WeakObjectPtr<GameCharacter> creature(CastObject<GameCharacter>(Named(game.test.world(), "ZoneCreature")));
  ASSERT_TRUE(zone && creature);
  game.BeginPlay();
  float lowest = creature->MaxHealth;
  bool dead = false;
  for (int frame = 0; frame < 600 && creature; ++frame) {
    game.test.Tick(0.1f);
    if (!creature) break;
    lowest = std::min(lowest, creature->Health);
    dead = dead || creature->Health <= 0.0f;
  }
  EXPECT_TRUE(dead || !creature) << "hit until it died; lowest health " << lowest;
  game.test.Tick(0.1f, 10);
  EXPECT_TRUE(!creature || !creature->GetController()) << "its controller let the body go";
  GameSaveData* save = GetGameStateManager(zone)->GetSaveData();
  ASSERT_NE(save, nullptr);
  // A death the player neither caused nor marked counts nowhere.
  save->KeyedProgress.ForEach([](const auto& element) {
    const KeyedProgressEntry& entry = element.value;
    for (int32_t counter : {entry.Counter6, entry.Counter7, entry.Counter8, entry.Counter9, entry.Counter10,
                            entry.Counter11})
      EXPECT_EQ(counter, 0);
  });
}

}  // namespace
