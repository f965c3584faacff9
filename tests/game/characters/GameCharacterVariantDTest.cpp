// The visiting character: its visit points and their priorities, the distance limits of a
// visit target, the hiding far from the player, the reset after its moves keep failing, and the
// knockback.
#include "game/characters/GameCharacterVariantD.h"

#include <gtest/gtest.h>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/AiWandering.h"
#include "game/characters/PlayerCharacterMain.h"
#include "runtime/ai/AiControl.h"
#include "runtime/ai/PathFollowingComponent.h"
#include "runtime/navigation/WorldNavigation.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/PlayerControl.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// The visitor starts about 707 units from the player at (500, 500), well inside its visibility
// distance of 3500. Tests that need the two far apart or close together move them first.
struct VisitorTest : testing::Test {
  static constexpr float kStep = 1.0f / 60.0f;
  PhysicsTestLevel test;
  GameCharacterVariantD* visitor = nullptr;
  GameCharacter* player = nullptr;
  void SetUp() override {
    // A fixed seed makes the random choices repeat from run to run; it is set before anything is
    // spawned that might draw from the generator.
    PlatformSrand(2);
    test.AddFloor();
    test.world().playerControlClass = LocalPlayerControl::StaticClass();
    test.world().CreateLocalPlayer(0);
    test.BeginPlay();
    player = test.SpawnAt<PlayerCharacterMain>({500, 500, 100});
    test.world().GetFirstLocalPlayerControl()->Possess(player);
    visitor = test.SpawnAt<GameCharacterVariantD>({0, 0, 100});
    auto* controller = test.Spawn<AiControl>();
    controller->Possess(visitor);
    // Runs after the floor is added, so that navigation knows it before a test projects a point to
    // the ground or looks for a place to walk to.
    GetWorldNavigation(&test.world())->SyncLevels();
  }
};

TEST_F(VisitorTest, ElevenVisitPointsWithTheirPriorities) {
  ASSERT_EQ(visitor->VisitPoints.size(), 11u);
  const int32_t expected[] = {3, 0, 3, 3, 1, 3, 3, 2, 2, 2, 2};
  for (size_t i = 0; i < 11; ++i) EXPECT_EQ(visitor->VisitPoints[i].Priority, expected[i]) << i;
  EXPECT_EQ(visitor->VisibilityDistance, 3500.0f);
  EXPECT_EQ(visitor->VisibilityTimer, 10.0f);
}

TEST_F(VisitorTest, ATargetAtTheVisitLimitIsRefusedAndOneAtTheWanderLimitTaken) {
  auto* target = test.SpawnAt<GameCharacter>({800, 0, 100});
  Vector3 ground = target->GetLocation();
  ASSERT_TRUE(visitor->ProjectToGround(ground));
  // The limits are compared with the distance to the projected ground point, not to the target's
  // own location. With the floor near height 0 that is about 806 for a target 800 away, so the
  // cases must be built from this value.
  const float d = (visitor->GetLocation() - ground).Length();
  int added = 0;
  struct Case {
    float maxVisit, wander;
    bool taken;
  } cases[] = {{d, 5000.0f, false}, {-1.0f, d, true}, {-1.0f, d - 1.0f, false}, {d + 1.0f, 0.0f, true}};
  for (const Case& c : cases) {
    visitor->VisitTargets.clear();
    visitor->MaxVisitDistance = c.maxVisit;
    visitor->WanderLimit = c.wander;
    visitor->AddVisitTarget(target);
    EXPECT_EQ(visitor->VisitTargets.size(), c.taken ? 1u : 0u) << c.maxVisit << " " << c.wander;
    added += c.taken;
  }
  // The last case left the target in the list and its accepting limits in force, so only the
  // duplicate check can keep the size at 1.
  visitor->AddVisitTarget(target);
  EXPECT_EQ(visitor->VisitTargets.size(), 1u) << "offered twice, listed once";
  target->IsVisitable = false;
  visitor->VisitTargets.clear();
  visitor->AddVisitTarget(target);
  EXPECT_TRUE(visitor->VisitTargets.empty());
  EXPECT_EQ(added, 2);
}

TEST_F(VisitorTest, FarFromThePlayerItHidesAtTheFirstCheckAfterTenSecondsThenEveryTwo) {
  player->SetLocation({-1900, 1900, 100});
  visitor->SetLocation({1900, -1900, 100});  // 5370 apart; it wanders less than that
  // The steps add up across the test: 540 make 9 s, 70 more about 10.2 s, just past the first
  // check. Another 60 reach about 11.2 s, before the check due near 12 s, and the final 70 reach
  // about 12.3 s, just past it.
  test.Tick(kStep, 60 * 9);
  EXPECT_FALSE(visitor->IsHidden()) << "no check before 10 s";
  test.Tick(kStep, 70);
  EXPECT_TRUE(visitor->IsHidden());
  EXPECT_FALSE(visitor->IsNearPlayer);
  player->SetLocation(visitor->GetLocation() + Vector3(1000, 0, 0));
  test.Tick(kStep, 60);
  EXPECT_TRUE(visitor->IsHidden()) << "the next check comes 2 s after the last";
  test.Tick(kStep, 70);
  EXPECT_FALSE(visitor->IsHidden());
}

TEST_F(VisitorTest, MoreThanAHundredNetFailedMovesSendItBackToItsFallbackPoint) {
  // The count goes to 100, down to 99 on the success and back to 100, which does not yet trigger a
  // reset. The next blocked move makes it 101, and the reset then clears it to 0.
  for (int i = 0; i < 100; ++i) visitor->OnMoveFinished(1, MoveResult::kBlocked);
  visitor->OnMoveFinished(1, MoveResult::kSuccess);  // one back
  visitor->OnMoveFinished(1, MoveResult::kBlocked);
  EXPECT_EQ(visitor->StuckCount, 100);
  test.Tick(kStep);
  EXPECT_EQ(visitor->ResetCount, 0);
  visitor->OnMoveFinished(1, MoveResult::kBlocked);
  test.Tick(kStep);
  EXPECT_EQ(visitor->ResetCount, 1);
  EXPECT_EQ(visitor->StuckCount, 0);
}

}  // namespace

TEST_F(VisitorTest, ItMeetsOnlyAFreeActivePlayerCarryingTheMeetBit) {
  // The downcast is valid because SetUp spawns a PlayerCharacterMain and keeps it through the base
  // pointer.
  auto* main = static_cast<PlayerCharacterMain*>(player);
  main->CharacterFlagBits |= GameCharacterVariantD::MeetFlagMask;
  main->IsDisabled = false;
  EXPECT_TRUE(visitor->CanMeet(main));
  EXPECT_FALSE(visitor->CanMeet(nullptr));
  // Each case breaks a single condition on a character that otherwise qualifies, so a refusal can
  // be traced to that condition. The lambdas capture nothing, which lets them convert to plain
  // function pointers.
  struct Case {
    const char* what;
    void (*spoil)(PlayerCharacterMain&);
  };
  const Case cases[] = {
      {"without the bit", [](PlayerCharacterMain& c) { c.CharacterFlagBits &= ~GameCharacterVariantD::MeetFlagMask; }},
      {"disabled", [](PlayerCharacterMain& c) { c.IsDisabled = true; }},
      {"dead", [](PlayerCharacterMain& c) { c.Health = 0.0f; }},
      {"busy", [](PlayerCharacterMain& c) { c.InteractionActive = true; }},
      {"script flag G", [](PlayerCharacterMain& c) { c.ScriptFlagG = true; }},
      {"script flag H", [](PlayerCharacterMain& c) { c.ScriptFlagH = true; }},
      {"something attached", [](PlayerCharacterMain& c) { c.AttachedObjects.push_back(&c); }},
  };
  for (const Case& c : cases) {
    // Bits and health are saved because their values come from the character; the flags are simply
    // put back to false. A new case that changes another field must restore it below too, or the
    // cases after it would be refused for the wrong reason.
    const uint32_t bits = main->CharacterFlagBits;
    const float health = main->Health;
    c.spoil(*main);
    EXPECT_FALSE(visitor->CanMeet(main)) << c.what;
    main->CharacterFlagBits = bits;
    main->Health = health;
    main->IsDisabled = main->InteractionActive = main->ScriptFlagG = main->ScriptFlagH = false;
    main->AttachedObjects.clear();
  }
  // Shows that the restoring worked, and that the refusal after the next line is due to the
  // visitor's own health.
  EXPECT_TRUE(visitor->CanMeet(main));
  visitor->Health = 0.0f;
  EXPECT_FALSE(visitor->CanMeet(main)) << "a dead visitor meets nobody";
}

TEST_F(VisitorTest, ThePlayerComingNearIsMet) {
  player->CharacterFlagBits |= GameCharacterVariantD::MeetFlagMask;
  ScriptEventLog& events = GetScriptEventLog(visitor);
  events.Clear();
  player->SetLocation(visitor->GetLocation() + Vector3(120.0f, 0.0f, 0.0f), false, nullptr, true);
  test.Tick(kStep, 2);
  // Two steps run with the player in reach, but the event is counted once: the meeting is not
  // announced again on each step.
  EXPECT_EQ(events.Count(GameCharacterVariantD::VisitorMetCharacter.Name(), visitor), 1);
}

TEST_F(VisitorTest, AFlightSpeedsAwayFromThePlayerKeepingItsStateAndNotDuringAKnockback) {
  ScriptEventLog& events = GetScriptEventLog(visitor);
  events.Clear();
  visitor->SetMovementMode(1);
  visitor->KnockbackActive = true;
  // The refused call leaves no target and no event behind. The identical call below succeeds once
  // the flag is cleared, so the knockback alone blocked it.
  visitor->StartFlight(4, {1, 2, 3});
  EXPECT_FALSE(visitor->MoveTargetValid) << "a knockback runs";
  EXPECT_EQ(events.Count(GameCharacterVariantD::VisitorFlightStarted.Name(), visitor), 0);
  visitor->KnockbackActive = false;
  visitor->StartFlight(4, {1, 2, 3});
  EXPECT_TRUE(visitor->PendingIdle);
  EXPECT_TRUE(visitor->MoveTargetValid);
  EXPECT_EQ(visitor->SpeedFactor, 2.0f);
  // The state stays 1 although the call was given 4.
  EXPECT_EQ(visitor->VisitState, 1);
  EXPECT_EQ(events.Count(GameCharacterVariantD::VisitorFlightStarted.Name(), visitor), 1);
  // Away from the player at (500, 500).
  EXPECT_LT(Vector3::Dot(visitor->MoveTarget - visitor->GetLocation(), Vector3(1, 1, 0)), 0.0f);
}

TEST_F(VisitorTest, TracingAheadStopsOffAWallOrFindsTheGround) {
  test.AddBox({300, 0, 100}, {10, 200, 200});
  const Vector3 at = visitor->GetLocation();
  const Vector3 wall = visitor->TraceAhead({1, 0, 0}, 1000.0f, false);
  // The box is centred at x = 300 and reaches 10 to each side, so its near face is at 290. The
  // result stops short of it by the offset.
  EXPECT_NEAR(wall.x, 290.0f - GameCharacterVariantD::TraceAheadOffset, 1.0f);
  const Vector3 open = visitor->TraceAhead({-1, 0, 0}, 400.0f, false);
  // With nothing in the way and no ground search, the full 400 units are covered at the same
  // height. The call below takes the same path but drops the end point to just above the floor.
  EXPECT_EQ(open, at + Vector3(-400, 0, 0));
  const Vector3 ground = visitor->TraceAhead({-1, 0, 0}, 400.0f, true);
  EXPECT_NEAR(ground.z, GameCharacterVariantD::TraceAheadOffset, 1.0f) << "the floor's top is at 0";
  EXPECT_EQ(visitor->FindNearestByPath(), nullptr) << "no visit targets";
}

namespace {

// A knockback doubles the speed, switches to state 2 and walks toward a point behind the
// character as seen from the push source (the origin, or the player's character for the zero
// origin), and ends back in state 1 once its time is out; a knockback of no time never ends.
TEST_F(VisitorTest, AKnockbackPushesAwayFromItsSourceForItsTimeThenWalksAgain) {
  // A zero vector stands for the player's character, so a push from the world origin itself cannot
  // be requested this way. KnockbackOrigin still keeps the zero as given.
  for (const Vector3& origin : {Vector3(300, 0, 100), Vector3::Zero()}) {
    SCOPED_TRACE(origin.x);
    GetScriptEventLog(visitor).Clear();
    // Read anew in each pass, because the first knockback may have moved the visitor.
    const Vector3 at = visitor->GetLocation();
    const Vector3 source = origin == Vector3::Zero() ? player->GetLocation() : origin;
    visitor->StartKnockback(origin, 0.5f);
    EXPECT_TRUE(visitor->KnockbackActive);
    EXPECT_EQ(visitor->SpeedFactor, 2.0f);
    EXPECT_EQ(visitor->VisitState, 2);
    EXPECT_TRUE(visitor->MoveTargetValid);
    EXPECT_EQ(visitor->KnockbackOrigin, origin);
    EXPECT_EQ(GetScriptEventLog(visitor).Count(NameValue("KnockbackStarted"), visitor), 1);
    const Vector3 away = visitor->MoveTarget - at;
    ASSERT_GT(away.Length(), 1.0f) << "a point was found on the floor";
    // The dot product of two unit vectors is the cosine of the angle between them, so the check
    // does not depend on how far the point is. A point straight behind gives -1, one off to the
    // side 0.
    EXPECT_LE(Vector3::Dot(AiUnitVector(source - at), AiUnitVector(away)), GameCharacterVariantD::RearThreshold);
    // 40 steps are about 0.67 s, enough to outlast the 0.5 s knockback.
    test.Tick(kStep, 40);
    EXPECT_FALSE(visitor->KnockbackActive) << "0.5 s are out";
    EXPECT_EQ(visitor->VisitState, 1);
    EXPECT_EQ(visitor->SpeedFactor, 1.0f);
  }
  visitor->StartKnockback(Vector3(300, 0, 100), 0.0f);
  test.Tick(kStep, 60);
  EXPECT_TRUE(visitor->KnockbackActive) << "no time: the countdown never runs";
}

// Without navigation (no floor to walk on) every try stays where the character is: the push ends
// in place.
TEST(VisitorKnockback, WithoutNavigationThePushDestinationIsTheCurrentLocation) {
  // Built without the fixture, whose SetUp would add a floor and sync navigation.
  PhysicsTestLevel test;
  test.BeginPlay();
  auto* visitor = test.SpawnAt<GameCharacterVariantD>({0, 0, 100});
  EXPECT_EQ(visitor->ComputePushDestination(Vector3(300, 0, 100)), visitor->GetLocation());
}

}  // namespace
