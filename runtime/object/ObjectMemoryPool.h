#pragma once
// ObjectMemoryPool: the memory of objects, in slabs of cells of one size. Objects are made and
// freed in bursts (a spawn and its sub-objects, a level, a collection); cells of one size cost a
// few instructions instead of a trip through the general allocator, and objects made together
// sit together. A free cell is always the lowest one free: the oldest slab of its size with a free
// cell, and in it the lowest-addressed cell. So whatever order a burst was freed in (an owner after
// what it owns, newest first), what is made next lies in address order just as it did in fresh
// slabs, and loops over many objects stream through memory instead of skipping about. Free cells
// are marked in a bit array in the slab's header, so making and freeing never touch a cold cell.
// Each cell also records the object-table slot of the object in it, so the table finds an
// object's slot from its address alone, without reading the object and without an index keyed by
// address.
//
// Classes up to kLargestCell bytes with an alignment of at most 16 are pooled; the others take
// the general allocator (ObjectTable keeps its address index for them). Slabs are kept for reuse
// once made, like the table's indexes, which never shrink either. Game thread only, like the table.
#include <cstddef>
#include <cstdint>
#include <vector>
#if defined(__SANITIZE_ADDRESS__)
#include <deque>
#endif

#include "runtime/object/OpenKeyTable.h"

class ObjectMemoryPool {
 public:
  static constexpr size_t kLargestCell = 2048;
  // Cell sizes step by 8 bytes; a 16-aligned class takes cells of a multiple of 16, which start
  // 16-aligned (the first cell of a slab is).
  static constexpr size_t kCellGrain = 8;
  static constexpr size_t kLargestAlignment = 16;
  // Slabs are aligned to their size, so an address's slab is its address with the low bits cleared.
  static constexpr int kSlabBits = 16;
  static constexpr size_t kSlabBytes = size_t{1} << kSlabBits;

  static ObjectMemoryPool& Get() {
    if (!instance_) [[unlikely]] instance_ = new ObjectMemoryPool();
    return *instance_;
  }

  static bool IsPooled(size_t size, size_t alignment) { return size <= kLargestCell && alignment <= kLargestAlignment; }

  // A cell of at least size bytes at that alignment (IsPooled must hold). Its contents are
  // unspecified.
  void* Allocate(size_t size, size_t alignment);
  // Gives a cell from Allocate back, with the size and alignment it was allocated with.
  void Free(void* cell, size_t size, size_t alignment);

  // The record of a pooled cell's table slot: null when the address is in no slab. The address
  // need not be a cell's start (the caller checks the slot it finds holds that address).
  int32_t* FindSlotRecord(const void* address);

 private:
  // The start of each slab: then cellCount slot records (-1 for a free cell), then the free-cell
  // bits (one per cell, set when free), then the cells.
  struct SlabHeader {
    uint32_t cellSize;
    uint32_t cellCount;
    uint32_t firstCell;  // offset from the slab's start
    uint32_t freeCount;
    uint32_t indexInSize;    // the slab's place among the slabs of its size, oldest first
    uint32_t lowestFreeWord;  // no free bit in the words below it
    uint32_t bitsOffset;     // offset from the slab's start of the free-cell bits
    uint32_t unused;
  };
  struct SlabKeyHash {
    size_t operator()(uintptr_t key) const noexcept { return static_cast<size_t>(key); }
  };
  // The slabs of one cell size, oldest first, and which of them have a free cell.
  struct SizeSlabs {
    std::vector<SlabHeader*> slabs;
    std::vector<uint64_t> withFree;  // bit i: slabs[i] has a free cell
    size_t lowestWordWithFree = 0;   // no set bit in the words below it
  };

  ObjectMemoryPool() = default;
  SlabHeader* AddSlab(size_t sizeClass);
  static uint64_t* FreeBits(SlabHeader* slab) {
    return reinterpret_cast<uint64_t*>(reinterpret_cast<unsigned char*>(slab) + slab->bitsOffset);
  }
  void Release(void* cell, size_t sizeClass);

  inline static ObjectMemoryPool* instance_ = nullptr;

  SizeSlabs sizes_[kLargestCell / kCellGrain + 1];
  // Slabs by address (base >> kSlabBits): one per 64 KB of objects, so the table stays small.
  OpenKeyTable<uintptr_t, bool, SlabKeyHash> slabs_;
#if defined(__SANITIZE_ADDRESS__)
  // Freed cells wait here (poisoned) before they are reused, so a use after free is still caught
  // while memory stays bounded.
  struct Waiting {
    void* cell;
    size_t sizeClass;
  };
  std::deque<Waiting> quarantine_;
#endif
};
