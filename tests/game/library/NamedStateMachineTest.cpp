// The wanderer's state component: changes while it runs (exit with the new name, enter with the
// old one), changes queued before it runs or from inside a change, and the empty machine.
#include "game/library/NamedStateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/Describe.h"
#include "tests/support/TestWorld.h"

namespace {

const NameValue kA("StateA");
const NameValue kB("StateB");
const NameValue kC("StateC");

class StateRecorder : public Actor {
  GW_CLASS(StateRecorder, Actor)

 public:
  std::vector<std::string> log;
  NameValue chainTo;  // a change asked for from inside an enter
  // Set by MachineFixture only. Recorders spawned directly in a test leave it empty, and EnterB
  // then skips the nested change.
  WeakObjectPtr<NamedStateMachine> machine;
  void EnterA(NameValue from) { Note("enter A from ", from); }
  void ExitA(NameValue to) { Note("exit A to ", to); }
  void TickA(float) { log.push_back("tick A"); }
  void EnterB(NameValue from) {
    Note("enter B from ", from);
    // The answer is logged after GoToState returns, so whatever a nested change logged itself
    // would stand before this line.
    if (!chainTo.IsNone() && machine) log.push_back(machine->GoToState(chainTo) ? "nested ran" : "nested queued");
  }
  void ExitB(NameValue to) { Note("exit B to ", to); }
  void TickB(float) { log.push_back("tick B"); }
  void Note(const char* what, NameValue name) {
    std::string text = what;
    // Narrowing to char keeps the text intact only for ASCII names, which the state names here
    // are.
    for (char16_t c : name.ToString()) text.push_back(static_cast<char>(c));
    log.push_back(text);
  }
};

// No functions need describing, because Entry binds the callables by member pointer and not by
// name.
GW_DESCRIBE_CLASS(StateRecorder, d) { (void)d; }

// Builds one state whose three callables run on the same recorder. The enter and exit parameters
// have the same type, so swapping them at a call compiles and shows up only in the log.
StateMachineEntry Entry(NameValue name, StateRecorder* r, void (StateRecorder::*tick)(float),
                        void (StateRecorder::*enter)(NameValue), void (StateRecorder::*exit)(NameValue)) {
  StateMachineEntry entry;
  entry.Name = name;
  BindTickCallable(entry.Tick, r, tick);
  BindNameCallable(entry.Enter, r, enter);
  BindNameCallable(entry.Exit, r, exit);
  return entry;
}

// Sets up a recorder with a registered machine but does not begin play, so a test can ask for
// changes before or after the start. B is added last, which makes it the record that an unknown
// name falls back to while changes are queued.
struct MachineFixture {
  TestWorld test;
  StateRecorder* recorder = nullptr;
  NamedStateMachine* machine = nullptr;
  explicit MachineFixture(bool withStates = true) {
    recorder = test.Spawn<StateRecorder>();
    machine = recorder->CreateComponent<NamedStateMachine>(NameValue("States"));
    machine->RegisterComponent();
    recorder->machine = machine;
    if (!withStates) return;
    machine->AddState(Entry(kA, recorder, &StateRecorder::TickA, &StateRecorder::EnterA, &StateRecorder::ExitA));
    machine->AddState(Entry(kB, recorder, &StateRecorder::TickB, &StateRecorder::EnterB, &StateRecorder::ExitB));
  }
};

TEST(NamedStateMachine, ARunningChangeRunsTheOldExitWithTheNewNameThenTheNewEnterWithTheOld) {
  MachineFixture f;
  f.test.BeginPlay();
  ASSERT_TRUE(f.machine->Running);
  // With no state active yet, no exit runs and A's enter is given its own name, hence "enter A
  // from StateA" at the head of the log.
  EXPECT_TRUE(f.machine->GoToState(kA));
  f.test.Tick(0.5f);
  EXPECT_FLOAT_EQ(f.machine->GetStateTime(), 0.5f);
  EXPECT_TRUE(f.machine->GoToState(kB));
  // The change starts the state time again from zero, after the 0.5 spent in A.
  EXPECT_EQ(f.machine->GetStateTime(), 0.0f);
  EXPECT_EQ(f.machine->Previous.Name, kA);
  f.test.Tick(0.1f);
  EXPECT_EQ(f.recorder->log, (std::vector<std::string>{"enter A from StateA", "tick A", "exit A to StateB",
                                                       "enter B from StateA", "tick B"}));
  EXPECT_FALSE(f.machine->GoToState(kC)) << "not registered";
  EXPECT_FALSE(f.machine->GoToState(NameValue())) << "the none name";
  // Both refused names leave B current. Once the machine runs, an unknown name no longer falls
  // back to the last record.
  EXPECT_TRUE(f.machine->IsInState(kB));
}

TEST(NamedStateMachine, ChangesBeforeItRunsAreQueuedAnswerFalseAndApplyAtStartOfPlay) {
  MachineFixture f;
  EXPECT_FALSE(f.machine->GoToState(kB));
  EXPECT_FALSE(f.machine->GoToState(kC)) << "an unknown name queues the last record";
  // The queue holds B twice: once as asked for, once as the fallback for C.
  EXPECT_EQ(f.machine->PendingStates.Num(), 2);
  EXPECT_EQ(f.machine->PendingStates[1].Name, kB);
  f.test.BeginPlay();
  EXPECT_EQ(f.machine->PendingStates.Num(), 0);
  EXPECT_TRUE(f.machine->IsInState(kB));
  // The queued records apply in order and a change to the current state is not skipped. The first
  // B enters with no exit before it, the second exits B and enters it again, which gives three log
  // lines.
  EXPECT_EQ(f.recorder->log, (std::vector<std::string>{"enter B from StateB", "exit B to StateB",
                                                       "enter B from StateB"}));
}

TEST(NamedStateMachine, AnEmptyMachineQueuesNothing) {
  MachineFixture f(false);
  // With no records there is no last one to fall back to, so the request is dropped and not
  // queued.
  EXPECT_FALSE(f.machine->GoToState(kA));
  EXPECT_EQ(f.machine->PendingStates.Num(), 0);
  f.test.BeginPlay();
  f.test.Tick(0.1f);
  EXPECT_TRUE(f.machine->GetCurrentStateName().IsNone());
}

TEST(NamedStateMachine, AChangeFromInsideAnEnterWaitsForTheNextStep) {
  MachineFixture f;
  f.recorder->chainTo = kA;
  f.test.BeginPlay();
  // The outer change answers true although EnterB asks for A meanwhile. That nested request
  // answers false and waits, so B is still current when this call returns.
  ASSERT_TRUE(f.machine->GoToState(kB));
  EXPECT_TRUE(f.machine->IsInState(kB));
  EXPECT_EQ(f.recorder->log.back(), "nested queued");
  // Cleared so that another enter of B would not ask for a further change.
  f.recorder->chainTo = NameValue();
  f.test.Tick(0.1f);
  EXPECT_TRUE(f.machine->IsInState(kA));
  // One tick both applies the queued change and ticks the new state, so A's tick is the last
  // entry.
  EXPECT_EQ(f.recorder->log.back(), "tick A");
}

TEST(NamedStateMachine, CallablesOfAGoneObjectAreNotRun) {
  MachineFixture f;
  f.test.BeginPlay();
  // The machine lives on a second actor, so the recorder can go while the machine stays.
  auto* host = f.test.Spawn<StateRecorder>();
  auto* machine = host->CreateComponent<NamedStateMachine>(NameValue("Other"));
  machine->RegisterComponent();
  WeakObjectPtr<NamedStateMachine> kept(machine);
  auto* doomed = f.test.Spawn<StateRecorder>();
  machine->AddState(Entry(kA, doomed, &StateRecorder::TickA, &StateRecorder::EnterA, &StateRecorder::ExitA));
  // The state stays registered in the machine. Only the object behind its three callables goes
  // away.
  doomed->Destroy();
  f.test.Tick(0.1f);
  ASSERT_TRUE(kept);
  // True means that the change ran at once and was not queued. The state becomes current even
  // though its enter has no object left to run on.
  EXPECT_TRUE(kept->GoToState(kA));
  f.test.Tick(0.1f);
  EXPECT_TRUE(kept->IsInState(kA));
}

}  // namespace
