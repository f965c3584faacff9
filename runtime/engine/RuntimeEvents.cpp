#include "runtime/engine/RuntimeEvents.h"

#include <algorithm>
#include <vector>

namespace {

struct Entry {
  RuntimeEventHandle handle;
  std::function<void()> handler;
};

struct Lists {
  std::vector<Entry> entries[static_cast<int>(RuntimeEvent::Count)];
  RuntimeEventHandle nextHandle = 1;
};

Lists& GetLists() {
  // Handlers may be added by static initialisers, hence made on first use.
  static Lists* lists = new Lists;
  return *lists;
}

}  // namespace

RuntimeEventHandle AddRuntimeEventHandler(RuntimeEvent event, std::function<void()> handler) {
  Lists& lists = GetLists();
  const RuntimeEventHandle handle = lists.nextHandle++;
  lists.entries[static_cast<int>(event)].push_back({handle, std::move(handler)});
  return handle;
}

void RemoveRuntimeEventHandler(RuntimeEventHandle handle) {
  for (auto& list : GetLists().entries)
    for (Entry& entry : list)
      if (entry.handle == handle) entry.handler = nullptr;  // compacted after broadcasts
}

void BroadcastRuntimeEvent(RuntimeEvent event) {
  auto& list = GetLists().entries[static_cast<int>(event)];
  // Handles, not positions: handlers may add or remove entries while the list runs.
  std::vector<RuntimeEventHandle> handles;
  for (const Entry& entry : list) handles.push_back(entry.handle);
  for (auto it = handles.rbegin(); it != handles.rend(); ++it) {
    auto found = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.handle == *it; });
    if (found != list.end() && found->handler) {
      std::function<void()> handler = found->handler;  // the entry may move while it runs
      handler();
    }
  }
  list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return !e.handler; }), list.end());
}
