#include <gtest/gtest.h>

#include "runtime/object/Objects.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/Level.h"
#include "tests/support/PhysicsTestLevel.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

// The collision boxes of a level file stand in the scene with the sizes, profiles and switches
// the file gives them; a character dropped into the level lands on its floor.
TEST(LevelGeometry, BoxesFromALevelFileCollideAsTheFileSays) {
  ScopedDataFolder data;
  data.Write("levels/Yard.json", R"({ "actors": [
    { "class": "Actor", "name": "Floor", "location": [0, 0, -10],
      "components": [ { "name": "FloorBox", "class": "BoxVolume",
                        "members": { "BoxExtent": { "X": 2000, "Y": 2000, "Z": 10 }, "CollisionProfile": "BlockAll" } } ] },
    { "class": "Actor", "name": "Wall", "location": [500, 0, 100],
      "components": [ { "name": "WallBox", "class": "BoxVolume", "members": { "BoxExtent": { "X": 10, "Y": 500, "Z": 100 } } } ] },
    { "class": "Actor", "name": "Ghost", "location": [300, 0, 100],
      "components": [ { "name": "GhostBox", "class": "BoxVolume",
                        "members": { "BoxExtent": { "X": 10, "Y": 500, "Z": 100 }, "CollisionEnabled": false } } ] }
  ] })");
  TestWorld test(u"Yard");
  ASSERT_EQ(test.loadedActors, 3);
  ASSERT_TRUE(test.problems.empty()) << test.problems.front();
  PhysicsScene* scene = PhysicsScene::Find(&test.world());
  ASSERT_NE(scene, nullptr);
  Level* level = test.world().GetPersistentLevel();

  HitResult hit;
  ASSERT_TRUE(scene->LineTraceSingle(hit, {0, 0, 100}, {1000, 0, 100}, CollisionChannel_Visibility));
  EXPECT_EQ(hit.actor.Get(), FindObjectByName(u"Wall", level));
  EXPECT_NEAR(hit.location.x, 490.0f, 0.01f);
  ObjectQueryParams statics{CollisionChannel_StaticGeometry};
  ASSERT_TRUE(scene->LineTraceSingleByObjectType(hit, {0, 0, 100}, {0, 0, -100}, statics));
  EXPECT_EQ(hit.actor.Get(), FindObjectByName(u"Floor", level));

  test.BeginPlay();
  auto* character = test.Spawn<TestCharacter>(Transform(Vector3(0, 0, 400)));
  test.Tick(1.0f / 60.0f, 90);
  EXPECT_EQ(character->landingSpeeds.size(), 1u);
  EXPECT_NEAR(character->GetFootLocation().z, 0.0f, 0.5f);
}

}  // namespace
