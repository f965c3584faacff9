/*
 * Drives a state machine whose states are entries of a name and up to three callables bound to an
 * owner object: tick, enter and exit. The owner writes each call into a text log, so one
 * comparison checks the order of calls and the names passed to them. Other tests change state from
 * inside an enter callable, destroy the owner, and rebind or copy single entries. The last part
 * compares names with plain text, including case, number suffixes and a byte outside ASCII.
 */
#include "game/characters/ControllerStateMachine.h"

#include <gtest/gtest.h>

#include <string>

#include "game/base/TextTests.h"
#include "runtime/object/Objects.h"

namespace {

class StateOwner : public ObjectBase {
  GW_CLASS(StateOwner, ObjectBase)
 public:
  // The step is logged in whole tenths, so a step of 0.5 appears as "tick:5;" and the log stays
  // free of float formatting.
  void TickIdle(float dt) { log += "tick:" + std::to_string(static_cast<int>(dt * 10)) + ";"; }
  void EnterIdle(NameValue from) { log += "enter idle from " + from.ToNarrowString() + ";"; }
  void ExitIdle(NameValue to) { log += "exit idle to " + to.ToNarrowString() + ";"; }
  void TickChase(float) { log += "chase;"; }
  void EnterChase(NameValue from) {
    log += "enter chase from " + from.ToNarrowString() + ";";
    // A state change from inside a callable: the machine must not read a freed binding.
    if (bounceBack && machine) {
      // Cleared before the nested change, so a later enter of Chase does not bounce again.
      bounceBack = false;
      machine->GoToState(NameValue("Idle"));
    }
  }
  // A state whose enter always goes to itself again (a state that keeps failing).
  void EnterLoop(NameValue) {
    // Counted before the nested call, so the total is the number of enters that really ran,
    // without the change that was refused.
    ++loopEnters;
    if (machine) machine->GoToState(NameValue("Loop"));
  }
  void TickLoop(float) {}
  int loopEnters = 0;
  std::string log;
  bool bounceBack = false;
  // Stays null in the entry test, which has no machine; the callables check it before changing
  // state.
  ControllerStateMachine* machine = nullptr;
};

struct StateMachineFixture : ::testing::Test {
  void SetUp() override {
    owner = CreateObject<StateOwner>();
    owner->machine = &machine;
    machine.AddState(MakeStateEntry(NameValue("Idle"), owner, &StateOwner::TickIdle,
                                    &StateOwner::EnterIdle, &StateOwner::ExitIdle));
    // Chase has no exit callable, so leaving it adds nothing to the log.
    machine.AddState(MakeStateEntry(NameValue("Chase"), owner, &StateOwner::TickChase,
                                    &StateOwner::EnterChase));
  }
  StateOwner* owner = nullptr;
  ControllerStateMachine machine;
};

}  // namespace

TEST_F(StateMachineFixture, ChangesRunExitThenEnterWithTheOtherNamesAndResetTheTimeInState) {
  // These are the values MakeStateEntry gives when the caller sets none of them.
  EXPECT_EQ(machine.GetStates()[0].FirstFlag, 1);
  EXPECT_EQ(machine.GetStates()[0].Value, 0);
  EXPECT_EQ(machine.GetStates()[0].SecondFlag, 0);
  ASSERT_TRUE(machine.GoToState(NameValue("Idle")));
  machine.Tick(0.5f);
  EXPECT_FLOAT_EQ(machine.GetTimeInState(), 0.5f);
  ASSERT_TRUE(machine.GoToState(NameValue("Chase")));
  EXPECT_FLOAT_EQ(machine.GetTimeInState(), 0.0f);
  machine.Tick(0.1f);
  // The first enter gets None because no state came before it. Each exit is told the new name and
  // each enter the old one, with the exit first.
  EXPECT_EQ(owner->log, "enter idle from None;tick:5;exit idle to Chase;enter chase from Idle;chase;");
  EXPECT_TRUE(machine.IsInState(NameValue("Chase")));
  EXPECT_EQ(machine.GetPreviousStateName(), NameValue("Idle"));

  owner->log.clear();
  // Chase is left silently, so the log starts with Idle's enter, which names Chase as the state it
  // came from.
  ASSERT_TRUE(machine.ReturnToPreviousState());
  EXPECT_TRUE(machine.IsInState(NameValue("Idle")));
  // Re-entering the current state leaves it and enters it again.
  ASSERT_TRUE(machine.GoToState(NameValue("Idle")));
  EXPECT_EQ(owner->log, "enter idle from Chase;exit idle to Idle;enter idle from Idle;");
}

TEST_F(StateMachineFixture, AnUnknownStateChangesNothingAndAGoneOwnerIsNotCalled) {
  // With no change made yet there is no previous state, and the call reports false without picking
  // one.
  EXPECT_FALSE(machine.ReturnToPreviousState());
  EXPECT_FALSE(machine.GoToState(NameValue("Missing")));
  EXPECT_TRUE(machine.GetCurrentStateName().IsNone());
  ASSERT_TRUE(machine.GoToState(NameValue("Idle")));
  // The name is looked up before the current state is left: a refused change runs no exit and Idle
  // stays current.
  EXPECT_FALSE(machine.GoToState(NameValue("Missing")));
  EXPECT_TRUE(machine.IsInState(NameValue("Idle")));

  owner->log.clear();
  Destroy(owner);
  machine.Tick(1.0f);
  // The machine still changes state when the owner is gone; only the callables are skipped, which
  // the empty log shows.
  EXPECT_TRUE(machine.GoToState(NameValue("Chase")));
  EXPECT_EQ(owner->log, "");
}

TEST_F(StateMachineFixture, AStateChangeFromInsideACallableLandsInTheNewState) {
  owner->bounceBack = true;
  ASSERT_TRUE(machine.GoToState(NameValue("Chase")));
  EXPECT_TRUE(machine.IsInState(NameValue("Idle")));
  // Chase was already current when its enter asked for Idle, so the nested change records Chase as
  // previous, and the outer call must not overwrite that when it returns.
  EXPECT_EQ(machine.GetPreviousStateName(), NameValue("Chase"));
}

TEST(StateMachineEntryTest, RebindingFreesTheOldCallableAndCopiesAreIndependent) {
  auto* owner = CreateObject<StateOwner>();
  StateMachineEntry entry = MakeStateEntry(NameValue("Idle"), owner, &StateOwner::TickIdle);
  ASSERT_TRUE(entry.Tick.UsesHeap());
  const BindingHandle first = entry.Tick.GetHandle();
  BindTickCallable(entry.Tick, owner, &StateOwner::TickChase);
  // The handle identifies one binding, so a new handle shows that the callable was replaced, not
  // edited in place.
  EXPECT_NE(entry.Tick.GetHandle(), first);
  entry.Tick.Execute(0.0f);
  EXPECT_EQ(owner->log, "chase;");
  StateMachineEntry other;
  CopyStateMachineEntry(other, entry);
  // The copy keeps the same handle but has its own callable, which still runs after the source
  // entry is destroyed below.
  EXPECT_EQ(other.Tick.GetHandle(), entry.Tick.GetHandle());
  DestroyTripleCallableRecord(entry);
  EXPECT_FALSE(entry.Tick.IsBound());
  EXPECT_FALSE(entry.Enter.IsBound());
  EXPECT_TRUE(other.Tick.ExecuteIfBound(0.0f));
  EXPECT_TRUE(other.Enter.IsBound());  // the empty function stands for a missing enter action
}

TEST(WideTextEqualsNameTest, IgnoresCaseAndMatchesTheSuffixNumber) {
  struct Case {
    const char* name;
    const char* text;
    bool equal;
  } cases[] = {
      {"Patrol", "pATROL", true},  {"Patrol_2", "patrol_2", true}, {"Patrol_2", "Patrol_1", false},
      {"Patrol", "Patrol_0", false}, {"Patrol", "Patrols", false}, {"Caf", "Caf\xC3", false},
  };
  // A suffix is compared as a number, and "Patrol_0" differs from plain "Patrol", so a zero suffix
  // is not the same as none.
  for (const Case& c : cases) {
    EXPECT_EQ(WideTextEqualsName(NameValue(c.name), c.text), c.equal) << c.name << " / " << c.text;
  }
  // The name holds a question mark where the text has a byte outside ASCII, and the two compare
  // equal; the last row above shows that such a byte is not simply dropped.
  EXPECT_TRUE(WideTextEqualsName(NameValue("Caf?"), "Caf\xC3"));
}

TEST_F(StateMachineFixture, AStateThatKeepsEnteringItselfSettlesAfterABoundedNesting) {
  machine.AddState(MakeStateEntry(NameValue("Loop"), owner, &StateOwner::TickLoop, &StateOwner::EnterLoop));
  ASSERT_TRUE(machine.GoToState(NameValue("Loop")));
  // Each enter asks for Loop again before it returns, so the calls nest. The bound ends this: the
  // last request is refused and the machine stays in Loop.
  EXPECT_EQ(owner->loopEnters, ControllerStateMachine::kMaxNestedChanges) << "entered again, then refused";
  EXPECT_TRUE(machine.IsInState(NameValue("Loop")));
  owner->loopEnters = 0;
  ASSERT_TRUE(machine.GoToState(NameValue("Idle"))) << "the bound is per change, not used up";
  EXPECT_TRUE(machine.GoToState(NameValue("Chase")));
  EXPECT_TRUE(machine.IsInState(NameValue("Chase")));
}
