/*
 * Defers loads by queueing them and working the queue off from a core ticker, which the first
 * request with paths installs. Each run takes the whole queue, loads the paths one after another
 * on the calling thread and then calls back, in the order the requests were made.
 */
#include "runtime/assets/AsyncAssetLoads.h"

#include <deque>

#include "runtime/assets/AssetRegistry.h"
#include "runtime/tasks/CoreTicker.h"

namespace {
struct LoadRequest {
  AsyncLoadHandle handle = 0;
  WideText name;
  std::vector<WideText> paths;
  std::function<void()> done;
};
struct LoadQueue {
  AsyncLoadHandle next = 1;
  std::deque<LoadRequest> requests;
};
LoadQueue& Queue() {
  static auto* queue = new LoadQueue;
  return *queue;
}
}  // namespace

AsyncLoadHandle RequestAsyncLoad(const WideText& name, std::vector<WideText> paths, std::function<void()> done) {
  if (paths.empty()) return 0;
  static const bool pumped = [] {
    AddCoreTicker([](float) {
      RunAsyncLoads();
      return true;
    });
    return true;
  }();
  (void)pumped;
  LoadQueue& queue = Queue();
  const AsyncLoadHandle handle = queue.next++;
  queue.requests.push_back(LoadRequest{handle, name, std::move(paths), std::move(done)});
  return handle;
}

bool CancelAsyncLoad(AsyncLoadHandle handle) {
  auto& requests = Queue().requests;
  for (auto it = requests.begin(); it != requests.end(); ++it)
    if (it->handle == handle) {
      requests.erase(it);
      return true;
    }
  return false;
}

// Only queued requests count: a handle is no longer found once a run has taken its batch, even
// before its callback.
bool IsAsyncLoadRunning(AsyncLoadHandle handle) {
  for (const LoadRequest& request : Queue().requests)
    if (request.handle == handle) return true;
  return false;
}

int32_t RunAsyncLoads() {
  std::deque<LoadRequest> ready;
  // Emptying the shared queue first keeps callbacks that add requests from changing the deque
  // being walked.
  ready.swap(Queue().requests);
  int32_t completed = 0;
  while (!ready.empty()) {
    LoadRequest request = std::move(ready.front());
    ready.pop_front();
    // Results are dropped and a failed path stops nothing, so the callback must look up what it
    // needs.
    for (const WideText& path : request.paths) LoadObjectByPath(path, nullptr);
    // A callback may start or cancel requests: new ones wait for the next run.
    if (request.done) request.done();
    ++completed;
  }
  return completed;
}
