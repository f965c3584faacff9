/*
 * Turns an input value into at most one start or stop of the view angle drive; hurtLoopActive
 * keeps a held or repeated value from setting the entry again.
 */
#include "game/characters/HurtLoop.h"

#include "game/characters/PerObjectEntryList.h"

HurtLoopChange SetHurtLoopActive(PerObjectEntryList* list, ObjectBase* character, HurtLoopState& state,
                                 float& viewAngleOffset, const HurtLoopGates& gates, float value) {
  HurtLoopChange change = HurtLoopChange::None;
  if (value > 0.0f && !state.hurtLoopActive && !gates.holdingBreath && !gates.holderBlocked && !gates.poseLocked) {
    SetObjectEntry(list, character, &viewAngleOffset, viewAngleOffset, kHurtLoopViewAngle,
                   kHurtLoopSeconds, PerObjectEntryList::kCurveEaseInOut, 0);
    state.hurtLoopActive = 1;
    change = HurtLoopChange::Started;
  }
  // The gates are not tested here, so a running loop stops even while one blocks: 0.3 then 0
  // answers Started, then Stopped.
  if (value == 0.0f && state.hurtLoopActive) {
    SetObjectEntry(list, character, &viewAngleOffset, viewAngleOffset, 0.0f, kHurtLoopSeconds,
                   PerObjectEntryList::kCurveEaseInOut, 0);
    state.hurtLoopActive = 0;
    change = HurtLoopChange::Stopped;
  }
  return change;
}
