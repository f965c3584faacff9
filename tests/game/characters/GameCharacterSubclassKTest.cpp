// The roaming character: its distance bands, the state rules, the speeds per state, and the point
// picks (home kept, a failed query answers false, no navigation means a circle and no orders).
#include <gtest/gtest.h>

#include "game/characters/GameCharacterSubclassK.h"
#include "game/library/DamageOverTimeComponent.h"
#include "runtime/ai/AiControl.h"
#include "runtime/ai/PathFollowingComponent.h"
#include "runtime/ai/SensingComponent.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "tests/support/PhysicsTestLevel.h"
#include "tests/support/ScopedRandomSeeds.h"

namespace {

using K = GameCharacterSubclassK;

struct RoamWorld {
  // The picks draw from both streams: the same draws whatever ran before.
  const ScopedRandomSeeds seeds{1, 0};
  // Members are constructed in the order declared and destroyed in reverse, so the level is built
  // after the seeds object and is gone before it. Swapping the two would let the level's own setup
  // run on unknown streams.
  PhysicsTestLevel test;
  K* roamer = nullptr;
  AiControl* control = nullptr;
  // Possession comes before the start of play, and one tick follows, so each test starts with a
  // character that is already under control. Without the floor there is nothing to navigate on.
  explicit RoamWorld(bool floor = true, const Vector3& at = Vector3(0, 0, 100)) {
    if (floor) test.AddFloor();
    roamer = test.SpawnAt<K>(at);
    control = test.SpawnAt<AiControl>(at);
    control->Possess(roamer);
    test.BeginPlay();
    test.Tick(0.1f);
  }
};

// The limits are exclusive. For a player 119 gives Close, 120 MoveAway, 399 Watch, and 400 leaves
// Roam alone. For others 249 gives MoveAway, 250 changes nothing, and 100 gives MoveAway rather
// than Close. A character that was in Watch just before stays in Roam at 399, and MoveAway and
// Stunned hold even at 10.
TEST(RoamingCharacter, TheDistanceBandsPickTheNextState) {
  struct Case {
    uint8_t state, previous;
    float distance;
    bool byPlayer;
    uint8_t expected;
  };
  const Case cases[] = {
      {K::Roam, 0, 119.0f, true, K::Close},      {K::Roam, 0, 120.0f, true, K::MoveAway},
      {K::Roam, 0, 399.0f, true, K::Watch},      {K::Roam, K::Watch, 399.0f, true, K::Roam},
      {K::Roam, 0, 400.0f, true, K::Roam},       {K::Idle, 0, 249.0f, false, K::MoveAway},
      {K::Idle, 0, 250.0f, false, K::Idle},      {K::Roam, 0, 100.0f, false, K::MoveAway},
      {K::Watch, 0, 100.0f, true, K::Close},     {K::Watch, 0, 249.0f, false, K::MoveAway},
      {K::Watch, 0, 250.0f, true, K::Watch},     {K::MoveAway, 0, 10.0f, true, K::MoveAway},
      {K::Stunned, 0, 10.0f, true, K::Stunned},
  };
  RoamWorld w;
  for (const Case& c : cases) {
    // Both fields are written directly instead of through SetRoamState, so no row inherits the
    // outcome of the row before it.
    w.roamer->State = c.state;
    w.roamer->PreviousState = c.previous;
    w.roamer->ReactToDistance(c.distance, c.byPlayer);
    EXPECT_EQ(w.roamer->State, c.expected) << int(c.state) << " at " << c.distance << " player " << c.byPlayer;
  }
}

TEST(RoamingCharacter, AStunnedCharacterRefusesToMoveAwayAndNothingChangesWithoutAController) {
  RoamWorld w;
  w.roamer->SetRoamState(K::Stunned);
  // A value other than zero shows that the refused change leaves the clock alone, while the
  // accepted change to Watch sets it back to zero.
  w.roamer->StateTime = 1.5f;
  w.roamer->SetRoamState(K::MoveAway);
  EXPECT_EQ(w.roamer->State, K::Stunned);
  EXPECT_EQ(w.roamer->StateTime, 1.5f);
  w.roamer->SetRoamState(K::Watch);
  EXPECT_EQ(w.roamer->State, K::Watch);
  EXPECT_EQ(w.roamer->PreviousState, K::Stunned);
  EXPECT_EQ(w.roamer->StateTime, 0.0f);
  w.control->Release();
  // The slot is emptied by hand, so SetRoamState finds no controller whatever Release leaves
  // there.
  w.roamer->ControllerSlot = nullptr;
  w.roamer->SetRoamState(K::Idle);
  EXPECT_EQ(w.roamer->State, K::Watch);
}

TEST(RoamingCharacter, SpeedsFollowTheStateTheFreezeAndTheStimulus) {
  RoamWorld w;
  K& k = *w.roamer;
  EXPECT_EQ(k.GetStateSpeed(K::Roam), 50.0f);
  EXPECT_EQ(k.GetStateSpeed(K::MoveAway), 100.0f);
  // None of these values is Roam or MoveAway, so the character stands still in them.
  for (uint8_t s : {0, 1, 3, 5, 6, 7}) EXPECT_EQ(k.GetStateSpeed(s), 0.0f) << int(s);
  k.Stimulus = w.control;
  EXPECT_EQ(k.GetStateSpeed(K::MoveAway), 100.0f * K::kStimulusSpeedFactor);
  // The freeze outranks the stimulus, which is still set here.
  k.Frozen = 1;
  EXPECT_EQ(k.GetStateSpeed(K::MoveAway), 0.0f);
}

TEST(RoamingCharacter, AFailedPointQueryAnswersFalseAndLeavesThePointAlone) {
  RoamWorld w(false);  // no level geometry: no navigation data
  // The point starts at a recognisable value, so a query that writes its result before it fails
  // would be noticed.
  const Vector3 sentinel(1, 2, 3);
  Vector3 out = sentinel;
  EXPECT_FALSE(w.roamer->PickReachablePointNear(Vector3(), out, 300.0f, 0.0f));
  EXPECT_EQ(out, sentinel);
}

TEST(RoamingCharacter, RoamingPointsStayWithinTheHomeRadius) {
  RoamWorld w(true, Vector3(0, 0, 100));
  K& k = *w.roamer;
  // The character stands 1600 units out, far past the home radius of 600. A pick around its own
  // position would fail the check below, and only one around Home passes.
  k.SetLocation(Vector3(1600, 0, 100), false, nullptr, true);
  for (int i = 0; i < 20; ++i) {
    // Resetting the destination to a point out of range makes a round that picks nothing fail,
    // instead of passing on the last round's point.
    k.Destination = Vector3(1600, 0, 100);
    k.SetRoamState(K::Roam);
    EXPECT_LE((k.Destination - k.Home).Length(), k.HomeRadius + 1.0f) << i;
  }
}

TEST(RoamingCharacter, WithoutNavigationItPicksPointsAroundHomeAndGivesNoOrders) {
  RoamWorld w;
  K& k = *w.roamer;
  k.NoNavigation = 1;
  for (int i = 0; i < 20; ++i) {
    Vector3 out;
    ASSERT_TRUE(k.PickReachablePointNear(k.Home, out, 300.0f, 100.0f));
    const float reach = (out - k.Home).Length();
    // The picks fall in a ring from 100 to 300 units around Home at exactly its height; the 0.1 on
    // each side allows for rounding.
    EXPECT_GE(reach, 99.9f);
    EXPECT_LE(reach, 300.1f);
    EXPECT_EQ(out.z, k.Home.z);
  }
  // Entering Roam would normally start a walk. The path following must still be idle after ten
  // ticks.
  k.SetRoamState(K::Roam);
  w.test.Tick(0.1f, 10);
  EXPECT_EQ(w.control->GetPathFollowing()->GetStatus(), PathFollowingStatus::Idle);
}

TEST(RoamingCharacter, ANoiseOfAStillActorIsRememberedButChangesNoState) {
  RoamWorld w;
  K& k = *w.roamer;
  auto* still = w.test.SpawnAt<K>(Vector3(100, 0, 100));
  k.SetRoamState(K::Roam);
  // At 100 units another character would mean MoveAway by distance, so staying in Roam shows that
  // the stillness of the source decides.
  k.OnHeardNoise(still, Vector3(100, 0, 100), 1.0f);
  EXPECT_EQ(k.State, K::Roam);
  EXPECT_EQ(k.HeardPoint, Vector3(100, 0, 100));
  EXPECT_NEAR(k.GetTimeSinceHeard(), 0.0f, 1e-4f);
  EXPECT_GT(k.HeardTime, -100.0f);
}

TEST(RoamingCharacter, TheStateTestsAndAGoneGroupMember) {
  RoamWorld w;
  K& k = *w.roamer;
  EXPECT_FALSE(k.StateInList({}));
  DynamicArray<uint8_t> states;
  states.Add(K::Roam);
  EXPECT_TRUE(k.StateInList(states));
  bool differs = false;
  EXPECT_TRUE(k.StateDiffers(K::Idle, differs));
  EXPECT_TRUE(differs);
  // The limit itself still counts as home: 600 is inside and 601 is beyond.
  EXPECT_FALSE(k.IsBeyondHomeRadius(k.Home + Vector3(600, 0, 0)));
  EXPECT_TRUE(k.IsBeyondHomeRadius(k.Home + Vector3(601, 0, 0)));
  auto* member = w.test.SpawnAt<K>(Vector3(300, 0, 100));
  k.Group.Add(WeakObjectPtr<Actor>(member));
  member->Destroy();
  // The group holds the member weakly, so once it is destroyed the pick has no member left and
  // must fail without touching the point.
  w.test.Tick(0.1f);
  Vector3 out(7, 7, 7);
  EXPECT_FALSE(k.PickGroupAvoidPoint(out)) << "a gone member is not averaged in";
  EXPECT_EQ(out, Vector3(7, 7, 7));
}

}  // namespace

namespace {

// The shipped yard's roamer is taken by an AI controller and walks off toward its destinations.
TEST(RoamingCharacter, TheYardsRoamerIsControlledAndRoams) {
  const ScopedRandomSeeds seeds(1, 0);
  PhysicsTestLevel test;
  std::vector<std::string> problems;
  ASSERT_GT(test.world().LoadMap(u"ZoneYard", &problems), 0);
  EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
  K* roamer = nullptr;
  test.world().ForEachActor([&](Actor* actor) {
    if (actor->GetName() == NameValue("Roamer")) roamer = CastObject<K>(actor);
  });
  ASSERT_NE(roamer, nullptr);
  // Held weakly because the component removes itself when its time is up. After 1 second it must
  // have hurt, and after 10 it must be gone.
  WeakObjectPtr<ActorComponent> hurt(roamer->FirstComponentOfClass(DamageOverTimeComponent::StaticClass()));
  ASSERT_TRUE(hurt) << "the yard gives it a damage over time";
  test.BeginPlay();
  test.Tick(0.1f, 10);
  EXPECT_LT(roamer->Health, roamer->MaxHealth) << "hurt by it";
  test.Tick(0.1f, 90);
  EXPECT_FALSE(hurt) << "gone after its three seconds";
  ASSERT_TRUE(roamer->ControllerSlot);
  EXPECT_GT((roamer->GetLocation() - roamer->Home).Length(), 20.0f) << "it walked";
  EXPECT_LE((roamer->Destination - roamer->Home).Length(), roamer->HomeRadius + 1.0f);
}

}  // namespace
