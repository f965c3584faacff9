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

void ObjectMemoryPool::AddSlab(size_t sizeClass) {
  const uint32_t cellSize = static_cast<uint32_t>(sizeClass * kCellGrain);
  // As many cells as fit after the header and their slot records.
  auto cellsStart = [](uint32_t count) {
    const size_t records = sizeof(SlabHeader) + count * sizeof(int32_t);
    return static_cast<uint32_t>((records + kLargestAlignment - 1) / kLargestAlignment * kLargestAlignment);
  };
  uint32_t count = static_cast<uint32_t>((kSlabBytes - sizeof(SlabHeader)) / (cellSize + sizeof(int32_t)));
  while (cellsStart(count) + size_t{count} * cellSize > kSlabBytes) --count;

  auto* base = static_cast<unsigned char*>(::operator new(kSlabBytes, std::align_val_t(kSlabBytes)));
  auto* header = reinterpret_cast<SlabHeader*>(base);
  header->cellSize = cellSize;
  header->cellCount = count;
  header->firstCell = cellsStart(count);
  auto* records = reinterpret_cast<int32_t*>(base + sizeof(SlabHeader));
  for (uint32_t i = 0; i < count; ++i) records[i] = -1;
  slabs_.FindOrAdd(reinterpret_cast<uintptr_t>(base) >> kSlabBits) = true;
  // Pushed last cell first, so cells are handed out in address order.
  for (uint32_t i = count; i-- > 0;) {
    auto* cell = reinterpret_cast<FreeCell*>(base + header->firstCell + size_t{i} * cellSize);
    cell->next = freeCells_[sizeClass];
    freeCells_[sizeClass] = cell;
  }
  GW_POISON(base + header->firstCell, size_t{count} * cellSize);
}

void* ObjectMemoryPool::Allocate(size_t size, size_t alignment) {
  assert(IsPooled(size, alignment));
  const size_t sizeClass = SizeClassOf(size, alignment);
  if (!freeCells_[sizeClass]) AddSlab(sizeClass);
  FreeCell* cell = freeCells_[sizeClass];
  GW_UNPOISON(cell, sizeClass * kCellGrain);
  freeCells_[sizeClass] = cell->next;
  return cell;
}

void ObjectMemoryPool::Free(void* cell, size_t size, size_t alignment) {
  const size_t sizeClass = SizeClassOf(size, alignment);
#if defined(__SANITIZE_ADDRESS__)
  GW_POISON(cell, sizeClass * kCellGrain);
  quarantine_.push_back({cell, sizeClass});
  if (quarantine_.size() <= kQuarantinedCells) return;
  const Waiting released = quarantine_.front();
  quarantine_.pop_front();
  cell = released.cell;
  GW_UNPOISON(cell, sizeof(FreeCell));
  static_cast<FreeCell*>(cell)->next = freeCells_[released.sizeClass];
  freeCells_[released.sizeClass] = static_cast<FreeCell*>(cell);
  GW_POISON(cell, sizeof(FreeCell));
#else
  auto* freed = static_cast<FreeCell*>(cell);
  freed->next = freeCells_[sizeClass];
  freeCells_[sizeClass] = freed;
#endif
}

int32_t* ObjectMemoryPool::FindSlotRecord(const void* address) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(address);
  if (!slabs_.Find(at >> kSlabBits)) return nullptr;
  auto* base = reinterpret_cast<unsigned char*>(at & ~(uintptr_t{kSlabBytes} - 1));
  const auto* header = reinterpret_cast<const SlabHeader*>(base);
  const uintptr_t offset = at - reinterpret_cast<uintptr_t>(base);
  if (offset < header->firstCell) return nullptr;
  const uintptr_t cell = (offset - header->firstCell) / header->cellSize;
  if (cell >= header->cellCount) return nullptr;
  return reinterpret_cast<int32_t*>(base + sizeof(SlabHeader)) + cell;
}
