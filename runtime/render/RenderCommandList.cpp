/*
 * Hands out command memory by moving a pointer through a list of chunks, chains the commands and
 * runs them in order. Execute then moves the pointer back to the first chunk, so later allocations
 * overwrite the old commands.
 */
#include "runtime/render/RenderCommandList.h"

#include <cassert>
#include <cstdint>

namespace {
// Adds alignment - 1 and masks the low bits, which needs a power of two: 0x1003 at 8 becomes
// 0x1008.
std::byte* AlignUp(std::byte* pointer, size_t alignment) {
  const auto value = reinterpret_cast<uintptr_t>(pointer);
  return reinterpret_cast<std::byte*>((value + alignment - 1) & ~(uintptr_t(alignment) - 1));
}
}  // namespace

void* RenderCommandList::Allocate(size_t size, size_t alignment) {
  assert(alignment > 0 && alignment <= 16 && (alignment & (alignment - 1)) == 0);
  std::byte* start = current_ ? AlignUp(current_, alignment) : nullptr;
  while (!start || start + size > limit_) {
    // Move to the next chunk that can hold the request, or add one (at least size + 8, so the
    // aligned start always fits).
    if (current_) ++chunkIndex_;
    while (chunkIndex_ < chunks_.size() && chunks_[chunkIndex_].size < size + 16) ++chunkIndex_;
    if (chunkIndex_ >= chunks_.size()) {
      // Aligning moves the start by at most 15 bytes, so 16 spare bytes suffice: a request of
      // 20000 gets a chunk of 20016.
      const size_t chunkSize = size + 16 > kChunkSize ? size + 16 : kChunkSize;
      // operator new[] gives memory aligned for any fundamental type (16 on this platform).
      chunks_.push_back({std::make_unique<std::byte[]>(chunkSize), chunkSize});
      chunkIndex_ = chunks_.size() - 1;
    }
    current_ = chunks_[chunkIndex_].memory.get();
    limit_ = current_ + chunks_[chunkIndex_].size;
    start = AlignUp(current_, alignment);
  }
  current_ = start + size;
  return start;
}

void RenderCommandList::Link(RenderCommand* command) {
  command->next = nullptr;
  if (tail_) tail_->next = command;
  else head_ = command;
  tail_ = command;
  ++count_;
}

void RenderCommandList::Execute() {
  // The next pointer is read after the command has run, so a command linked by the last one is
  // still reached.
  for (RenderCommand* command = head_; command; command = command->next)
    if (command->execute) command->execute(command);
  head_ = tail_ = nullptr;
  count_ = 0;
  chunkIndex_ = 0;
  current_ = chunks_.empty() ? nullptr : chunks_[0].memory.get();
  limit_ = chunks_.empty() ? nullptr : current_ + chunks_[0].size;
}

RenderCommandList& GetImmediateRenderCommandList() {
  static RenderCommandList list;
  return list;
}
