#pragma once
// TimerStateActor: a placed trigger. Asked whether it accepts the player's input (the local
// control asks every object of its list, UpdateKeyedSelection), it triggers when all of its
// conditions hold: keys that must be in list A of the active track and keys that must not be in
// its list C, the player's character nearer than MaxDistance, objects that must still be usable,
// and action records of the control that must be missing or present. A trigger raises
// OnTriggered at once and OnTriggerDelayElapsed TriggerDelay seconds later; each trigger restarts
// that delay. A forced TryTrigger skips every condition.
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"
#include "runtime/world/TimerHandle.h"

class TimerStateActor : public Actor {
  GW_CLASS(TimerStateActor, Actor)

 public:
  static inline const ScriptEvent<void()> OnTriggered{"OnTriggered"};
  static inline const ScriptEvent<void()> OnTriggerDelayElapsed{"OnTriggerDelayElapsed"};

  TimerStateActor();

  float MaxDistance = -1.0f;  // negative: no distance condition
  DynamicArray<NameValue> RequiredKeys;
  // Each must be usable with bit 0 of its object flag word clear.
  DynamicArray<WeakObjectPtr<Actor>> RequiredObjects;
  // The definition lists are the tags an action record of the control is matched by: none of the
  // second record list may match ForbiddenDefinitions, and one of the first must match
  // RequiredDefinitions (each only when it is not empty).
  DynamicArray<NameValue> ForbiddenDefinitions;
  DynamicArray<NameValue> ForbiddenKeys;
  DynamicArray<NameValue> RequiredDefinitions;
  float TriggerDelay = 5.0f;
  uint8_t Enabled = 1;
  TimerHandle TriggerTimer;

  // True when the actor triggered.
  bool TryTrigger(uint8_t force);
  void FireDelayed();
  void SetEnabled(uint8_t value) { Enabled = value; }
  // The control's question whether the object accepts the key: an unforced TryTrigger.
  bool UpdateKeyedSelection(uint8_t key);

  void OnEndPlay(EndPlayReason reason) override;

 private:
  void Trigger();
};
