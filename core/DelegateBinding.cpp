/*
 * Keeps one callable instance either in the inline bytes or in a heap block, and destroys the old
 * instance before its place is reused. A unit count of zero means no instance even while a block
 * is still held, so the block is freed separately. Allocate hands out raw space that its caller
 * must fill before any other use.
 */
#include "core/DelegateBinding.h"

#include <cstdint>
#include <cstring>

#include "core/Memory.h"

static_assert(sizeof(DelegateBindingStorage) == 48 && alignof(DelegateBindingStorage) == 16);

void* DelegateBindingStorage::Allocate(std::size_t byteSize) {
  if (unitCount_ != 0) GetInstanceBase()->DestroyInPlace();
  const auto units = static_cast<int32_t>((byteSize + kUnitBytes - 1) / kUnitBytes);
  // Equal unit counts reuse the place: 40 and 48 bytes both make 3 units, so the same heap block
  // serves again.
  if (units != unitCount_ || (heapBlock_ != nullptr && units <= kInlineUnits)) ResizeUnits(units);
  unitCount_ = units;
  return heapBlock_ != nullptr ? heapBlock_ : static_cast<void*>(inline_);
}

void DelegateBindingStorage::Destroy() {
  if (unitCount_ != 0) GetInstanceBase()->DestroyInPlace();
  unitCount_ = 0;
  FreeMemory(heapBlock_);
  heapBlock_ = nullptr;
}

void DelegateBindingStorage::DestroyKeepingBlock() {
  if (unitCount_ != 0) GetInstanceBase()->DestroyInPlace();
  unitCount_ = 0;
}

// The inline-first resize of 16-byte units (two inline), keeping nothing: the old instance is
// already destroyed.
void DelegateBindingStorage::ResizeUnits(int32_t units) {
  if (units <= kInlineUnits) {
    FreeMemory(heapBlock_);
    heapBlock_ = nullptr;
    return;
  }
  const std::size_t bytes = static_cast<std::size_t>(units) * kUnitBytes;
  heapBlock_ = heapBlock_ == nullptr ? AllocateMemory(bytes) : ReallocateMemory(heapBlock_, bytes);
  assert(reinterpret_cast<std::uintptr_t>(heapBlock_) % kUnitBytes == 0);
}

BindingHandle DelegateBindingStorage::GetHandle() const {
  const CallableInstanceBase* instance = GetInstanceBase();
  return instance != nullptr ? *instance->GetHandle() : BindingHandle{};
}

void DelegateBindingStorage::TakeFrom(DelegateBindingStorage& other) {
  assert(unitCount_ == 0 && heapBlock_ == nullptr);
  // Instances are moved by copying their bytes (see CallableInstance.h).
  std::memcpy(static_cast<void*>(this), static_cast<const void*>(&other), sizeof(*this));
  // Without clearing the source, both bindings would destroy the same instance and free the same
  // block.
  other.heapBlock_ = nullptr;
  other.unitCount_ = 0;
}
