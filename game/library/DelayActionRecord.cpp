/*
 * Counts a wait down in Update and holds the resume call that runs a function by name on the
 * waiting object. StartDelayAction finds the target's world and hands the record's ownership to
 * its pending actions.
 */
#include "game/library/DelayActionRecord.h"

#include <memory>

#include "runtime/object/WeakObjectRef.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

DelayActionRecord::DelayActionRecord(float seconds, NameValue functionName, int32_t link, ObjectBase* target)
    : TimeLeft(seconds), FunctionName(functionName), Link(link) {
  resume.link = link;
  resume.target.Set(target);
  // Captures a weak reference, as the target may be destroyed during the wait.
  resume.resume = [ref = WeakObjectRef(target), name = functionName] {
    if (ObjectBase* object = ref.Get()) CallFunctionByName<void>(object, name);
  };
}

bool DelayActionRecord::Update(float deltaSeconds) {
  TimeLeft -= deltaSeconds;
  return TimeLeft <= 0.0f;
}

bool StartDelayAction(ObjectBase* target, float seconds, NameValue functionName, int32_t link) {
  World* world = target ? FindWorldOfContext(target) : nullptr;
  if (!world) return false;
  return world->GetPendingActions().Add(target, link,
                                        std::make_unique<DelayActionRecord>(seconds, functionName, link, target));
}
