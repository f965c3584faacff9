#pragma once
// ObjectMemoryPool: the memory of objects, in slabs of cells of one size. Objects are made and
// freed in bursts (a spawn and its sub-objects, a level, a collection); cells of one size taken
// and given back last-in first-out cost a few instructions instead of a trip through the general
// allocator, and objects made together sit together. Each cell also records the object-table slot
// of the object in it, so the table finds an object's slot from its address alone, without
// reading the object and without an index keyed by address.
//
// Classes up to kLargestCell bytes with an alignment of at most 16 are pooled; the others take
// the general allocator (ObjectTable keeps its address index for them). Slabs are kept for reuse
// once made, like the table's indexes, which never shrink either. Game thread only, like the table.
#include <cstddef>
#include <cstdint>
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
  // The start of each slab: then cellCount slot records (-1 for a free cell), then the cells.
  struct SlabHeader {
    uint32_t cellSize;
    uint32_t cellCount;
    uint32_t firstCell;  // offset from the slab's start
    uint32_t unused;
  };
  struct SlabKeyHash {
    size_t operator()(uintptr_t key) const noexcept { return static_cast<size_t>(key); }
  };
  struct FreeCell {
    FreeCell* next;
  };

  ObjectMemoryPool() = default;
  void AddSlab(size_t sizeClass);

  inline static ObjectMemoryPool* instance_ = nullptr;

  FreeCell* freeCells_[kLargestCell / kCellGrain + 1] = {};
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
