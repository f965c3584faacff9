#include "game/characters/PlayerCharacterVariantA.h"
#include "game/characters/PlayerCharacterVariantB.h"

#include <gtest/gtest.h>

#include "game/central/RunRules.h"
#include "game/characters/AttachedGaugeActor.h"
#include "game/characters/NpcControllerVariantA.h"
#include "game/characters/PlayerCharacterAlt.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/NpcControllerBase.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/FunctionDescriptor.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/WorldQueries.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// The last GrabStateChanged state raised on the character.
uint8_t LastReportedState(PlayerCharacterVariantB* c) {
  // 0xFF stands for no report at all. The entries are walked to the end without stopping, so the
  // latest match wins. The state is the first byte of the event's parameters.
  uint8_t state = 0xFF;
  for (const ScriptEventRecord& record : GetScriptEventLog(c).Entries())
    if (record.eventName == PlayerCharacterVariantB::GrabStateChanged.Name() && record.object.Get() == c)
      state = record.parameters[0];
  return state;
}

class PlayerCharacterVariantTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Script allows every grab.
    BindScriptStandIn(PlayerCharacterVariantB::StaticClass(), PlayerCharacterVariantB::GrabAllowedQuery.Name(),
                      [](ObjectBase*, const FunctionDescriptor& f, void* p) {
                        *reinterpret_cast<bool*>(static_cast<uint8_t*>(p) + f.returnValue->offset) = true;
                      });
  }
  void TearDown() override {
    // The binding belongs to the class and would outlive the test's world, so it has to be taken
    // off again.
    UnbindScriptStandIn(PlayerCharacterVariantB::StaticClass(), PlayerCharacterVariantB::GrabAllowedQuery.Name());
  }
  template <class T>
  T* Spawn(const Vector3& at) {
    // Play is not begun here, unlike in a usual one-step spawn helper, so several characters and
    // the level geometry can be placed before Begin.
    auto* c = level.Spawn<T>(Transform(at));
    c->autoPossessAi = 0;
    return c;
  }
  void Begin() {
    if (!level.world().HasBegunPlay()) level.BeginPlay();
  }

  LocalControlWorldIn<PhysicsTestLevel> hubWorld;
  PhysicsTestLevel& level = hubWorld.test;
  LocalPlayerControl* control = hubWorld.control;
};

}  // namespace

TEST_F(PlayerCharacterVariantTest, TheGrabTakesOnlyAMainOrAltPlayerAndHoldsItOnTheSecondPress) {
  level.AddFloor();
  auto* b = Spawn<PlayerCharacterVariantB>(Vector3(0.0f, 0.0f, 100.0f));
  auto* other = Spawn<PlayerCharacterVariantA>(Vector3(90.0f, 0.0f, 100.0f));  // a player-side class, but neither
  Begin();
  // Linking directly skips the search for a target, so only the class test in OnGrabPressed
  // decides.
  b->SetLinkedObject(other);
  EXPECT_FALSE(b->OnGrabPressed(2));
  EXPECT_EQ(b->GetLinkedObject(), nullptr) << "an unfit target is dropped";
  EXPECT_EQ(b->GrabState, 0);

  auto* main = Spawn<PlayerCharacterMain>(Vector3(0.0f, 500.0f, 100.0f));
  main->HitGrade = 5;
  b->SetLinkedObject(main);
  EXPECT_FALSE(b->OnGrabPressed(2)) << "a knocked-out target is not grabbed";
  main->HitGrade = 0;
  EXPECT_TRUE(b->OnGrabPressed(2));
  EXPECT_EQ(b->GrabState, 1);
  EXPECT_TRUE(main->ScriptFlagD);
  // The second press finds state 1 and moves to 2, the hold from which a release throws.
  EXPECT_TRUE(b->OnGrabPressed(2));
  EXPECT_EQ(b->GrabState, 2);
  EXPECT_EQ(LastReportedState(b), 2);

  // While the first action is held the grab waits.
  b->GrabState = 0;
  EXPECT_TRUE(b->OnGrabPressed(1));
  EXPECT_EQ(b->GrabPressCode, 1);
  EXPECT_FALSE(b->OnGrabPressed(2));
  EXPECT_TRUE(b->OnGrabReleased(1));
  EXPECT_EQ(b->GrabPressCode, 0);
}

TEST_F(PlayerCharacterVariantTest, AThrowAgainstANearWallIsStateFourOpenSpaceOrACharacterThree) {
  struct Case {
    const char* what;
    bool wall;
    bool character;
    uint8_t state;
  };
  const Case cases[] = {{"a wall 100 ahead", true, false, 4},
                        {"open space", false, false, 3},
                        {"a character 100 ahead", false, true, 3}};
  level.AddFloor();
  for (int i = 0; i < 3; ++i) {
    // Gives lanes at y = -1000, 0 and 1000, far enough apart that the wall of one lane is not met
    // by the throw in another.
    const float y = 1000.0f * static_cast<float>(i) - 1000.0f;
    // The box is centred at x = 200 and reaches 100 to each side, so its near face stands 100
    // ahead of the thrower at x = 0.
    if (cases[i].wall) level.AddBox(Vector3(200.0f, y, 300.0f), Vector3(100.0f, 300.0f, 300.0f));
    if (cases[i].character) Spawn<PlayerCharacterAlt>(Vector3(142.0f, y, 100.0f));
  }
  std::vector<PlayerCharacterVariantB*> throwers;
  std::vector<PlayerCharacterMain*> held;
  for (int i = 0; i < 3; ++i) {
    const float y = 1000.0f * static_cast<float>(i) - 1000.0f;
    throwers.push_back(Spawn<PlayerCharacterVariantB>(Vector3(0.0f, y, 100.0f)));
    // The held character waits 300 to the side, out of the line of the throw, so it cannot be
    // taken for the obstacle.
    held.push_back(Spawn<PlayerCharacterMain>(Vector3(0.0f, y + 300.0f, 100.0f)));
  }
  Begin();
  for (int i = 0; i < 3; ++i) {
    PlayerCharacterVariantB* b = throwers[static_cast<size_t>(i)];
    b->SetLinkedObject(held[static_cast<size_t>(i)]);
    // Enters the sequence at the full hold, without the two presses.
    b->GrabState = 2;
    // Read just before the release, so the comparison shows only the cost of this throw.
    const float stat = b->MovementStat;
    EXPECT_TRUE(b->OnGrabReleased(2)) << cases[i].what;
    EXPECT_EQ(b->GrabState, cases[i].state) << cases[i].what;
    EXPECT_EQ(LastReportedState(b), cases[i].state) << cases[i].what;
    EXPECT_EQ(b->GetLinkedObject(), nullptr);
    EXPECT_LT(b->MovementStat, stat) << "a throw costs movement stat";
  }
  // The reset timer frees the thrower.
  for (int frame = 0; frame < 5; ++frame) level.Tick(0.5f);
  for (PlayerCharacterVariantB* b : throwers) EXPECT_EQ(b->GrabState, 0);
}

TEST_F(PlayerCharacterVariantTest, AHeldCharacterThatDiesIsReportedWithFiveAndLetGo) {
  auto* b = Spawn<PlayerCharacterVariantB>(Vector3(0.0f, 0.0f, 100.0f));
  auto* main = Spawn<PlayerCharacterMain>(Vector3(300.0f, 0.0f, 100.0f));
  Begin();
  b->SetLinkedObject(main);
  b->GrabState = 1;
  EXPECT_FALSE(b->OnGrabReleased(2)) << "alive: nothing to report";
  main->Health = 0.0f;
  // The reported value and the stored one differ here: script is told 5 while GrabState goes
  // straight to 0. With a living target the same release in state 1 returned false and changed
  // nothing.
  EXPECT_TRUE(b->OnGrabReleased(2));
  EXPECT_EQ(b->GrabState, 0);
  EXPECT_EQ(LastReportedState(b), 5);
  EXPECT_EQ(b->GetLinkedObject(), nullptr);
}

TEST_F(PlayerCharacterVariantTest, TheRunModeNeedsClearFlagBitsBlocksTheTurnAndEndsOnceWithItsGauge) {
  ASSERT_NE(control, nullptr);
  level.AddFloor();
  auto* b = Spawn<PlayerCharacterVariantB>(Vector3(0.0f, 0.0f, 100.0f));
  // Set before play and possession. With it the run blocks turning and closes the sideways gate
  // but leaves looking alone.
  b->KeepViewFree = true;
  Begin();
  ASSERT_TRUE(control->Possess(b));
  ScriptEventLog& events = GetScriptEventLog(b);
  events.Clear();
  b->CharacterFlagBits = 1u << 4;
  // The request to run stays set from here on. Clearing the flag bits is then enough for the next
  // tick to start the run, without a new key press.
  b->SetInteractionActive(true);
  level.Tick(0.1f);
  EXPECT_FALSE(b->GaugeActor) << "no run while a flag bit is set";
  EXPECT_EQ(events.Count(PlayerCharacterVariantB::RunModeStarted.Name(), b), 0);

  b->CharacterFlagBits = 0;
  level.Tick(0.1f);
  ASSERT_TRUE(b->GaugeActor);
  EXPECT_TRUE(CastObject<AttachedGaugeActor>(b->GaugeActor.Get()));
  EXPECT_TRUE(b->TurnInputBlocked);
  EXPECT_TRUE(b->InputGateD);
  EXPECT_FALSE(b->LookInputBlocked) << "a free view keeps its look input";
  EXPECT_GT(b->ViewAngleOffsetA, 0.0f) << "the view widens while running";
  EXPECT_FALSE(b->CanSprint());

  b->SetInteractionActive(false);
  level.Tick(0.1f);
  const float ended = b->LastRunEndTime;
  EXPECT_GT(ended, 0.0f);
  EXPECT_FALSE(b->GaugeActor);
  EXPECT_FALSE(b->TurnInputBlocked);
  // A further tick without a request to run. The time and the event count must stay as they are,
  // or the cool-down would start over each frame.
  level.Tick(0.1f);
  EXPECT_EQ(b->LastRunEndTime, ended) << "the end is marked once";
  EXPECT_EQ(events.Count(PlayerCharacterVariantB::RunModeStarted.Name(), b), 1);
  EXPECT_EQ(events.Count(PlayerCharacterVariantB::RunModeEnded.Name(), b), 1);
  EXPECT_FALSE(b->CanSprint()) << "within the run cool-down";
  // Another 1.2 seconds, after which the cool-down has passed and sprinting is allowed again.
  for (int frame = 0; frame < 12; ++frame) level.Tick(0.1f);
  EXPECT_TRUE(b->CanSprint());
}

TEST_F(PlayerCharacterVariantTest, VariantBKeepsItsMetersFullAndIsSensedOnlyWhileFree) {
  auto* b = Spawn<PlayerCharacterVariantB>(Vector3(0.0f, 0.0f, 100.0f));
  Begin();
  EXPECT_EQ(b->KeepMetersFull, 1);
  EXPECT_EQ(b->CharacterKind, 2);
  EXPECT_EQ(b->MovementStatLimit, 75.0f);
  EXPECT_TRUE(b->CanBeSensed());
  // CanBeSensed follows GrabState alone here: 0 may be sensed and 2 may not.
  b->GrabState = 2;
  EXPECT_FALSE(b->CanBeSensed());
}

TEST_F(PlayerCharacterVariantTest, AScoreCountsOnlyUnderAVariantAControllerInAScoringState) {
  auto* a = Spawn<PlayerCharacterVariantA>(Vector3(0.0f, 0.0f, 100.0f));
  Begin();
  ScriptEventLog& events = GetScriptEventLog(a);
  events.Clear();
  a->TryScore(7);
  EXPECT_EQ(a->ScoreCount, 0) << "no controller of that class";

  auto* controller = level.Spawn<NpcControllerVariantA>();
  ASSERT_TRUE(controller->Possess(a));
  // Replaces the state machine with one built by hand, whose states have names only. The test can
  // then move between them without any state logic interfering.
  controller->StateMachine = std::make_unique<ControllerStateMachine>();
  for (const NameValue name : {VariantATuning::ScoringState(), VariantATuning::RefusedState(), VariantATuning::ScoredState(),
                               NameValue("Searching")}) {
    StateMachineEntry entry;
    entry.Name = name;
    controller->StateMachine->AddState(entry);
  }
  controller->StateMachine->GoToState(VariantATuning::ScoringState());
  // In the right state but with ScoreReady still unset, so the two conditions are shown to be
  // needed together.
  a->TryScore(7);
  EXPECT_EQ(a->ScoreCount, 0) << "the controller is not ready";
  controller->ScoreReady = 1;
  a->TryScore(7);
  EXPECT_EQ(a->ScoreCount, 1);
  // A counted score also moves the controller on to the scored state, so another score needs a new
  // GoToState first.
  EXPECT_TRUE(controller->StateMachine->IsInState(VariantATuning::ScoredState())) << "the scoring step ran";
  EXPECT_EQ(events.Count(PlayerCharacterVariantA::ScoreChanged.Name(), a), 1);

  // The flag lets any state score but the refused one.
  controller->ScoreReady = 0;
  // First tried without the flag, to show that this state alone does not score. With VariantAFlagB
  // set, the same call counts although ScoreReady is 0.
  controller->StateMachine->GoToState(NameValue("Searching"));
  a->TryScore(1);
  EXPECT_EQ(a->ScoreCount, 1);
  a->VariantAFlagB = true;
  a->TryScore(1);
  EXPECT_EQ(a->ScoreCount, 2);
  // The flag is still set, so the refusal comes from the state itself and outranks it.
  controller->StateMachine->GoToState(VariantATuning::RefusedState());
  a->TryScore(1);
  EXPECT_EQ(a->ScoreCount, 2);
}

namespace {
// An NPC controller that only counts what its character's sensing hands it.
class CountingNpcController : public NpcControllerBase {
  GW_CLASS(CountingNpcController, NpcControllerBase)
 public:
  int reactions = 0;
  void ReactToCharacter(ObjectBase*) override { ++reactions; }
  void ReactToCharacterAtPoint(ObjectBase*, const Vector3&, float) override { ++reactions; }
};
// Nothing is registered for the class. The cast to void only silences the warning about the unused
// parameter.
GW_DESCRIBE_CLASS(CountingNpcController, d) { (void)d; }
}  // namespace

// The sensing handlers ask each sensed character: a grabbing VariantB is passed over; a main
// player that has not been met (its movement stat off) is still reported.
TEST_F(PlayerCharacterVariantTest, SensingPassesOverAGrabbingCharacterOnly) {
  auto* alt = Spawn<PlayerCharacterAlt>(Vector3(0.0f, 0.0f, 100.0f));
  auto* grabber = Spawn<PlayerCharacterVariantB>(Vector3(300.0f, 0.0f, 100.0f));
  auto* main = Spawn<PlayerCharacterMain>(Vector3(600.0f, 0.0f, 100.0f));
  Begin();
  auto* npc = level.Spawn<CountingNpcController>();
  ASSERT_TRUE(npc->Possess(alt));
  // Switched off after play has begun, to stand for a main player that has not been met yet.
  main->MovementStatActive = false;
  alt->ForwardSensedCharacter(main);
  alt->ForwardSensedCharacterAtPoint(main, main->GetLocation(), 1.0f);
  // One reaction from each of the two forwards, which also shows that both reach the controller.
  EXPECT_EQ(npc->reactions, 2);
  alt->ForwardSensedCharacter(grabber);
  EXPECT_EQ(npc->reactions, 3) << "a free VariantB is sensed";
  // From here the three ways of forwarding are tried in turn, and the unchanged count of 3 shows
  // that each one asks the sensed character first.
  grabber->GrabState = 1;
  alt->ForwardSensedCharacter(grabber);
  alt->ForwardSensedCharacterQuiet(grabber);
  alt->ForwardSensedCharacterAtPoint(grabber, grabber->GetLocation(), 1.0f);
  EXPECT_EQ(npc->reactions, 3);
}
