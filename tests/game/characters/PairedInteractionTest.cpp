/*
 * Checks how two characters enter a paired interaction: which side one stands on, what a start
 * requires and changes, and how attached objects are let go. The fixture wraps a physics level in
 * a world with a local player control, and its Spawn places characters by position and yaw. The
 * two start tests set up their characters first, begin play, and then compare the state before and
 * after the attempt.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/AiControlledCharacter.h"
#include "game/characters/PlayerCharacterMain.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

class PairedInteractionTest : public ::testing::Test {
 protected:
  template <class T>
  T* Spawn(const Vector3& at, float yaw = 0.0f) {
    auto* c = level.Spawn<T>(Transform(Rotation(0.0f, yaw, 0.0f).ToQuaternion(), at));
    c->autoPossessAi = 0;
    return c;
  }
  LocalControlWorldIn<PhysicsTestLevel> hubWorld;
  // This refers into hubWorld and must stay declared after it, since members are initialized in
  // declaration order.
  PhysicsTestLevel& level = hubWorld.test;
};

}  // namespace

TEST_F(PairedInteractionTest, TheDirectionCodeTellsFrontBehindAndTheTwoSides) {
  auto* target = Spawn<PlayerCharacterMain>(Vector3(0.0f, 0.0f, 100.0f));  // facing +X
  struct Case {
    Vector3 at;
    bool frontHalf;
    uint8_t code;
  };
  // The target faces +X, so +X is front (0), -X behind (1), -Y one side (2) and +Y the other (3).
  // The point (100, 200) lies about 63 degrees off the facing: normally that is side 3, but with
  // frontHalf set it counts as front, 0.
  const Case cases[] = {{Vector3(200.0f, 0.0f, 100.0f), false, 0},   {Vector3(-200.0f, 0.0f, 100.0f), false, 1},
                        {Vector3(0.0f, 200.0f, 100.0f), false, 3},   {Vector3(0.0f, -200.0f, 100.0f), false, 2},
                        {Vector3(100.0f, 200.0f, 100.0f), false, 3}, {Vector3(100.0f, 200.0f, 100.0f), true, 0}};
  for (const Case& k : cases) {
    auto* subject = Spawn<PlayerCharacterMain>(k.at);
    EXPECT_EQ(GetRelativeDirectionCode(subject, target, k.frontHalf), k.code) << k.at.x << ", " << k.at.y;
  }
}

TEST_F(PairedInteractionTest, AnAiInitiatorStartsWithoutTheGuardsAndPaysWithItsStat) {
  auto* ai = Spawn<AiControlledCharacter>(Vector3(-200.0f, 0.0f, 100.0f));
  auto* partner = Spawn<PlayerCharacterMain>(Vector3(0.0f, 0.0f, 100.0f));
  level.BeginPlay();
  EXPECT_FALSE(ai->TryStartPairedInteraction(nullptr));
  // The limit, the active flag and the targetable flag are set to values the start has to change,
  // so the checks below cannot pass on defaults.
  ai->MovementStatLimit = -1.0f;
  ai->MovementStatActive = true;
  partner->IsTargetable = true;
  ActorComponent* attached = partner->CreateComponent<ActorComponent>(NameValue("Attached"));
  partner->AddAttachedObject(attached);
  ScriptEventLog& events = GetScriptEventLog(partner);
  // Cleared after the setup, so the count of 1 covers the start alone.
  events.Clear();
  ASSERT_TRUE(ai->TryStartPairedInteraction(partner));
  EXPECT_EQ(ai->MovementStat, 5.0f);
  EXPECT_EQ(ai->MovementStatLimit, std::numeric_limits<float>::max());
  EXPECT_FALSE(ai->MovementStatActive);
  EXPECT_FALSE(partner->IsTargetable);
  EXPECT_TRUE(partner->AttachedObjects.empty()) << "both drop what is attached";
  EXPECT_EQ(events.Count(GameCharacter::PairedInteractionStarted.Name(), partner), 1);
}

TEST_F(PairedInteractionTest, APlayerInitiatorNeedsClearSightAndADisabledOneIsHealed) {
  level.AddFloor();
  LocalPlayerControl* control = hubWorld.control;
  ASSERT_NE(control, nullptr);
  auto* player = Spawn<PlayerCharacterMain>(Vector3(0.0f, 0.0f, 100.0f));
  auto* partner = Spawn<PlayerCharacterMain>(Vector3(300.0f, 0.0f, 100.0f));
  // The wall stands at x 150, midway between the characters at 0 and 300, and blocks the line of
  // sight.
  TestBoxActor* wall = level.AddBox(Vector3(150.0f, 0.0f, 150.0f), Vector3(10.0f, 200.0f, 200.0f));
  level.BeginPlay();
  ASSERT_TRUE(control->Possess(player));
  ASSERT_TRUE(player->IsLocallyControlled);
  EXPECT_FALSE(player->TryStartPairedInteraction(partner)) << "the wall is in the way";
  wall->Destroy();
  // A frame passes after the destroy before sight is asked for again.
  level.Tick(0.05f);
  player->IsDisabled = true;
  player->Health = 10.0f;
  // Kept for comparison: a player's start leaves this stat as it was, while the AI's start above
  // ends with it at 5.
  const float stat = player->MovementStat;
  ASSERT_TRUE(player->TryStartPairedInteraction(partner));
  EXPECT_EQ(player->Health, player->MaxHealth);
  EXPECT_EQ(player->MovementStat, stat);
}

TEST_F(PairedInteractionTest, ClearingTheAttachedListEmptiesItThenDestroysTheObjects) {
  auto* c = Spawn<PlayerCharacterMain>(Vector3(0.0f, 0.0f, 100.0f));
  ActorComponent* a = c->CreateComponent<ActorComponent>(NameValue("A"));
  ActorComponent* b = c->CreateComponent<ActorComponent>(NameValue("B"));
  c->AddAttachedObject(a);
  c->AddAttachedObject(b);
  // The list is now a, b, a. Removing a must take both of its entries and leave only b.
  c->AddAttachedObject(a);
  c->RemoveOrClearAttachedList(a);
  ASSERT_EQ(c->AttachedObjects.size(), 1u) << "every occurrence, nothing destroyed";
  EXPECT_TRUE(IsObjectUsable(a));
  // Null means clear everything: b is destroyed as well as unlisted, unlike a, which was removed
  // by name and stays usable.
  c->RemoveOrClearAttachedList(nullptr);
  EXPECT_TRUE(c->AttachedObjects.empty());
  EXPECT_FALSE(IsObjectUsable(b));
}
