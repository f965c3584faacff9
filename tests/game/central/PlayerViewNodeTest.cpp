/*
 * Stands a player's character before an AI-controlled viewer, runs the view node by hand and reads
 * back what it wrote to the AI's memory. The fixture possesses both characters before the first
 * update, because the node works on the controller's logic and its results land in that
 * controller's memory. Tests change the player's position, the enumeration or the possession, call
 * Update() and look at the keys. Memory outlives an update, so what an earlier one left matters to
 * the next check.
 */
#include "game/central/PlayerViewNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "runtime/ai/AiControl.h"
#include "runtime/ai/AiMemory.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/EnumDescriptor.h"
#include "runtime/world/Character.h"
#include "runtime/world/PlayerControl.h"
#include "tests/support/TestWorld.h"

// The order fixes the bytes the tests expect: Lost is 1, the state written outside the angle, and
// Sight is 2, the one written inside.
enum class ViewStateForTest : uint8_t { Idle, Lost, Sight };
// Has neither Lost nor Sight, so that looking up a state in it fails.
enum class ViewStateMissingForTest : uint8_t { Idle };
GW_ENUM(ViewStateForTest, {"Idle", ViewStateForTest::Idle}, {"Lost", ViewStateForTest::Lost},
        {"Sight", ViewStateForTest::Sight});
GW_ENUM(ViewStateMissingForTest, {"Idle", ViewStateMissingForTest::Idle});

namespace {

class PlayerViewNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test.world().CreateLocalPlayer(0);
    player = test.SpawnAt<Character>(Vector3{0, 0, 0});
    test.world().GetFirstLocalPlayerControl()->Possess(player);
    viewer = test.SpawnAt<Character>(Vector3{-500, 0, 0});  // facing +x, towards the player
    controller = test.Spawn<AiControl>();
    ASSERT_NE(controller, nullptr);
    controller->Possess(viewer);
    ASSERT_NE(controller->GetLogic(), nullptr);
    memory = controller->GetAiMemory();
    ASSERT_NE(memory, nullptr);
    node = CreateObject<PlayerViewNode>();
    node->StateEnumeration = EnumOf<ViewStateForTest>();
  }
  void Update() { node->UpdateNode(*controller->GetLogic(), nullptr); }
  // Puts the player on a circle of radius 300 around the viewer; the division turns degrees into
  // the radians that cos and sin take. 0 degrees gives (-200, 0, 0), straight ahead, 90 gives
  // (-500, 300, 0), to the side, and 180 gives (-800, 0, 0), behind.
  void PlacePlayerAtDegrees(double degrees) {
    const double r = degrees / PlayerViewNode::kAngleScale;
    player->SetLocation(Vector3{static_cast<float>(-500 + 300 * std::cos(r)), static_cast<float>(300 * std::sin(r)), 0});
  }
  TestWorld test;
  Character* player = nullptr;
  Character* viewer = nullptr;
  AiControl* controller = nullptr;
  AiMemory* memory = nullptr;
  PlayerViewNode* node = nullptr;
};

TEST_F(PlayerViewNodeTest, InsideTheAngleWritesThePlayerItsLocationAndTheInsideState) {
  Update();
  EXPECT_EQ(memory->GetObjectValue(NameValue(PlayerViewNode::kSeenObjectKey)), player);
  EXPECT_EQ(memory->GetByteValue(NameValue(PlayerViewNode::kInsideStateKey)), 2);
  EXPECT_EQ(memory->GetVectorValue(NameValue(PlayerViewNode::kSeenLocationKey)), player->GetLocation());
  EXPECT_FALSE(memory->HasValue(NameValue(PlayerViewNode::kOutsideStateKey)));
}

TEST_F(PlayerViewNodeTest, OutsideOnlyTheOutsideStateIsWrittenAndTheSeenKeysStay) {
  Update();
  PlacePlayerAtDegrees(90);
  Update();
  EXPECT_EQ(memory->GetByteValue(NameValue(PlayerViewNode::kOutsideStateKey)), 1);
  EXPECT_EQ(memory->GetObjectValue(NameValue(PlayerViewNode::kSeenObjectKey)), player) << "not cleared";
  // The player now stands at about (-500, 300, 0), while the memory still holds the origin from
  // the first update.
  EXPECT_NE(memory->GetVectorValue(NameValue(PlayerViewNode::kSeenLocationKey)), player->GetLocation());
}

TEST_F(PlayerViewNodeTest, WhatIsWrittenForEachSetUp) {
  const struct {
    const char* what;
    double degrees;
    bool inside;
  } cases[] = {{"just inside the limit", PlayerViewNode::kAngleLimit - 0.01, true},
               {"just outside the limit", PlayerViewNode::kAngleLimit + 0.01, false},
               {"behind", 180.0, false}};
  for (const auto& c : cases) {
    // Without this the inside state of the first case would still be there in the second, since an
    // update outside the angle clears nothing.
    memory->ClearAllValues();
    PlacePlayerAtDegrees(c.degrees);
    Update();
    EXPECT_EQ(memory->HasValue(NameValue(PlayerViewNode::kInsideStateKey)), c.inside) << c.what;
    EXPECT_EQ(memory->HasValue(NameValue(PlayerViewNode::kOutsideStateKey)), !c.inside) << c.what;
  }
  // A missing entry is stored as 255.
  memory->ClearAllValues();
  node->StateEnumeration = EnumOf<ViewStateMissingForTest>();
  PlacePlayerAtDegrees(0);
  Update();
  EXPECT_EQ(memory->GetByteValue(NameValue(PlayerViewNode::kInsideStateKey)), 255);
  // No enumeration, no player character or no controlled character: nothing is written.
  const struct {
    const char* what;
    std::function<void()> apply;
  } silent[] = {{"no enumeration", [&] { node->StateEnumeration = nullptr; }},
                {"no player character", [&] { test.world().GetFirstLocalPlayerControl()->Release(); }},
                {"no controlled character", [&] { controller->Release(); }}};
  // The player still stands straight ahead, where a complete set up would write the inside state.
  for (const auto& s : silent) {
    memory->ClearAllValues();
    s.apply();
    Update();
    EXPECT_FALSE(memory->HasValue(NameValue(PlayerViewNode::kInsideStateKey))) << s.what;
    EXPECT_FALSE(memory->HasValue(NameValue(PlayerViewNode::kOutsideStateKey))) << s.what;
  }
}

}  // namespace
