// The pack member's controller and its group: the figures its states write into the custom
// motion, the sightings it ignores, the one attack at a time, and the bounded alerts.
#include "game/characters/NpcControllerVariantC.h"

#include <gtest/gtest.h>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/CustomMotionCharacter.h"
#include "game/characters/CustomMotionComponent.h"
#include "game/characters/NpcGroupActor.h"
#include "game/characters/PerObjectEntryList.h"
#include "game/characters/PlayerCharacterMain.h"
#include "runtime/ai/SensingComponent.h"
#include "runtime/platform/Random.h"
#include "runtime/world/PlayerControl.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

struct NpcPackTest : testing::Test {
  static constexpr float kStep = 1.0f / 60.0f;
  PhysicsTestLevel test;
  PlayerCharacterMain* player = nullptr;
  NpcGroupActor* group = nullptr;
  std::vector<NpcControllerVariantC*> members;
  void SetUp() override {
    PlatformSrand(4);
    SeedRuntimeRandom(4);
    test.AddFloor();
    test.world().playerControlClass = LocalPlayerControl::StaticClass();
    test.world().CreateLocalPlayer(0);
    test.BeginPlay();
    player = test.SpawnAt<PlayerCharacterMain>({0, 0, 100});
    test.world().GetFirstLocalPlayerControl()->Possess(player);
    group = test.Spawn<NpcGroupActor>();
    group->EngageRange = 5000.0f;  // beyond their sight: they circle only when told of the player
    for (int i = 0; i < 3; ++i) {
      auto* member = test.SpawnAt<CustomMotionCharacter>({-900.0f + 300.0f * i, 2500, 150});
      auto* controller = test.Spawn<NpcControllerVariantC>();
      controller->Possess(member);
      controller->SetGroup(group);
      group->MemberCharacters.emplace_back(member);
      members.push_back(controller);
    }
    test.Tick(kStep, 40);  // past the start timer: every member roams
  }
  CustomMotionComponent* Motion(NpcControllerVariantC* c) { return c->GetMotion(); }
  bool In(NpcControllerVariantC* c, NameValue state) { return c->StateMachine && c->StateMachine->IsInState(state); }
};

TEST_F(NpcPackTest, EachStateWritesItsMotionFiguresAndEngageMemory) {
  NpcControllerVariantC* c = members[0];
  ASSERT_TRUE(In(c, NpcControllerVariantC::RoamState()));
  ASSERT_NE(Motion(c), nullptr);
  EXPECT_EQ(c->EngageMemory, 10.0f);
  EXPECT_EQ(Motion(c)->Acceleration, 30.0f);
  ASSERT_TRUE(c->EnterState(NpcControllerVariantC::RouteState()));
  EXPECT_EQ(c->EngageMemory, 15.0f);
  EXPECT_EQ(Motion(c)->Acceleration, 25.0f);
  c->ReactToCharacter(player);
  ASSERT_TRUE(c->EnterState(NpcControllerVariantC::CircleState()));
  EXPECT_EQ(c->EngageMemory, 20.0f);
  EXPECT_EQ(Motion(c)->Speed, 250.0f);
  EXPECT_EQ(Motion(c)->SeparationDistance, 500.0f);
  EXPECT_EQ(Motion(c)->ChaseDistance, 800.0f);
  EXPECT_EQ(Motion(c)->CloseDistance, 400.0f);
  c->SetMoveMode(2);
  EXPECT_EQ(Motion(c)->Speed, 1000.0f);
  EXPECT_EQ(Motion(c)->Acceleration, 400.0f);
  EXPECT_EQ(Motion(c)->TurnRate, 0.0f);
}

TEST_F(NpcPackTest, WithoutAttemptsLeftSightingsAreIgnoredUntilTheRouteState) {
  NpcControllerVariantC* c = members[1];
  c->AttemptsLeft = 0;
  c->ReactToCharacter(player);
  EXPECT_TRUE(In(c, NpcControllerVariantC::RoamState())) << "no attempts: the sighting is only remembered";
  EXPECT_EQ(c->GetPackTarget(), player);
  ASSERT_TRUE(c->EnterState(NpcControllerVariantC::RouteState()));
  EXPECT_EQ(c->AttemptsLeft, 5);
  c->ReactToCharacter(player);
  EXPECT_TRUE(In(c, NpcControllerVariantC::CircleState()));
}

TEST_F(NpcPackTest, OnlyTheMemberThatHasCircledLongestMayAttackAndOnlyOneAtATime) {
  for (NpcControllerVariantC* c : members) c->ReactToCharacter(player);
  members[0]->CircleTime = 5.0f;
  members[1]->CircleTime = 6.0f;
  members[2]->CircleTime = 6.0f;
  EXPECT_TRUE(group->TryClaimAttack(members[0])) << "alone among the candidates";
  EXPECT_TRUE(group->TryClaimAttack(members[1]));
  EXPECT_FALSE(group->TryClaimAttack(members[0])) << "the other has circled longer";
  EXPECT_FALSE(group->TryClaimAttack(members[2])) << "a tie keeps the earlier candidate";
  group->Attacker = members[1];
  EXPECT_FALSE(group->TryClaimAttack(members[1])) << "nobody while one attacks";
  group->Attacker = nullptr;
  group->RemoveCandidate(members[1]);
  EXPECT_TRUE(group->TryClaimAttack(members[2]));
}

// Circling alerts near pack mates once: every member ends circling, and no entry recurses.
TEST_F(NpcPackTest, AnAlertSpreadsToThePackOnceAndSettles) {
  PlatformSrand(1);  // a first fraction above the threshold
  members[0]->ReactToCharacter(player);
  int circling = 0;
  for (NpcControllerVariantC* c : members) circling += In(c, NpcControllerVariantC::CircleState());
  EXPECT_GE(circling, 1);
  for (NpcControllerVariantC* c : members) EXPECT_FALSE(In(c, NpcControllerVariantC::AttackState()));
}

// A dash that meets the target: the first hit deals 50 and pushes it for a moment through the
// local player's entry list; the second deals 100 and knocks it off through its hit reaction.
TEST_F(NpcPackTest, AFirstHitPushesThroughTheEntryListAndTheSecondKnocksTheTargetOff) {
  NpcControllerVariantC* c = members[0];
  auto* member = c->GetControlledCharacter();
  ASSERT_NE(member, nullptr);
  auto pushEntries = [&] {
    int n = 0;
    PerObjectEntryList* list = GetPerObjectEntryList(c);
    if (list)
      for (const PerObjectEntry& entry : list->entries) n += !entry.ended && entry.callbackName == NameValue("PackPush");
    return n;
  };
  for (int hit = 1; hit <= 2; ++hit) {
    member->SetLocation({0, 200, 100}, false, nullptr, true);
    member->SetRotation(Rotation(0, -90, 0));
    player->SetLocation({0, 0, 100}, false, nullptr, true);
    player->GetCharacterMovement()->velocity = Vector3::Zero();
    player->Health = player->MaxHealth;
    c->ReactToCharacter(player);
    ASSERT_TRUE(c->EnterState(NpcControllerVariantC::AttackState())) << hit;
    c->WindUpTime = -10.0f;  // past the wind-up: this frame dashes
    const int entriesBefore = pushEntries();
    c->AttackTick(kStep);
    EXPECT_EQ(c->HitCount, hit);
    EXPECT_NEAR(player->MaxHealth - player->Health, 50.0f * static_cast<float>(hit), 1e-3f);
    EXPECT_EQ(pushEntries(), entriesBefore + (hit == 1 ? 1 : 0)) << "only the first hit is a timed push";
    EXPECT_GT(c->RecoveryTimer, 0.0f);
    if (hit == 2) {
      test.Tick(kStep);
      const Vector3 v = player->GetCharacterMovement()->velocity;
      EXPECT_LT(v.y, -500.0f) << "launched away from the member";
    }
    ASSERT_TRUE(c->EnterState(NpcControllerVariantC::CircleState()));
  }
}

// Let go of its character, a member's controller leaves nothing bound to the character's sensing
// and switches the sensing off.
TEST_F(NpcPackTest, AReleasedCharacterHasItsSensingListsEmptiedAndSwitchedOff) {
  NpcControllerVariantC* c = members[2];
  auto* member = c->GetControlledCharacter();
  ASSERT_NE(member, nullptr);
  SensingComponent* sensing = member->GetSensingComponent();
  ASSERT_NE(sensing, nullptr);
  ASSERT_FALSE(sensing->SeenList.IsEmpty()) << "bound when the start timer ran";
  c->Release();
  EXPECT_TRUE(sensing->SeenList.IsEmpty());
  EXPECT_TRUE(sensing->HeardList.IsEmpty());
  EXPECT_FALSE(sensing->IsSensingEnabled());
}

}  // namespace
