#pragma once
// The per-thread cache of free TaskBlocks. A bundle is a chain of 32 free 256-byte blocks linked
// through their first word (the last link null); new bundles are carved from one 8192-byte
// allocation. A thread keeps its current bundle and at most one full spare; further full bundles
// go to the global stack of spare bundles, from which any thread takes before allocating. Only
// the owning thread touches its cache. Bundle memory is never freed (blocks move between threads);
// at thread exit the full bundles are handed to the global stack.
#include "core/LockFreeIndexStack.h"

#include <cstddef>
#include <cstdint>

struct TaskBlockCache {
  static constexpr int32_t kBlocksPerBundle = 32;
  static constexpr size_t kBlockSize = 256;
  static constexpr size_t kBundleBytes = kBlocksPerBundle * kBlockSize;  // 8192

  void* spareBundle = nullptr;
  void* currentBundle = nullptr;
  int32_t freeCount = 0;

  // The calling thread's cache, made on first use.
  static TaskBlockCache& ForThisThread();

  // A free block; takes the spare, else a bundle from the global stack, else a new bundle when
  // the current bundle is empty.
  void* TakeBlock();
  // Links a block at the front of the current bundle; a full current bundle first becomes the
  // spare, the old spare going to the global stack.
  void RecycleBlock(void* block);
  // Thread exit: the full bundles go to the global stack.
  void HandOverBundles();
};

// The global stack of full spare bundles (payload = the bundle's first block).
LockFreeIndexStack& GetSpareBundleStack();
// The next block in a bundle chain (a free block's first word).
inline void* NextFreeTaskBlock(void* block) { return *static_cast<void**>(block); }
