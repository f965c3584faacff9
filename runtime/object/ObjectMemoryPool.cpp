/*
 * Hands out fixed-size cells cut from 64 KB slabs and takes them back, tracking free cells at two
 * levels: a bit per cell in each slab, and a bit per slab in the withFree words of its size.
 * Allocate scans both levels from remembered lowest words, so whatever sets a bit below such a
 * word must lower it too. AddSlab enters each slab in an address table, which lets FindSlotRecord
 * turn down foreign addresses before reading a header. Sanitizer builds put a waiting queue
 * between Free and Release.
 */
#include "runtime/object/ObjectMemoryPool.h"

#include <cassert>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define GW_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define GW_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define GW_POISON(address, size) ((void)(address), (void)(size))
#define GW_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace {

// The result counts 8-byte units and indexes sizes_. A 20-byte object aligned to 8 rounds up to 24
// and gives 3; aligned to 16 it rounds up to 32 and gives 4. Size 0 still takes one step, so index
// 0 is never returned.
constexpr size_t SizeClassOf(size_t size, size_t alignment) {
  const size_t step = alignment > ObjectMemoryPool::kCellGrain ? ObjectMemoryPool::kLargestAlignment
                                                                : ObjectMemoryPool::kCellGrain;
  const size_t cell = size == 0 ? step : (size + step - 1) / step * step;
  return cell / ObjectMemoryPool::kCellGrain;
}

#if defined(__SANITIZE_ADDRESS__)
// Cells freed since, before a freed cell is handed out again: our choice, a few MB of objects.
constexpr size_t kQuarantinedCells = 32768;
#endif

}  // namespace

ObjectMemoryPool::SlabHeader* ObjectMemoryPool::AddSlab(size_t sizeClass) {
  const uint32_t cellSize = static_cast<uint32_t>(sizeClass * kCellGrain);
  // As many cells as fit after the header, their slot records and their free bits.
  auto bitsStart = [](uint32_t count) {
    const size_t records = sizeof(SlabHeader) + count * sizeof(int32_t);
    return static_cast<uint32_t>((records + sizeof(uint64_t) - 1) / sizeof(uint64_t) * sizeof(uint64_t));
  };
  auto cellsStart = [&](uint32_t count) {
    const size_t bitsEnd = bitsStart(count) + (count + 63) / 64 * sizeof(uint64_t);
    return static_cast<uint32_t>((bitsEnd + kLargestAlignment - 1) / kLargestAlignment * kLargestAlignment);
  };
  // This first guess leaves out the free bits and the padding before the cells, so it can be too
  // high and the loop below lowers it. For 64-byte cells it starts at 963 and settles on 961.
  uint32_t count = static_cast<uint32_t>((kSlabBytes - sizeof(SlabHeader)) / (cellSize + sizeof(int32_t)));
  while (cellsStart(count) + size_t{count} * cellSize > kSlabBytes) --count;

  auto* base = static_cast<unsigned char*>(::operator new(kSlabBytes, std::align_val_t(kSlabBytes)));
  auto* header = reinterpret_cast<SlabHeader*>(base);
  SizeSlabs& size = sizes_[sizeClass];
  header->cellSize = cellSize;
  header->cellCount = count;
  header->firstCell = cellsStart(count);
  header->freeCount = count;
  header->indexInSize = static_cast<uint32_t>(size.slabs.size());
  header->lowestFreeWord = 0;
  header->bitsOffset = bitsStart(count);
  header->unused = 0;
  auto* records = reinterpret_cast<int32_t*>(base + sizeof(SlabHeader));
  for (uint32_t i = 0; i < count; ++i) records[i] = -1;
  uint64_t* bits = FreeBits(header);
  for (uint32_t word = 0; word < (count + 63) / 64; ++word) {
    // The last word may cover fewer than 64 cells: with 961 cells, word 15 covers one and becomes
    // 1. Full words are a separate case because shifting a 64-bit value by 64 is undefined.
    const uint32_t inWord = count - word * 64;
    bits[word] = inWord >= 64 ? ~uint64_t{0} : (uint64_t{1} << inWord) - 1;
  }
  slabs_.FindOrAdd(reinterpret_cast<uintptr_t>(base) >> kSlabBits) = true;
  size.slabs.push_back(header);
  // One word serves 64 slabs, so the 1st, 65th and 129th slab each append one.
  if (size.withFree.size() * 64 < size.slabs.size()) size.withFree.push_back(0);
  size.withFree[header->indexInSize / 64] |= uint64_t{1} << (header->indexInSize % 64);
  if (header->indexInSize / 64 < size.lowestWordWithFree) size.lowestWordWithFree = header->indexInSize / 64;
  GW_POISON(base + header->firstCell, size_t{count} * cellSize);
  return header;
}

void* ObjectMemoryPool::Allocate(size_t size, size_t alignment) {
  assert(IsPooled(size, alignment));
  const size_t sizeClass = SizeClassOf(size, alignment);
  SizeSlabs& slabs = sizes_[sizeClass];
  // The oldest slab with a free cell (a new one when none has).
  size_t word = slabs.lowestWordWithFree;
  while (word < slabs.withFree.size() && !slabs.withFree[word]) ++word;
  // When no slab has a free cell this is one past the last word. AddSlab then either appends
  // exactly that word or sets a bit in an earlier one and lowers the mark itself.
  slabs.lowestWordWithFree = word;
  SlabHeader* slab = word < slabs.withFree.size()
                         ? slabs.slabs[word * 64 + static_cast<size_t>(__builtin_ctzll(slabs.withFree[word]))]
                         : AddSlab(sizeClass);
  // Its lowest free cell.
  uint64_t* bits = FreeBits(slab);
  // The scan below needs no bound: a slab is chosen only while its withFree bit is set, which
  // means at least one of its cell bits is set.
  uint32_t cellWord = slab->lowestFreeWord;
  while (!bits[cellWord]) ++cellWord;
  slab->lowestFreeWord = cellWord;
  const uint32_t cell = cellWord * 64 + static_cast<uint32_t>(__builtin_ctzll(bits[cellWord]));
  // Clears the lowest set bit, the one just chosen: 1100 in binary becomes 1000.
  bits[cellWord] &= bits[cellWord] - 1;
  if (--slab->freeCount == 0)
    slabs.withFree[slab->indexInSize / 64] &= ~(uint64_t{1} << (slab->indexInSize % 64));
  void* memory = reinterpret_cast<unsigned char*>(slab) + slab->firstCell + size_t{cell} * slab->cellSize;
  GW_UNPOISON(memory, slab->cellSize);
  return memory;
}

void ObjectMemoryPool::Release(void* memory, size_t sizeClass) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(memory);
  // Slabs are aligned to their size, so masking off the low 16 bits of a cell's address gives its
  // header.
  auto* slab = reinterpret_cast<SlabHeader*>(at & ~(uintptr_t{kSlabBytes} - 1));
  assert(slab->cellSize == sizeClass * kCellGrain);
  const auto cell = static_cast<uint32_t>((at - reinterpret_cast<uintptr_t>(slab) - slab->firstCell) / slab->cellSize);
  uint64_t* bits = FreeBits(slab);
  const uint32_t cellWord = cell / 64;
  assert(!(bits[cellWord] & uint64_t{1} << (cell % 64)));  // not freed twice
  bits[cellWord] |= uint64_t{1} << (cell % 64);
  if (cellWord < slab->lowestFreeWord) slab->lowestFreeWord = cellWord;
  // Only a slab that was full needs its withFree bit set again; with other cells already free the
  // bit is still set.
  if (slab->freeCount++ == 0) {
    SizeSlabs& slabs = sizes_[sizeClass];
    const size_t word = slab->indexInSize / 64;
    slabs.withFree[word] |= uint64_t{1} << (slab->indexInSize % 64);
    if (word < slabs.lowestWordWithFree) slabs.lowestWordWithFree = word;
  }
}

void ObjectMemoryPool::Free(void* cell, size_t size, size_t alignment) {
  const size_t sizeClass = SizeClassOf(size, alignment);
  GW_POISON(cell, sizeClass * kCellGrain);
#if defined(__SANITIZE_ADDRESS__)
  // A waiting cell keeps its free bit clear, so Allocate cannot pick it. Once the queue is over
  // its limit, each Free releases the cell that has waited longest.
  quarantine_.push_back({cell, sizeClass});
  if (quarantine_.size() <= kQuarantinedCells) return;
  const Waiting released = quarantine_.front();
  quarantine_.pop_front();
  Release(released.cell, released.sizeClass);
#else
  Release(cell, sizeClass);
#endif
}

int32_t* ObjectMemoryPool::FindSlotRecord(const void* address) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(address);
  // This lookup must come before the header is read: for an address outside the slabs, the masked
  // base may not be readable memory.
  if (!slabs_.Find(at >> kSlabBits)) return nullptr;
  auto* base = reinterpret_cast<unsigned char*>(at & ~(uintptr_t{kSlabBytes} - 1));
  const auto* header = reinterpret_cast<const SlabHeader*>(base);
  const uintptr_t offset = at - reinterpret_cast<uintptr_t>(base);
  if (offset < header->firstCell) return nullptr;
  const uintptr_t cell = (offset - header->firstCell) / header->cellSize;
  // Bytes left over after the last whole cell belong to no record.
  if (cell >= header->cellCount) return nullptr;
  return reinterpret_cast<int32_t*>(base + sizeof(SlabHeader)) + cell;
}
