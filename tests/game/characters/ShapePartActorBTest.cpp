// The group of custom-motion characters round a centre: gathering adds members and peers once,
// links only pack controllers, and of the contenders only the best scored one with sight acts.
#include "game/characters/ShapePartActorB.h"

#include <gtest/gtest.h>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/CustomMotionCharacter.h"
#include "game/characters/CustomMotionComponent.h"
#include "game/characters/NpcControllerVariantC.h"
#include "game/characters/PlayerCharacterMain.h"
#include "runtime/ai/AiControl.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/PlayerControl.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// The fixture leaves the group ungathered and without a Centre, so each test assigns Centre and
// calls Gather itself. The playerControlClass must be set before CreateLocalPlayer, since the
// control made there is the one that possesses the player. The player stands at the origin and the
// centre 2000 away along y, with the pack members placed around the centre.
struct ShapePartActorBTest : testing::Test {
  PhysicsTestLevel test;
  PlayerCharacterMain* player = nullptr;
  Actor* centre = nullptr;
  ShapePartActorB* group = nullptr;
  void SetUp() override {
    test.AddFloor();
    test.world().playerControlClass = LocalPlayerControl::StaticClass();
    test.world().CreateLocalPlayer(0);
    test.BeginPlay();
    player = test.SpawnAt<PlayerCharacterMain>({0, 0, 100});
    test.world().GetFirstLocalPlayerControl()->Possess(player);
    centre = test.SpawnAt<Actor>({0, 2000, 100});
    // A plain Actor gets its root component here, so the location is set again once that root is
    // registered.
    auto* root = centre->CreateComponent<PlacedComponent>(NameValue("CentreRoot"));
    centre->AssignRootComponent(root);
    root->RegisterComponent();
    centre->SetLocation({0, 2000, 100}, false, nullptr, true);
    group = test.Spawn<ShapePartActorB>();
  }
  // Returns the controller, not the character: the tests read the group link, pack target and
  // CircleTime from it, and reach the member's motion through GetMotion.
  NpcControllerVariantC* PackMember(const Vector3& at) {
    auto* member = test.SpawnAt<CustomMotionCharacter>(at);
    auto* controller = test.Spawn<NpcControllerVariantC>();
    controller->Possess(member);
    return controller;
  }
  static size_t Peers(NpcControllerVariantC* c) { return c->GetMotion()->Peers.size(); }
};

}  // namespace

TEST_F(ShapePartActorBTest, GatheringTwiceAddsNothingTwiceAndLinksOnlyPackControllers) {
  NpcControllerVariantC* a = PackMember({-300, 2000, 150});
  NpcControllerVariantC* b = PackMember({300, 2000, 150});
  auto* other = test.SpawnAt<CustomMotionCharacter>({0, 2300, 150});
  auto* plain = test.Spawn<AiControl>();
  plain->Possess(other);
  // This one stands 4000 from the centre, against about 300 for the others, so a count of 3
  // members shows it was left out.
  test.SpawnAt<CustomMotionCharacter>({0, 6000, 150})->autoPossessAi = 0;  // beyond the radius
  group->Gather();
  EXPECT_TRUE(group->Members.empty()) << "without a centre nothing is found";
  group->Centre = centre;
  group->Gather();
  // The repeated call must change nothing: still 3 members, and 2 peers for each pack controller,
  // which are the 3 members less its own.
  group->Gather();
  EXPECT_EQ(group->Members.size(), 3u);
  EXPECT_EQ(Peers(a), 2u);
  EXPECT_EQ(Peers(b), 2u);
  EXPECT_TRUE(CastObject<CustomMotionComponent>(other->GetCharacterMovement())->Peers.empty())
      << "a member of another controller is a peer of the others but gets none";
  EXPECT_EQ(a->Group.Get(), group);
  EXPECT_EQ(b->Group.Get(), group);
}

TEST_F(ShapePartActorBTest, ASingleMemberGetsNoPeers) {
  NpcControllerVariantC* a = PackMember({0, 2000, 150});
  group->Centre = centre;
  group->Gather();
  EXPECT_EQ(group->Members.size(), 1u);
  EXPECT_EQ(Peers(a), 0u);
}

TEST_F(ShapePartActorBTest, OfTheContendersOnlyTheBestScoredActsAndOnlyWithSight) {
  NpcControllerVariantC* a = PackMember({-300, 2000, 150});
  NpcControllerVariantC* b = PackMember({300, 2000, 150});
  group->Centre = centre;
  group->Gather();
  a->ReactToCharacter(player);
  b->ReactToCharacter(player);
  ASSERT_EQ(a->GetPackTarget(), player);
  ASSERT_EQ(b->GetPackTarget(), player);
  // Both controllers have the player as target, but b's CircleTime has not been raised yet, so a's
  // 1.0 is enough.
  a->CircleTime = 1.0f;
  EXPECT_TRUE(group->MayAct(a)) << "a single contender with sight";
  b->CircleTime = 2.0f;
  EXPECT_TRUE(group->MayAct(b));
  EXPECT_FALSE(group->MayAct(a)) << "the higher score is b's";
  // Both scores are now 2.0 and still only one may act: a is allowed and b refused, even though b
  // is queried first.
  a->CircleTime = 2.0f;
  EXPECT_FALSE(group->MayAct(b)) << "of equal scores the first to ask wins";
  EXPECT_TRUE(group->MayAct(a));
  // The straight line from a at x -300, y 2000 to the player at the origin passes x -150 at y
  // 1000, the middle of this box. The score of a is unchanged, so the refusal comes from the lost
  // sight.
  test.AddBox({-150, 1000, 150}, {50, 50, 200});  // between a and the player
  EXPECT_FALSE(group->MayAct(a)) << "no sight of the target";
  group->Blocker = 1;
  EXPECT_FALSE(group->MayAct(a));
}
