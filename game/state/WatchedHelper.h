#pragma once
// WatchedHelper: what a TargetWatcherActor asks of the actors of its ring. The ring's class (the
// wandering actor) lives in a higher folder and implements this; the watcher reaches it through
// a dynamic_cast of the child actor.
#include <cstdint>

#include "runtime/object/NameValue.h"

class WatchedHelper {
 public:
  // The named helper state: set (answers the state component's result, 0 without one) and tested.
  virtual int32_t SetHelperStateName(NameValue name) = 0;
  virtual bool IsHelperStateName(NameValue name) const = 0;
  // Set once the helper no longer takes part.
  virtual bool IsOutOfPlay() const = 0;
  // Set while the helper is outside its watcher's area.
  virtual void SetLeftArea(bool left) = 0;
  // The value the watcher hands each helper when the ring is set up.
  virtual void ApplyRingValue(int32_t value) = 0;
  // The damage-kind value the helper's hits carry.
  virtual float GetDamageKindValue() const = 0;

 protected:
  ~WatchedHelper() = default;
};
