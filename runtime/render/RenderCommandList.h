#pragma once
// The render side's immediate command list: a linear allocator and a singly linked chain of
// commands, executed in order. A command is a trivially destructible record that starts with
// RenderCommand {next, execute}; its payload follows in the same allocation. Memory comes in
// chunks of kChunkSize (or of the request plus 8 when larger); Execute runs the chain and then
// reuses the chunks, so a steady frame allocates nothing. Owned by the render side: the render
// thread while it runs, else the game thread; never used from two threads at once.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/StdUniquePtr.h"

struct RenderCommand {
  RenderCommand* next = nullptr;
  void (*execute)(RenderCommand* command) = nullptr;
};

class RenderCommandList {
 public:
  // Our choice: 16 KiB holds a few hundred marker commands between two executions.
  static constexpr size_t kChunkSize = 16 * 1024;

  RenderCommandList() = default;
  RenderCommandList(const RenderCommandList&) = delete;
  RenderCommandList& operator=(const RenderCommandList&) = delete;

  // Aligned memory for a command or its data (alignment a power of two up to 16); grows the
  // allocator when the current chunk has no room. Valid until the next Execute.
  void* Allocate(size_t size, size_t alignment);
  // Links a command at the tail (its next is cleared).
  void Link(RenderCommand* command);
  // Runs every linked command in order, then empties the chain and rewinds the allocator.
  // A command may link further commands while it runs; they run in the same call.
  void Execute();

  size_t CommandCount() const { return count_; }
  size_t ChunkCount() const { return chunks_.size(); }

 private:
  struct Chunk {
    std::unique_ptr<std::byte[]> memory;
    size_t size = 0;
  };
  std::vector<Chunk> chunks_;
  size_t chunkIndex_ = 0;
  std::byte* current_ = nullptr;
  std::byte* limit_ = nullptr;
  RenderCommand* head_ = nullptr;
  RenderCommand* tail_ = nullptr;
  size_t count_ = 0;
};

// The render side's one immediate list.
RenderCommandList& GetImmediateRenderCommandList();
