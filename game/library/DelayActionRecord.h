#pragma once
// DelayActionRecord: a script's timed wait on the world's pending actions. Its time counts down
// by the scaled frame delta; once it is out (a wait of 0 on its first update) the waiting
// object's completion function runs by name. A waiter that is gone by then is never called, and
// an aborted wait is dropped without resuming.
#include <cstdint>

#include "runtime/object/NameValue.h"
#include "runtime/world/WorldPendingActions.h"

class ObjectBase;

class DelayActionRecord : public PendingAction {
 public:
  DelayActionRecord(float seconds, NameValue functionName, int32_t link, ObjectBase* target);

  bool Update(float deltaSeconds) override;

  float TimeLeft = 0.0f;
  NameValue FunctionName;
  int32_t Link = 0;
};

// Starts a wait of `seconds` for `target`, which then has `functionName` called; the link is the
// waiter's own resume point and also tells its waits apart (a second wait with the same link
// while the first runs is refused). False without a target, a world or when refused.
bool StartDelayAction(ObjectBase* target, float seconds, NameValue functionName, int32_t link);
