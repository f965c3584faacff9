#include "runtime/engine/RuntimeSharedObjects.h"

#include "runtime/modules/RuntimeEvents.h"

void MakeSharedFast(SharedHolder<RuntimeSharedObject>& out) {
  out = MakeShared<RuntimeSharedObject>();
  out->DoNothing(nullptr, nullptr, nullptr);
  RuntimeSharedObjects::Get().Keep(out);
  out.Reset();
}

void AddSharedObjectStartupHandler() {
  // A process starts its engine more than once only in tests; one handler serves every start.
  static const bool added = [] {
    AddRuntimeEventHandler(RuntimeEvent::EngineInitialised, [] {
      SharedHolder<RuntimeSharedObject> made;
      MakeSharedFast(made);
    });
    return true;
  }();
  (void)added;
}
