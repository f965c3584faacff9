#include "runtime/modules/RuntimeEvents.h"

EventList<>& GetRuntimeEventList(RuntimeEvent event) {
  // Kept for the process: handlers may be added before main and broadcasts run until exit.
  static EventList<>* lists = new EventList<>[static_cast<int>(RuntimeEvent::Count)];
  return lists[static_cast<int>(event)];
}

RuntimeEventHandle AddRuntimeEventHandler(RuntimeEvent event, void (*handler)()) {
  return GetRuntimeEventList(event).AddFunction(handler);
}

void RemoveRuntimeEventHandler(RuntimeEvent event, RuntimeEventHandle handle) {
  GetRuntimeEventList(event).Remove(handle);
}

void BroadcastRuntimeEvent(RuntimeEvent event) { GetRuntimeEventList(event).Broadcast(); }
