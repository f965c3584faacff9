/*
 * Checks how an AI controller senses, hunts, leaps at and wanders away from a player character,
 * using one creature on a flat floor. Each test puts a player or boxes into the level, sets the
 * controller's and creature's public fields directly, then calls a single decision method or runs
 * frames and reads the fields back. Tests that call the methods by hand first stop the decision
 * logic, which would otherwise change the same goal, path and timers. Acting on a target takes a
 * fixed order: find or react to the player, let the act delay pass, then reset the cool-down and
 * the sensed time, because running frames changes both.
 */
#include "game/characters/CharacterAiController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/AiControlledCharacter.h"
#include "game/characters/AiWandering.h"
#include "game/characters/CharacterAiDecisionDriver.h"
#include "game/characters/PlayerCharacterAlt.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/PlayerCharacterPlain.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/library/CounterActorBase.h"
#include "runtime/ai/AiMemory.h"
#include "runtime/ai/LogicComponent.h"
#include "runtime/navigation/WorldNavigation.h"
#include "runtime/platform/Random.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/PlayerControl.h"
#include "tests/game/characters/CreatureOnFloor.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// A main player character that refuses to be acted on while told to.
class RefusingMainCharacter : public PlayerCharacterMain {
  GW_CLASS(RefusingMainCharacter, PlayerCharacterMain)
 public:
  bool refuse = false;
  // The answer follows the flag, so one spawned character can be switched between refusing and
  // willing within a test.
  bool VetoesBeingActedOn() const override { return refuse; }
};

// Counts the reached-by-AI hook.
class ReachCountingControl : public LocalPlayerControl {
  GW_CLASS(ReachCountingControl, LocalPlayerControl)
 public:
  int reached = 0;
  // Only counts: the base handler is not called, so being reached has no further effect on the
  // character or the level.
  void OnReachedByAi() override { ++reached; }
};

// Joins the test framework with the creature set-up, which supplies the level, the creature and
// its controller to every test below.
struct CharacterAiControllerTest : testing::Test, CreatureOnFloor {
  static constexpr float kStep = 1.0f / 60.0f;
  void SetUp() override { SetUpCreature(7); }
  // The frame loop's core ticker brings the navigation in line with new boxes; tests ask directly.
  void SyncNavigation() { GetWorldNavigation(&test.world())->SyncLevels(); }
  // Rounds to whole frames instead of truncating, because a quotient such as 0.1 / (1/60) may come
  // out just under 6 in floating point and would lose a frame. So 0.1 s runs 6 frames and 0.25 s
  // runs 15.
  void Tick(float seconds) { test.Tick(kStep, static_cast<int>(std::lround(seconds / kStep))); }
  // Ignores height, since goals and waypoints lie on the floor while actor locations are above it.
  static float Horizontal(const Vector3& a, const Vector3& b) { return (a - b).Length2D(); }
  // Frees the actor, then makes another of its class at a new place: very likely at the freed
  // address, so a plain pointer to the old one would take the new one for it.
  template <class T>
  T* ReplaceByANewOne(T* actor, const Vector3& at) {
    // The order matters: the old actor must be removed and collected before the new one is
    // spawned, or its memory would still be taken and the new actor could not land on the same
    // address.
    test.world().RemoveActor(actor);
    CollectDestroyedObjects();
    return test.SpawnAt<T>(at);
  }
};

TEST_F(CharacterAiControllerTest, StartsWithItsDefaultsAndTheCreaturesReach) {
  EXPECT_EQ(controller->ActionCooldown, -10.0f);
  EXPECT_EQ(controller->TimeSinceSensedPlayer, 100.0f);
  EXPECT_EQ(controller->AttackRange, 200.0f);
  EXPECT_TRUE(controller->IsPursuing);
  EXPECT_FALSE(controller->RoamAroundSelf);
  // -1 stands for no route point chosen; the patrol goes back to it when it is broken off.
  EXPECT_EQ(controller->PatrolIndex, -1);
  EXPECT_EQ(controller->WanderGoalTimer, 5.0f);
  EXPECT_EQ(controller->WanderMoveDelay, 3.0f);
  EXPECT_TRUE(controller->SubclassFlag);
  EXPECT_TRUE(controller->GetLogic()->IsRunning());
  EXPECT_EQ(creature->LeashRadius, 2000.0f);
  EXPECT_EQ(creature->MaxLeapDistance, 1000.0f);
  EXPECT_NEAR(creature->HomePoint.z, AiControlledCharacter::HomeLift, 1.0f);  // on the floor, lifted

  Tick(1.0f);
  // The sensed time counts up from its starting 100, so one second without a player gives 101.
  EXPECT_NEAR(controller->TimeSinceSensedPlayer, 101.0f, 1e-3f);
  EXPECT_EQ(controller->ActionCooldown, -10.0f) << "a negative cool-down is not counted down";

  // Long reach, patrol points and a creature that does not stay near home, read when taken.
  auto* other = test.SpawnAt<AiControlledCharacter>({500, 0, 100});
  // The spawned creature already has a controller, which has to let go before another one can take
  // it. The fields below are set before Possess because that is when the new controller reads
  // them.
  other->GetController()->Release();
  other->LongReach = true;
  other->StayNearHome = false;
  auto* fresh = test.Spawn<CharacterAiController>();
  ASSERT_TRUE(fresh->Possess(other));
  EXPECT_EQ(fresh->AttackRange, 350.0f);
  EXPECT_TRUE(fresh->RoamAroundSelf);
}

TEST_F(CharacterAiControllerTest, ATargetNeedsAPlayerSensedRecently) {
  GameCharacter* player = PlayerCharacter({150, 0, 100});
  // Finding the target only takes a player holding a character; it does not count as sensing, so
  // the next check still refuses to act.
  EXPECT_EQ(controller->FindTarget(), player);
  EXPECT_FALSE(controller->CanActOnTarget()) << "nothing sensed yet";
  controller->ReactToCharacter(player);
  EXPECT_EQ(controller->TimeSinceSensedPlayer, 0.0f);
  EXPECT_TRUE(controller->RoamAroundSelf);
  // A character no player holds restarts nothing.
  controller->TimeSinceSensedPlayer = 50.0f;
  // This character has no player control, so the 50 set above must come back unchanged; no frame
  // runs in between that could add to it.
  controller->ReactToCharacter(test.SpawnAt<GameCharacter>({-300, 0, 100}));
  EXPECT_EQ(controller->TimeSinceSensedPlayer, 50.0f);
  // Heard: only a player within the leash counts.
  creature->Anchor = test.SpawnAt<TestBoxActor>({-1500, 0, 100});
  // The anchor is at x = -1500 and the player at x = 150, 1650 apart: outside a leash of 1000,
  // inside the 2000 set further down.
  creature->LeashRadius = 1000.0f;
  controller->ReactToCharacterAtPoint(player, player->GetLocation(), 1.0f);
  EXPECT_EQ(controller->TimeSinceSensedPlayer, 50.0f) << "outside the leash";
  creature->LeashRadius = 2000.0f;
  controller->ReactToCharacterAtPoint(player, player->GetLocation(), 1.0f);
  EXPECT_EQ(controller->TimeSinceSensedPlayer, 0.0f);
}

TEST_F(CharacterAiControllerTest, APlayerHiddenFarAwayIsFoundAgainWhenSeenNear) {
  GameCharacter* player = PlayerCharacter({900, 0, 100});
  auto* control = CastObject<LocalPlayerControl>(player->GetController());
  ASSERT_NE(control, nullptr);
  controller->ReactToCharacter(player);
  // State 1 hides the player from the controller and state 0 shows it again; at 900 away the
  // creature does not undo the hiding by itself.
  control->BroadcastCharacterState(1);  // announced through the control's list
  EXPECT_TRUE(controller->PlayerHidden);
  EXPECT_FALSE(controller->CanActOnTarget());
  control->BroadcastCharacterState(0);
  EXPECT_FALSE(controller->PlayerHidden);
  control->BroadcastCharacterState(1);
  player->SetLocation({130, 0, 100});
  // 0.2 s is still inside the half second for which a sight answer is kept. The next 0.5 s brings
  // it to 0.7 s, so sight is checked afresh and the player, now 130 away, is no longer hidden.
  Tick(0.2f);
  EXPECT_TRUE(controller->PlayerHidden) << "the cached sight answer still says unseen";
  Tick(0.5f);
  EXPECT_FALSE(controller->PlayerHidden);
}

TEST_F(CharacterAiControllerTest, ALandedAttackKillsThroughTheDamageIntakeAndStartsTheCooldown) {
  GameCharacter* player = PlayerCharacter({150, 0, 100});
  controller->FindTarget();
  controller->AttackWindowOpen = true;
  ResolveAttack(*controller);
  EXPECT_EQ(player->Health, player->MaxHealth) << "an open window kills nothing";
  // With the window open the attack does not land, so it must not start the cool-down either.
  EXPECT_EQ(controller->ActionCooldown, -10.0f);
  controller->AttackWindowOpen = false;
  ResolveAttack(*controller);
  EXPECT_EQ(player->Health, 0.0f);
  EXPECT_EQ(controller->ActionCooldown, 5.0f);
  EXPECT_FALSE(controller->IsAttacking);
  Tick(1.0f);
  // A positive cool-down runs down with time, from 5 to 4 in a second, unlike the negative
  // starting value, which stays put.
  EXPECT_NEAR(controller->ActionCooldown, 4.0f, 1e-3f);
}

TEST_F(CharacterAiControllerTest, LineOfSightIsCachedForHalfASecond) {
  PlayerCharacter({600, 0, 100});
  EXPECT_FALSE(controller->HasLineOfSightToTarget()) << "the first half second answers the initial value";
  // Goes past the first half second, so the next question gets a real trace instead of the initial
  // value.
  Tick(0.6f);
  EXPECT_TRUE(controller->HasLineOfSightToTarget());
  test.AddBox({300, 0, 150}, {20, 400, 200});  // a wall between them
  // The wall has stood for 0.25 s here, less than the half second an answer lasts. The 0.35 s
  // below make it 0.6 s, so by then the trace must have run again and hit the wall.
  Tick(0.25f);
  EXPECT_TRUE(controller->HasLineOfSightToTarget()) << "still the cached answer";
  Tick(0.35f);
  EXPECT_FALSE(controller->HasLineOfSightToTarget());
}

TEST_F(CharacterAiControllerTest, WanderGoalsLieWithin800OfItselfOr450OfHome) {
  creature->IsMoving = false;  // it stays where it is while goals are drawn
  struct Case {
    bool aroundSelf;
    float radius;
  };
  // Both ways of choosing the centre are drawn from: around the creature itself within 800, and
  // around its home point within 450.
  for (const Case c : {Case{true, 800.0f}, Case{false, 450.0f}}) {
    controller->RoamAroundSelf = c.aroundSelf;
    const Vector3 centre = c.aroundSelf ? creature->GetLocation() : creature->HomePoint;
    float farthest = 0.0f;
    for (int i = 0; i < 40; ++i) {
      controller->WanderGoalTimer = 0.0f;  // the goal runs out: a new one is drawn
      controller->UpdateWander();
      EXPECT_FALSE(controller->IsPursuing);
      farthest = std::max(farthest, Horizontal(controller->MoveGoal, centre));
    }
    EXPECT_LE(farthest, c.radius + 1.0f) << c.aroundSelf;
    // A lower bound as well, 480 and 270 for the two cases, so that goals bunched close to the
    // centre would fail; 40 draws make it very unlikely that none goes this far out.
    EXPECT_GT(farthest, c.radius * 0.6f) << c.aroundSelf;
    // The goal is kept twice, in the controller and in its memory, and both must hold the same
    // point after a draw.
    EXPECT_EQ(controller->GetAiMemory()->GetVectorValue(CharacterAiController::WanderGoalKey()), controller->MoveGoal);
  }
  // A goal still far away with time left is kept; one that was reached is replaced at once.
  controller->MoveGoal = creature->GetLocation() + Vector3(700, 0, 0);
  controller->WanderGoalTimer = 3.0f;
  controller->UpdateWander();
  EXPECT_EQ(controller->MoveGoal, creature->GetLocation() + Vector3(700, 0, 0));
  // 50 away counts as reached. The timer still has time left, so a replacement here can only come
  // from the distance.
  controller->MoveGoal = creature->GetLocation() + Vector3(50, 0, 0);
  controller->UpdateWander();
  EXPECT_NE(controller->MoveGoal, creature->GetLocation() + Vector3(50, 0, 0));
}

TEST_F(CharacterAiControllerTest, ReachablePointsFallBackToAnyPointThenToTraces) {
  // The logic is stopped so that the creature stays put and each distance is measured from the
  // same place.
  controller->GetLogic()->Stop();
  // Every point within 50 is too close: the point anywhere on the mesh follows.
  for (int i = 0; i < 5; ++i) {
    const Vector3 point = controller->FindRandomReachablePoint(creature->GetLocation(), 50.0f);
    EXPECT_GT((point - creature->GetLocation()).LengthSquared(), AiTuning::MinPointDistance);
    EXPECT_NEAR(point.z, 0.0f, 10.0f) << "on the floor";
  }
  // A creature too big for the navigation data finds its points by tracing the floor.
  creature->GetCapsuleComponent()->SetCapsuleSize(150.0f, 200.0f);
  // The capsule is set by half height, the navigation data is asked for by full height: 200
  // becomes 400. The assertion makes sure the points below really come from the floor traces and
  // not from the mesh.
  ASSERT_EQ(GetWorldNavigation(&test.world())->GetDataForAgent(150.0f, 400.0f), nullptr);
  for (int i = 0; i < 5; ++i) {
    const Vector3 point = controller->FindRandomReachablePoint(creature->GetLocation(), 600.0f);
    EXPECT_LE(Horizontal(point, creature->GetLocation()), 600.0f + 1.0f);
    EXPECT_NEAR(point.z, 0.0f, 10.0f) << "on the floor";
  }
}

TEST_F(CharacterAiControllerTest, ASurfaceAtTheCreaturesOwnHeightIsTakenOnlyWhenForced) {
  controller->GetLogic()->Stop();
  test.AddBox({400, 0, 200}, {100, 400, 200});  // a wall face at x = 300
  Tick(0.1f);
  const Vector3 self = creature->GetLocation();
  for (bool force : {false, true}) {
    Transform out;
    // The return value tells whether a surface was taken, and here it must match the force flag
    // exactly.
    EXPECT_EQ(creature->FindSurfacePointInCone(out, Vector3::Forward(), 600.0f, 5.0f, nullptr, force), force);
    if (!force) {
      // A refusal still fills the result, with a point one short step ahead of the creature, so a
      // caller gets a usable place either way.
      EXPECT_TRUE(out.translation.Equals(self + creature->GetForwardVector() * AiTuning::ShortStep, 1.0f));
      continue;
    }
    EXPECT_NEAR(out.translation.x, 300.0f - AiTuning::SurfaceOffset, 1.0f) << "off the wall by the offset";
    // The wall's face looks back at the creature along -x, and that normal becomes the up vector
    // of the result.
    EXPECT_TRUE(out.rotation.GetUpVector().Equals(Vector3(-1, 0, 0), 1e-3f)) << "standing on the wall";
    // A forward vector at right angles to the normal lies in the plane of the wall; a dot product
    // of 0 says just that.
    EXPECT_NEAR(Vector3::Dot(out.rotation.GetForwardVector(), Vector3(-1, 0, 0)), 0.0f, 1e-3f) << "along it";
  }
}

TEST_F(CharacterAiControllerTest, TheLeashKeepsWanderCentresNearTheAnchor) {
  EXPECT_TRUE(creature->IsWithinLeash({1e6f, 0, 0})) << "no anchor: no leash";
  Actor* anchor = test.SpawnAt<TestBoxActor>({-1000, 0, 100});
  creature->Anchor = anchor;
  creature->LeashRadius = 1200.0f;
  EXPECT_EQ(creature->GetLeashCenter(), anchor->GetLocation());
  // From the anchor at x = -1000 to this goal is 1500, more than the leash of 1200.
  EXPECT_FALSE(controller->IsGoalWithinLeash({500, 0, 0}));
  for (int i = 0; i < 10; ++i) {
    // The centre asked for is 2500 from the anchor, far outside the leash. The goals must still
    // end up within 600 of the anchor, half of the leash radius, although 800 was asked for.
    const Vector3 goal = controller->PickWanderGoal({1500, 0, 0}, 800.0f);
    EXPECT_LE(Horizontal(goal, anchor->GetLocation()), 600.0f + 1.0f) << "centre moved, radius shrunk";
  }
  // An anchor destroyed while the creature is leashed to it leaves no leash.
  test.world().RemoveActor(anchor);
  test.Tick(kStep);
  // The same far point that lay outside the leash while the anchor existed must be allowed again,
  // and the centre falls back to the home point.
  EXPECT_TRUE(creature->IsWithinLeash({1e6f, 0, 0}));
  EXPECT_EQ(creature->GetLeashCenter(), creature->HomePoint);
}

TEST_F(CharacterAiControllerTest, PathsAreAskedForAtMostOnceASecond) {
  test.AddBox({400, 0, 100}, {30, 300, 100});  // the way to the goal goes around it
  SyncNavigation();
  Tick(0.1f);
  // Without this the creature's own decisions could ask for paths too and use up the one allowed
  // per second.
  controller->GetLogic()->Stop();
  const Vector3 first(800, 0, 0);
  controller->MoveTo(first);
  ASSERT_FALSE(controller->PathWaypoints.empty());
  EXPECT_LT(Horizontal(controller->PathWaypoints.back(), first), 10.0f);
  EXPECT_GT(controller->PathWaypoints.size(), 1u) << "a corner around the box";
  const Vector3 second(-800, 0, 0);
  Tick(0.5f);
  // Only 0.5 s after the first path: the goal changes at once, but the waypoints still lead to the
  // old one. After the further 0.6 s, 1.1 s have passed and the same call gets a new path.
  controller->MoveTo(second);
  EXPECT_LT(Horizontal(controller->PathWaypoints.back(), first), 10.0f) << "too early for a new path";
  EXPECT_EQ(controller->MoveGoal, second);
  Tick(0.6f);
  controller->MoveTo(second);
  EXPECT_LT(Horizontal(controller->PathWaypoints.back(), second), 10.0f);
}

TEST_F(CharacterAiControllerTest, ATargetDestroyedWhileTrackedIsDroppedOnTheNextFrame) {
  GameCharacter* player = PlayerCharacter({400, 0, 100});
  controller->ReactToCharacter(player);  // tracked and remembered
  ASSERT_EQ(controller->GetTarget(), player);
  ASSERT_EQ(controller->GetAiMemory()->GetObjectValue(NpcControllerBase::TargetKey()), player);
  controller->GetLogic()->Stop();
  // The box stands across the straight way from x = 0 to the player at x = 400, so that moving
  // there needs waypoints.
  test.AddBox({200, 0, 100}, {30, 300, 100});
  SyncNavigation();
  Tick(0.1f);
  controller->MoveToTarget();
  ASSERT_EQ(controller->GetCurrentTarget(), player);
  ASSERT_FALSE(controller->PathWaypoints.empty()) << "moving to it along a path";
  test.world().RemoveActor(player);
  // One frame is enough for every reference to be let go: the current target, the tracked target
  // and the entry in the AI memory are checked separately because they are read from different
  // places.
  test.Tick(kStep);
  EXPECT_EQ(controller->GetCurrentTarget(), nullptr);
  EXPECT_EQ(controller->GetTarget(), nullptr);
  EXPECT_EQ(controller->GetAiMemory()->GetObjectValue(NpcControllerBase::TargetKey()), nullptr);
  EXPECT_FALSE(controller->CanActOnTarget());
  EXPECT_FALSE(controller->HasLineOfSightToTarget());
  controller->GetLogic()->Resume();
  Tick(1.0f);  // it goes on wandering, reading nothing of the target
  EXPECT_FALSE(controller->IsPursuing);
}

TEST_F(CharacterAiControllerTest, WithoutAPathACreatureThatRequiresOneStops) {
  controller->GetLogic()->Stop();
  test.AddBox({900, 0, 150}, {200, 200, 150});  // the goal lies inside it: no path
  SyncNavigation();
  Tick(0.1f);
  // The case that requires a path comes first, because the two checks after the loop read the
  // state left by the one that does not.
  for (bool requiresPath : {true, false}) {
    creature->RequiresPath = requiresPath;
    // Lifts the limit of one path a second, so that the second round asks for a path itself rather
    // than being held back by the first.
    controller->NextPathRefreshTime = 0.0f;
    // Empties the movement input gathered so far; whatever is pending after MoveTo was then put
    // there by this call.
    creature->ConsumeMovementInputVector();
    creature->SetMoving(true);  // a stop holds until movement is switched on again
    controller->MoveTo({900, 0, 100});
    EXPECT_TRUE(controller->PathWaypoints.empty());
    EXPECT_EQ(creature->GetPendingMovementInputVector().IsNearlyZero(), requiresPath) << requiresPath;
  }
  EXPECT_GT(creature->GetPendingMovementInputVector().x, 0.9f) << "forward, facing the point";
  // The goal is straight ahead along +x, so no turn is needed.
  EXPECT_NEAR(creature->TurnAngle, 0.0f, 1e-3f);
}

TEST_F(CharacterAiControllerTest, PatrolVisitsTheNearestPointFirstAndStopsWhenItMayAct) {
  Actor* a = test.SpawnAt<TestBoxActor>({-900, 0, 100});
  Actor* b = test.SpawnAt<TestBoxActor>({300, 0, 100});
  for (Actor* point : {a, b}) point->tags.Add(NameValue("Route"));
  ActorSpawnParameters tagged;
  // The tag has to be set before play starts for the actor, since that is when the patrol points
  // are collected from it.
  tagged.prepare = [](Actor& actor) { static_cast<AiControlledCharacter&>(actor).PatrolTag = NameValue("Route"); };
  auto* patroller = test.SpawnAt<AiControlledCharacter>({0, 600, 100}, Rotation(), tagged);
  ASSERT_NE(patroller, nullptr);
  ASSERT_EQ(patroller->PatrolPoints.size(), 2u) << "filled from the tag at start of play";
  EXPECT_TRUE(CastObject<CharacterAiController>(patroller->GetController())->RoamAroundSelf);
  test.world().RemoveActor(patroller);  // it would hunt the player below

  controller->GetLogic()->Stop();  // the route is walked by hand here
  creature->PatrolPoints = {a, b};
  EXPECT_TRUE(controller->FollowPatrolRoute());
  // The creature stands near x = 0, so b at 300 is nearer than a at -900 and is chosen although it
  // is second in the list.
  EXPECT_EQ(controller->PatrolIndex, 1);
  EXPECT_EQ(controller->MoveGoal, b->GetLocation());
  GameCharacter* player = PlayerCharacter({150, 0, 100});
  controller->ReactToCharacter(player);
  controller->TimeSinceSensedPlayer = 0.0f;
  Tick(1.5f);  // past the target's act delay
  controller->ActionCooldown = -1.0f;
  ASSERT_TRUE(controller->CanActOnTarget());
  // Being able to act breaks off the route: the call reports that it is not patrolling and forgets
  // the current point.
  EXPECT_FALSE(controller->FollowPatrolRoute());
  EXPECT_EQ(controller->PatrolIndex, -1);
}

TEST_F(CharacterAiControllerTest, ACreatureThatFellOutOfTheWorldIsPutOnAMarkedSpot) {
  // A plain actor with the tag is no spot; only a spawner with it is.
  test.SpawnAt<TestBoxActor>({800, 800, 200})->tags.Add(CharacterAiController::FallRecoveryTag());
  test.SpawnAt<CounterActorBase>({700, -700, 200});
  Actor* spot = test.SpawnAt<CounterActorBase>({-500, 300, 200});
  spot->tags.Add(CharacterAiController::FallRecoveryTag());
  controller->CheckFellOutOfWorld();
  EXPECT_LT(Horizontal(creature->GetLocation(), Vector3()), 5.0f) << "ground below: it stays";
  // Beyond the edge of the floor, so nothing lies below the creature and it has to be moved.
  creature->SetLocation({5000, 5000, 100});
  controller->CheckFellOutOfWorld();
  EXPECT_EQ(creature->GetLocation(), spot->GetLocation());
}

TEST_F(CharacterAiControllerTest, ActsOnlyOnTheMainAndAltPlayerCharactersInTheOrderOfItsTests) {
  struct Case {
    const char* what;
    ClassRecord* cls;
    bool acts;
  };
  const Case cases[] = {
      {"main", PlayerCharacterMain::StaticClass(), true},
      {"alt", PlayerCharacterAlt::StaticClass(), true},
      {"plain", PlayerCharacterPlain::StaticClass(), false},
      {"untargeted", UntargetedPlayerCharacter::StaticClass(), false},
      {"other", GameCharacter::StaticClass(), false},
  };
  Tick(1.5f);  // past the act delay after a link at time 0
  for (const Case& c : cases) {
    auto* character = CastObject<GameCharacter>(test.world().CreateActorAt(c.cls, {150, 0, 100}, Rotation()));
    ASSERT_NE(character, nullptr) << c.what;
    // The character must be held by the player before FindTarget runs, because the target is taken
    // from what the player holds.
    test.world().GetFirstLocalPlayerControl()->Possess(character);
    controller->FindTarget();
    controller->TimeSinceSensedPlayer = 0.0f;
    controller->ActionCooldown = -1.0f;
    EXPECT_EQ(controller->CanActOnTarget(), c.acts) << c.what;
    test.world().RemoveActor(character);
    // Runs a frame after the removal so that the controller drops this target before the next
    // class is tried.
    test.Tick(kStep);
  }

  // Each later test fails on its own for a main target that passes all the others.
  auto* main = test.SpawnAt<RefusingMainCharacter>({150, 0, 100});
  test.world().GetFirstLocalPlayerControl()->Possess(main);
  controller->FindTarget();
  // Resets both timed conditions before each question, so that a refusal can only come from the
  // veto being tried.
  auto acts = [&] {
    controller->TimeSinceSensedPlayer = 0.0f;
    controller->ActionCooldown = -1.0f;
    return controller->CanActOnTarget();
  };
  // The starting point must be a target that may be acted on; otherwise each refusal below would
  // pass without its veto doing anything.
  ASSERT_TRUE(acts());
  Actor* something = test.SpawnAt<TestBoxActor>({-900, 0, 100});
  struct Veto {
    const char* what;
    std::function<void(bool)> set;
  };
  // Each entry switches one condition on and off again. For the link time, on means linked this
  // very moment, inside the act delay, and off means linked at time 0, which the 1.5 s run above
  // have put behind it.
  const Veto vetoes[] = {
      {"disabled", [&](bool on) { main->IsDisabled = on; }},
      {"dead", [&](bool on) { main->Health = on ? 0.0f : main->MaxHealth; }},
      {"hidden", [&](bool on) { controller->PlayerHidden = on; }},
      {"held", [&](bool on) { main->IsHeld = on; }},
      {"in a zone", [&](bool on) { main->ZoneActor = on ? something : nullptr; }},
      {"refusing", [&](bool on) { main->refuse = on; }},
      {"using an actor", [&](bool on) { main->UsedActor = on ? something : nullptr; }},
      {"marking an object", [&](bool on) { main->MarkedObject = on ? something : nullptr; }},
      {"script object", [&](bool on) { main->ScriptObjectRef = on ? something : nullptr; }},
      {"just linked", [&](bool on) { main->LastLinkTime = on ? test.world().GetTimeSeconds() : 0.0f; }},
  };
  for (const Veto& v : vetoes) {
    v.set(true);
    EXPECT_FALSE(acts()) << v.what;
    // Taking the veto back and acting again shows that it was the cause and leaves nothing behind
    // for the next entry.
    v.set(false);
    EXPECT_TRUE(acts()) << v.what;
  }
  controller->ActionCooldown = 0.5f;
  EXPECT_FALSE(controller->CanActOnTarget()) << "cooling down";
  controller->ActionCooldown = -1.0f;
  // The limit itself is already too old: only times below it count as recent.
  controller->TimeSinceSensedPlayer = AiTuning::SensedMemoryTime;
  EXPECT_FALSE(controller->CanActOnTarget()) << "not sensed lately";
}

// The creature's anchor, its patrol points and the target's followed actor, once gone, are
// never taken for an actor made in their place.
TEST_F(CharacterAiControllerTest, GoneAnchorsPatrolPointsAndFollowedActorsAreNeverTakenForTheirSuccessors) {
  controller->GetLogic()->Stop();
  creature->Anchor = test.SpawnAt<TestBoxActor>({-1000, 0, 100});
  creature->LeashRadius = 500.0f;
  // Shows that the leash holds while the anchor lives, so that the changed answers after the
  // replacement mean something.
  ASSERT_FALSE(creature->IsWithinLeash({1e6f, 0, 0}));
  // The new actor has the same class and probably the same address, but it must not become the
  // anchor.
  ReplaceByANewOne(CastObject<TestBoxActor>(creature->GetAnchor()), {1e6f, 0, 100});
  EXPECT_EQ(creature->GetAnchor(), nullptr);
  EXPECT_EQ(creature->GetLeashCenter(), creature->HomePoint);

  auto* point = test.SpawnAt<TestBoxActor>({-900, 0, 100});
  creature->PatrolPoints = {point};
  ASSERT_TRUE(controller->FollowPatrolRoute());
  ASSERT_EQ(controller->MoveGoal, point->GetLocation());
  const Vector3 elsewhere(5000, 5000, 100);
  ReplaceByANewOne(point, elsewhere);
  // Makes the route choose its point afresh, which is the moment when a stale pointer would be
  // followed to the new actor.
  controller->PatrolIndex = -1;
  controller->FollowPatrolRoute();
  EXPECT_NE(controller->MoveGoal, elsewhere) << "walked to the actor made in the point's place";

  GameCharacter* player = PlayerCharacter({400, 0, 100});
  controller->FindTarget();
  player->FollowedActor = test.SpawnAt<TestBoxActor>({600, 0, 100});
  ASSERT_TRUE(controller->TargetHasFollowedActor());
  ReplaceByANewOne(CastObject<TestBoxActor>(player->FollowedActor.Get()), elsewhere);
  EXPECT_FALSE(controller->TargetHasFollowedActor());
  controller->MoveToFollowedActorFront();
  EXPECT_LT(Horizontal(controller->MoveGoal, creature->GetLocation()), 1.0f) << "nothing followed: it stays";
}

// The two utility scores the decision logic weighs, against their formulas with the same draws.
TEST_F(CharacterAiControllerTest, ChaseAndWanderScoresFollowTheirFormulas) {
  // A running logic would draw random numbers and move the goal between the expected value and the
  // call.
  controller->GetLogic()->Stop();
  using namespace AiTuning;
  EXPECT_EQ(controller->ScoreChase(1.0f), 0.0f) << "no target";
  GameCharacter* player = PlayerCharacter({400, 0, 100});
  controller->FindTarget();
  controller->MoveGoal = creature->GetLocation() + Vector3(300, 0, 0);
  const float d2 = (creature->GetLocation() - controller->MoveGoal).LengthSquared();
  for (float x : {0.5f, 2.0f}) {
    PlatformSrand(11);
    // Declarators are initialised from left to right, so the three draws keep their order. Inside
    // one expression the order of the calls would be open, and the values could be swapped.
    const float a = PlatformRandFraction(), r2 = PlatformRandFraction(), r3 = PlatformRandFraction();
    const float b = std::min((r2 * ChaseScale - ChaseOffset) * x, ChaseCap);
    const float c = r3 * ChaseBase + ChaseBase;
    const float look = controller->IsTargetLookingAway() ? LookingAwayWeight : FacingWeight;
    // The same seed once more: the score then draws the same three numbers as the expectation
    // above.
    PlatformSrand(11);
    // The first draw weighs the distance part and the looking part, the second makes the share
    // that grows with x up to its cap, and the third sets how much is taken off the distance part.
    EXPECT_FLOAT_EQ(controller->ScoreChase(x), b + a * std::min(d2 * ChaseDistanceWeight - c, ChaseBase) + a * look) << x;

    PlatformSrand(12);
    const float g = std::min((PlatformRandFraction() * WanderScale - ChaseOffset) * x, WanderCap);
    PlatformSrand(12);
    // The target is known but has not been sensed, so the controller may not act on it and the
    // bonus is added.
    EXPECT_FLOAT_EQ(controller->ScoreWander(x), g + std::min(d2 * WanderDistanceWeight, ChaseBase) + NotActingBonus)
        << "not acting on the target: the bonus " << x;
  }
  controller->ReactToCharacter(player);
  Tick(1.5f);
  controller->ActionCooldown = -1.0f;
  controller->TimeSinceSensedPlayer = 0.0f;
  ASSERT_TRUE(controller->CanActOnTarget());
  PlatformSrand(12);
  const float g = std::min((PlatformRandFraction() * WanderScale - ChaseOffset) * 1.0f, WanderCap);
  const float d = std::min((creature->GetLocation() - controller->MoveGoal).LengthSquared() * WanderDistanceWeight, ChaseBase);
  PlatformSrand(12);
  EXPECT_FLOAT_EQ(controller->ScoreWander(1.0f), g + d) << "acting: no bonus";
  controller->ForcedMove = true;
  // A forced move skips the formula and returns one fixed score, so no seed is needed here.
  EXPECT_EQ(controller->ScoreWander(1.0f), FarDistance);
}

TEST_F(CharacterAiControllerTest, KeepsMovingUntilTheGoalIsReachedUprightWhilePursuingOrForced) {
  controller->GetLogic()->Stop();
  struct Case {
    const char* what;
    float goalDistance;
    bool pursuing, forced, suppressed, keeps;
  };
  // The second and third rows each change one condition of the first and must stop the movement.
  // The last row has every reason to stop, yet the forced move outweighs them all.
  const Case cases[] = {
      {"far, pursuing", 400.0f, true, false, false, true},
      {"far, not pursuing", 400.0f, false, false, false, false},
      {"far, gauge suppressed", 400.0f, true, false, true, false},
      {"reached", 50.0f, true, false, false, false},
      {"reached but forced", 50.0f, false, true, true, true},
  };
  for (const Case& k : cases) {
    controller->MoveGoal = creature->GetLocation() + Vector3(k.goalDistance, 0, 0);
    controller->IsPursuing = k.pursuing;
    controller->ForcedMove = k.forced;
    creature->GaugeSuppressed = k.suppressed;
    EXPECT_EQ(controller->ShouldKeepMoving(), k.keeps) << k.what;
  }
}

TEST_F(CharacterAiControllerTest, LeapsNeedSightReachAndLeashAndLandOnTheGround) {
  controller->GetLogic()->Stop();
  GameCharacter* player = PlayerCharacter({600, 0, 100});
  controller->FindTarget();
  Tick(0.6f);  // the sight check has run
  ASSERT_TRUE(controller->HasLineOfSightToTarget());
  EXPECT_TRUE(controller->CanLeapAtTarget());
  // The leap goes towards the goal, not straight to the target, so the goal is put on the player
  // first.
  controller->MoveGoal = player->GetLocation();
  // A fixed seed makes the leap come out the same on each run.
  PlatformSrand(5);
  ASSERT_TRUE(controller->TryLeapAtTarget());
  EXPECT_EQ(controller->LeapOrigin, creature->GetLocation());
  EXPECT_NEAR(controller->LeapLandingPoint.y, 0.0f, 1.0f) << "along the direction to the goal";
  EXPECT_GT(controller->LeapLandingPoint.x, AiTuning::MinLeapDistance - 1.0f);
  EXPECT_EQ(controller->LeapLandingPoint.z, creature->GetLocation().z);

  // PrepareLeapTransform ends the leap on the target, facing it.
  controller->ActionCooldown = -1.0f;
  controller->ReactToCharacter(player);
  // Together with the 0.6 s above this passes the act delay. The sensed time grows meanwhile and
  // is set back to 0 afterwards.
  Tick(1.0f);
  controller->TimeSinceSensedPlayer = 0.0f;
  ASSERT_TRUE(controller->CanActOnTarget());
  EXPECT_TRUE(controller->PrepareLeapTransform());
  EXPECT_TRUE(controller->LeapTransform.translation.Equals(player->GetLocation(), 1.0f));
  EXPECT_TRUE(controller->LeapTransform.rotation.GetForwardVector().Equals(controller->DirectionToTarget(), 1e-3f));

  struct Refusal {
    const char* what;
    std::function<void(bool)> set;
  };
  // Each entry breaks one condition of a leap and restores it: the player 600 away is too far for
  // 100 but not for 1000, and with an anchor at x = -3000 it is 3600 off, beyond the leash of
  // 2000.
  const Refusal refusals[] = {
      {"no leaping", [&](bool on) { creature->CanLeap = !on; }},
      {"too far", [&](bool on) { creature->MaxLeapDistance = on ? 100.0f : 1000.0f; }},
      {"outside the leash", [&](bool on) {
         creature->Anchor = on ? static_cast<Actor*>(test.SpawnAt<TestBoxActor>({-3000, 0, 100})) : nullptr;
       }},
  };
  for (const Refusal& r : refusals) {
    r.set(true);
    EXPECT_FALSE(controller->CanLeapAtTarget()) << r.what;
    EXPECT_FALSE(controller->TryLeapAtTarget()) << r.what;
    r.set(false);
    EXPECT_TRUE(controller->CanLeapAtTarget()) << r.what;
  }
}

TEST_F(CharacterAiControllerTest, BackToTheLeashAndAwayFromTheTarget) {
  controller->GetLogic()->Stop();
  creature->Anchor = test.SpawnAt<TestBoxActor>({-1000, 0, 100});
  // The leash reaches from the anchor at x = -1000 to x = 200, so the creature near 0 is inside it
  // and the goal at 3000 is not.
  creature->LeashRadius = 1200.0f;
  controller->MoveGoal = {3000, 0, 0};  // outside the leash: a goal inside it is drawn
  EXPECT_TRUE(controller->ReturnToLeash()) << "still on its way, nothing to act on";
  EXPECT_TRUE(controller->IsGoalWithinLeash(controller->MoveGoal));
  EXPECT_TRUE(controller->IsPursuing);
  // With the goal at its own place the creature has arrived, and the method reports that there is
  // nothing left to do.
  controller->MoveGoal = creature->GetLocation();
  EXPECT_FALSE(controller->ReturnToLeash()) << "at its goal";

  GameCharacter* player = PlayerCharacter({300, 0, 100});
  controller->FindTarget();
  controller->ReactToCharacter(player);
  Tick(1.5f);
  controller->ActionCooldown = -1.0f;
  controller->TimeSinceSensedPlayer = 0.0f;
  ASSERT_TRUE(controller->CanActOnTarget());
  creature->ConsumeMovementInputVector();
  controller->MoveAwayFromTarget();
  Vector3 away = controller->DirectionToTarget() * -1.0f;
  away.z = 0.0f;
  away = AiUnitVector(away);
  // The angle between the creature's forward and the way to go, negative when that way lies to its
  // left: straight right gives +90, straight left -90. The clamp keeps rounding from pushing the
  // dot product past 1, where acos has no result.
  const float expected = std::acos(std::clamp(Vector3::Dot(creature->GetForwardVector(), away), -1.0f, 1.0f)) *
                         AiTuning::RadiansToDegrees * (Vector3::Dot(creature->GetRightVector(), away) < 0.0f ? -1.0f : 1.0f);
  EXPECT_NEAR(creature->TurnAngle, expected, 1.0f) << "steered away from the target";
}

TEST_F(CharacterAiControllerTest, ALeapHitTellsTheLocalControlOfANonExemptLiveCharacterOnly) {
  controller->GetLogic()->Stop();
  auto* control = test.Spawn<ReachCountingControl>();
  struct Case {
    const char* what;
    ClassRecord* cls;
    bool local, disabled;
    int reached;
  };
  // Only the first row tells the control. The others each fail one condition: a disabled
  // character, a control that is not the local one, and a class that is exempt while active.
  const Case cases[] = {
      {"alt, local control", PlayerCharacterAlt::StaticClass(), true, false, 1},
      {"alt, disabled", PlayerCharacterAlt::StaticClass(), true, true, 0},
      {"alt, other control", PlayerCharacterAlt::StaticClass(), false, false, 0},
      {"main (exempt while active)", PlayerCharacterMain::StaticClass(), true, false, 0},
  };
  for (const Case& k : cases) {
    auto* character = CastObject<GameCharacter>(test.world().CreateActorAt(k.cls, {300, 0, 100}, Rotation()));
    ASSERT_NE(character, nullptr) << k.what;
    character->IsDisabled = k.disabled;
    Controller* holder = k.local ? static_cast<Controller*>(control) : test.Spawn<PlayerControl>();
    holder->Possess(character);
    // The same control serves all rows, so its count starts from zero for each one.
    control->reached = 0;
    controller->OnLeapHitCharacter(character);
    EXPECT_EQ(control->reached, k.reached) << k.what;
    // The control lets go before the character is removed, so that it is free to take the next
    // one.
    holder->Release();
    test.world().RemoveActor(character);
    test.Tick(kStep);
  }
}

}  // namespace
