#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A level of many boxes piled into one another loads in pair tests that grow with the boxes:
// blocking boxes are never tested against each other (they can only block, never overlap), and a
// trigger among them is tested once against each box, wherever it stands in the file. The
// trigger still overlaps every box.
TEST(LevelGeometry, OverlappingBoxesLoadInPairTestsLinearInTheirNumber) {
  constexpr int kBoxes = 1500;
  for (const int trigger : {-1, 0, kBoxes / 2, kBoxes - 1}) {
    std::string text = R"({ "actors": [)";
    for (int i = 0; i < kBoxes; ++i) {
      // All within 63 units of each other on every axis, each 80 across: every box overlaps every other.
      const std::string at = std::to_string(i % 10 * 7) + ", " + std::to_string(i / 10 % 10 * 7) + ", " +
                             std::to_string(i / 100 * 4 + 100);
      const char* profile = i == trigger ? "OverlapAll" : "BlockAll";
      text += std::string(i ? ",\n" : "\n") + R"({ "class": "Actor", "name": "Box)" + std::to_string(i) +
              R"(", "location": [)" + at + R"(], "components": [ { "name": "Shape", "class": "BoxVolume",
                 "members": { "BoxExtent": { "X": 40, "Y": 40, "Z": 40 }, "CollisionProfile": ")" + profile + R"(" } } ] })";
    }
    text += "\n] }";
    ScopedDataFolder data;
    data.Write("levels/Pile.json", text);
    TestWorld test(u"Pile");
    ASSERT_EQ(test.loadedActors, kBoxes) << "trigger " << trigger;
    const PhysicsScene* scene = PhysicsScene::Find(&test.world());
    ASSERT_NE(scene, nullptr);
    EXPECT_LE(scene->GetOverlapPairTestCount(), static_cast<size_t>(2 * kBoxes)) << "trigger " << trigger;
    if (trigger < 0) {
      EXPECT_EQ(scene->GetOverlapPairTestCount(), 0u);
      continue;
    }
    auto* actor = CastObject<Actor>(
        FindObjectByName(NameValue(("Box" + std::to_string(trigger)).c_str()), test.world().GetPersistentLevel()));
    ASSERT_NE(actor, nullptr);
    std::vector<BoxVolume*> shapes;
    actor->CollectComponentsOfClass(shapes);
    ASSERT_EQ(shapes.size(), 1u);
    std::vector<ShapeComponent*> overlaps;
    scene->GetOverlapsOf(*shapes[0], overlaps);
    EXPECT_EQ(overlaps.size(), static_cast<size_t>(kBoxes - 1)) << "trigger " << trigger;
  }
}

}  // namespace
