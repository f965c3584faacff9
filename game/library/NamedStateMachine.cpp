/*
 * Runs named states whose enter, exit and per-frame behaviour are callables held in records.
 * GoToState copies the registered record into Current and the old one into Previous, then calls
 * exit and enter with Running cleared. Changes requested meanwhile land in PendingStates, which
 * RunPending replays at start of play and at the head of a tick.
 */
#include "game/library/NamedStateMachine.h"

#include "core/WideText.h"
#include "game/base/ShowScreenMessage.h"
#include "runtime/reflect/Describe.h"

namespace {
// Ours: the 13-character prefix of the debug text shown on a state change, and its colour.
constexpr char16_t kDebugPrefix[] = u"Enter state: ";
static_assert(sizeof(kDebugPrefix) / sizeof(char16_t) - 1 == 13);
constexpr uint32_t kDebugColour = 0xFF00FFFFu;
}  // namespace

NamedStateMachine::NamedStateMachine() {
  componentTick.canEverTick = true;
}

int32_t NamedStateMachine::FindState(NameValue name) const {
  for (int32_t i = 0; i < States.Num(); ++i) {
    if (States[i].Name == name) return i;
  }
  return -1;
}

void NamedStateMachine::AddState(const StateMachineEntry& entry) {
  const int32_t at = FindState(entry.Name);
  if (at >= 0) {
    // Current holds its own copy, so replacing the record of the active state takes effect only
    // when that state is entered again.
    CopyStateMachineEntry(States[at], entry);
    return;
  }
  States.AddDefaulted();
  CopyStateMachineEntry(States.Last(), entry);
}

void NamedStateMachine::RunCallableStopped(const StateNameCallable& callable, NameValue argument) {
  // Changes asked for from inside the call queue up instead of nesting.
  const StateNameCallable copy = callable;
  Running = 0;
  copy.ExecuteIfBound(argument);
  // Set to 1 rather than restored, which holds because GoToState gets here only while running.
  Running = 1;
}

bool NamedStateMachine::GoToState(NameValue name) {
  if (name.IsNone()) return false;
  if (!Running) {
    // With nothing registered there is no record to queue.
    if (States.Num() == 0) return false;
    const int32_t at = FindState(name);
    PendingStates.AddDefaulted();
    CopyStateMachineEntry(PendingStates.Last(), States[at >= 0 ? at : States.Num() - 1]);
    return false;
  }
  const int32_t at = FindState(name);
  if (at < 0) return false;
  StateTime = 0.0f;
  // Read before Current is overwritten below; a none name means no state has been entered yet.
  const bool hadPrevious = !Current.Name.IsNone();
  CopyStateMachineEntry(Previous, Current);
  CopyStateMachineEntry(Current, States[at]);
  // Going from A to B, A's exit receives B and B's enter receives A; a first state's enter
  // receives its own name. Current is already B while A's exit runs. Asking for the active state
  // again exits and re-enters it.
  if (hadPrevious) {
    RunCallableStopped(Previous.Exit, name);
    RunCallableStopped(Current.Enter, Previous.Name);
  } else {
    RunCallableStopped(Current.Enter, Current.Name);
  }
  if (DebugMessages) {
    WideText text(kDebugPrefix);
    text.Append(name.ToString());
    ShowScreenMessage(kDebugColour, text);
  }
  return true;
}

void NamedStateMachine::RunPending() {
  if (!Running || PendingStates.Num() == 0) return;
  // Only the changes queued so far: those queued while these run wait for the next step.
  DynamicArray<StateMachineEntry> queued = std::move(PendingStates);
  // A moved-from list has no promised content, so the queue is made empty explicitly before new
  // requests can be added to it.
  PendingStates = DynamicArray<StateMachineEntry>();
  for (int32_t i = 0; i < queued.Num(); ++i) GoToState(queued[i].Name);
}

void NamedStateMachine::OnStartPlay() {
  // Must come before RunPending, which does nothing while the machine is stopped.
  Running = 1;
  RunPending();
}

void NamedStateMachine::TickComponent(float deltaSeconds) {
  RunPending();
  if (!Running || Current.Name.IsNone()) return;
  // A state entered from the queue in this same step already gets the step's time, so its first
  // per-frame call sees StateTime equal to deltaSeconds.
  StateTime += deltaSeconds;
  // The callable may change state and overwrite Current while it runs, hence the copy. Running
  // stays set here, so such a change happens at once instead of queuing.
  const StateTickCallable tick = Current.Tick;
  tick.ExecuteIfBound(deltaSeconds);
}

GW_DESCRIBE_CLASS(NamedStateMachine, d) {
  d.Member("DebugMessages", &NamedStateMachine::DebugMessages)
      .Member("Running", &NamedStateMachine::Running)
      .Member("StateTime", &NamedStateMachine::StateTime);
}
