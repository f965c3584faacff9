/*
 * Counts a step before telling the handlers, and passes them the address of a local copy rather
 * than of StepCount itself.
 */
#include "game/framework/StationSubObject.h"

#include "game/base/NamedBindingListReflection.h"
#include "runtime/reflect/Describe.h"

void StationSubObject::Step() {
  ++StepCount;
  int32_t count = StepCount;
  BroadcastNamedBindings(StepHandlers, &count);
}

GW_DESCRIBE_CLASS(StationSubObject, d) {
  d.Member("StepCount", &StationSubObject::StepCount)
      .Member("StepHandlers", &StationSubObject::StepHandlers)
      .Function("Step", &StationSubObject::Step);
}
