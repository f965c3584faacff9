#include "core/TaskBlockCache.h"

#include <cassert>
#include <mutex>
#include <new>
#include <vector>

namespace {
LockFreeIndexStack gSpareBundles;

// Every bundle allocation and every cache record made after its thread's exit hand-over, kept so
// that memory no thread holds any more stays reachable (blocks are never given back to the heap).
std::mutex gRegistryMutex;
std::vector<void*>* gRegistry = nullptr;

void Register(void* memory) {
  std::lock_guard<std::mutex> lock(gRegistryMutex);
  if (gRegistry == nullptr) gRegistry = new std::vector<void*>();
  gRegistry->push_back(memory);
}

void* AllocateBundle() {
  auto* memory = static_cast<unsigned char*>(
      ::operator new(TaskBlockCache::kBundleBytes, std::align_val_t{TaskBlockCache::kBlockSize}));
  Register(memory);
  for (int32_t i = 0; i < TaskBlockCache::kBlocksPerBundle; ++i) {
    unsigned char* block = memory + i * TaskBlockCache::kBlockSize;
    *reinterpret_cast<void**>(block) =
        (i + 1 < TaskBlockCache::kBlocksPerBundle) ? block + TaskBlockCache::kBlockSize : nullptr;
  }
  return memory;
}

thread_local TaskBlockCache* tCache = nullptr;
thread_local bool tExited = false;

struct ThreadExitHandOver {
  ~ThreadExitHandOver() {
    if (tCache) {
      tCache->HandOverBundles();
      delete tCache;
      tCache = nullptr;
    }
    tExited = true;
  }
};
thread_local ThreadExitHandOver tHandOver;
}  // namespace

LockFreeIndexStack& GetSpareBundleStack() { return gSpareBundles; }

TaskBlockCache& TaskBlockCache::ForThisThread() {
  if (tCache == nullptr) {
    tCache = new TaskBlockCache();
    if (tExited) {
      // Made during this thread's own teardown (a task run by a late destructor): nothing will
      // hand it over any more, so keep it reachable.
      Register(tCache);
    } else {
      (void)&tHandOver;  // constructs the hand-over for this thread
    }
  }
  return *tCache;
}

void* TaskBlockCache::TakeBlock() {
  if (currentBundle == nullptr) {
    if (spareBundle != nullptr) {
      currentBundle = spareBundle;
      spareBundle = nullptr;
    } else if (void* bundle = gSpareBundles.PopPayload()) {
      currentBundle = bundle;
    } else {
      currentBundle = AllocateBundle();
    }
    freeCount = kBlocksPerBundle;
  }
  void* block = currentBundle;
  currentBundle = NextFreeTaskBlock(block);
  --freeCount;
  return block;
}

void TaskBlockCache::RecycleBlock(void* block) {
  if (freeCount >= kBlocksPerBundle) {
    if (spareBundle != nullptr) gSpareBundles.PushPayload(spareBundle);
    spareBundle = currentBundle;
    currentBundle = nullptr;
    freeCount = 0;
  }
  *static_cast<void**>(block) = currentBundle;
  currentBundle = block;
  ++freeCount;
}

void TaskBlockCache::HandOverBundles() {
  if (spareBundle != nullptr) gSpareBundles.PushPayload(spareBundle);
  spareBundle = nullptr;
  // A partial chain cannot go to the global stack (takers count on 32 blocks); its blocks stay
  // reachable through the registry.
  if (currentBundle != nullptr && freeCount == kBlocksPerBundle) gSpareBundles.PushPayload(currentBundle);
  currentBundle = nullptr;
  freeCount = 0;
}
