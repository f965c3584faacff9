/*
 * Decides whether a trigger may fire, then raises one event at once and a second one after a
 * delay. TryTrigger is the gate: it gathers the player's control and progress record, tests the
 * conditions and calls Trigger only when they all hold. Trigger starts the delay on TriggerTimer,
 * the handle shared with the forced path and with OnEndPlay, which both stop it. Nothing runs per
 * frame.
 */
#include "game/library/TimerStateActor.h"

#include "game/central/CentralAccess.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/WorldQueries.h"

namespace {
// The first state flag of an object: bit 0 of its object flag word.
constexpr uint32_t kFirstStateFlag = 0x1;
}  // namespace

TimerStateActor::TimerStateActor() { primaryTick.canEverTick = false; }

// The immediate event goes out before the timer service is looked up, so without a service only
// the delayed event is lost. With a delay of 5 s, triggers at 0 s and 3 s give two immediate
// events and one delayed event at 8 s.
void TimerStateActor::Trigger() {
  OnTriggered.Raise(this);
  TimerService* timers = GetWorldTimerService(this);
  if (!timers) return;
  // The callback holds the actor weakly and checks it on firing, so a delay that outlives the
  // actor does nothing.
  WeakObjectPtr<TimerStateActor> self(this);
  // One handle: a running delay restarts, so the delayed event follows the last trigger.
  timers->StartTimer(TriggerTimer, TimerCallable(this, [self] {
                                        if (TimerStateActor* actor = self.Get()) actor->FireDelayed();
                                      }),
                                      TriggerDelay, false, -1.0f);
}

void TimerStateActor::FireDelayed() { OnTriggerDelayElapsed.Raise(this); }

bool TimerStateActor::TryTrigger(uint8_t force) {
  // Force also passes over Enabled and the need for a world or local control. The old delay is
  // stopped before its handle is cleared, because a cleared handle could no longer stop it.
  if (force != 0) {
    if (TimerService* timers = GetWorldTimerService(this)) timers->StopTimer(TriggerTimer);
    TriggerTimer = TimerHandle();
    Trigger();
    return true;
  }
  if (Enabled == 0 || !GetWorld()) return false;
  LocalPlayerControl* control = GetLocalPlayerControl(this);
  if (!control) return false;
  GameStateManager* manager = GetGameStateManager(this);
  GameSaveData* save = manager ? manager->GetSaveData() : nullptr;
  // The record stays null without save data; then any required key fails the test, while forbidden
  // keys count as absent and pass.
  const TwoTrackProgressRecord* record = save ? GetTwoTrackProgress(*save) : nullptr;

  // Every condition is evaluated, in the order the trigger states them.
  bool all = true;
  for (const NameValue& key : RequiredKeys) all &= record && HasTrackObjectA(*record, key);
  // The comparison is strict, so a MaxDistance of 0 never passes, and an actor at exactly 200
  // fails a limit of 200. A missing pawn does not refuse by itself; the distance is then taken
  // from Vector3{}.
  if (MaxDistance >= 0.0f) {
    const Pawn* character = GetLocalControlPawn(control);
    const Vector3 from = character ? character->GetLocation() : Vector3{};
    all &= Vector3::Distance(from, GetLocation()) < MaxDistance;
  }
  for (const NameValue& key : ForbiddenKeys) all &= !(record && HasTrackObjectC(*record, key));
  for (const WeakObjectPtr<Actor>& object : RequiredObjects) {
    // Get can give null for an object that is gone, so the usable test stands before the flag
    // test, which dereferences the pointer.
    const Actor* live = object.Get();
    all &= IsObjectUsable(live) && !live->HasAnyObjectFlags(kFirstStateFlag);
  }
  // The Num checks make an empty list no condition at all; without the one for the required list,
  // a count of 0 would refuse the trigger.
  if (ForbiddenDefinitions.Num() > 0) all &= CountControlRecordsWithTags(control, ForbiddenDefinitions, true) == 0;
  if (RequiredDefinitions.Num() > 0) all &= CountControlRecordsWithTags(control, RequiredDefinitions, false) > 0;
  if (!all) return false;
  Trigger();
  return true;
}

// The key is ignored, and a true answer means the trigger has already fired, so asking is not free
// of effects.
bool TimerStateActor::UpdateKeyedSelection(uint8_t) { return TryTrigger(0); }

void TimerStateActor::OnEndPlay(EndPlayReason reason) {
  // Stopped before the base class ends play, so that a pending delay cannot raise its event
  // afterwards.
  if (TimerService* timers = GetWorldTimerService(this)) timers->StopTimer(TriggerTimer);
  Actor::OnEndPlay(reason);
}

GW_DESCRIBE_CLASS(TimerStateActor, d) {
  d.Member("MaxDistance", &TimerStateActor::MaxDistance)
      .Member("RequiredKeys", &TimerStateActor::RequiredKeys)
      .Member("RequiredObjects", &TimerStateActor::RequiredObjects)
      .Member("ForbiddenDefinitions", &TimerStateActor::ForbiddenDefinitions)
      .Member("ForbiddenKeys", &TimerStateActor::ForbiddenKeys)
      .Member("RequiredDefinitions", &TimerStateActor::RequiredDefinitions)
      .Member("TriggerDelay", &TimerStateActor::TriggerDelay)
      .Member("Enabled", &TimerStateActor::Enabled)
      .Function("TryTrigger", &TimerStateActor::TryTrigger, {"Force"})
      .Function("FireDelayed", &TimerStateActor::FireDelayed)
      .Function("SetEnabled", &TimerStateActor::SetEnabled, {"Value"})
      .Function("UpdateKeyedSelection", &TimerStateActor::UpdateKeyedSelection, {"Key"});
  d.Event(TimerStateActor::OnTriggered).Event(TimerStateActor::OnTriggerDelayElapsed);
}
