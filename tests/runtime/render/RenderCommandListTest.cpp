/*
 * Two tests of a list that hands out memory for commands and runs them in order. A command is
 * built in memory from Allocate, carries its run function in its base part, and joins the chain
 * through Link; Execute runs the chain and leaves the count at zero. The second test links nothing
 * and only watches alignment and chunk counts.
 */
#include "runtime/render/RenderCommandList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct NumberCommand : RenderCommand {
  int number;
  std::vector<int>* out;
  RenderCommandList* list;
};

void RunNumber(RenderCommand* command) {
  auto* self = static_cast<NumberCommand*>(command);
  self->out->push_back(self->number);
  // 3 is already linked when 2 runs, so 99 goes behind it.
  if (self->number == 2) {  // links one more while the chain runs
    auto* extra = static_cast<NumberCommand*>(self->list->Allocate(sizeof(NumberCommand), 8));
    *extra = NumberCommand{{nullptr, &RunNumber}, 99, self->out, self->list};
    self->list->Link(extra);
  }
}

}  // namespace

TEST(RenderCommandListTest, CommandsRunInLinkOrderIncludingThoseLinkedWhileRunning) {
  RenderCommandList list;
  std::vector<int> out;
  for (int i = 1; i <= 3; ++i) {
    auto* command = static_cast<NumberCommand*>(list.Allocate(sizeof(NumberCommand), 8));
    *command = NumberCommand{{nullptr, &RunNumber}, i, &out, &list};
    list.Link(command);
  }
  EXPECT_EQ(list.CommandCount(), 3u);
  list.Execute();
  EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 99}));
  EXPECT_EQ(list.CommandCount(), 0u);
}

TEST(RenderCommandListTest, AllocationsAreAlignedGrowPastAChunkAndReuseChunksAfterExecute) {
  RenderCommandList list;
  for (size_t alignment : {1u, 2u, 8u, 16u}) {
    // An odd-sized block shifts the next free address, so the check does not rest on sizes that
    // are all multiples of 8.
    list.Allocate(3, 1);
    void* p = list.Allocate(24, alignment);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
  }
  void* big = list.Allocate(RenderCommandList::kChunkSize * 2, 8);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(list.ChunkCount(), 2u);
  for (int frame = 0; frame < 3; ++frame) {
    list.Execute();
    for (int i = 0; i < 200; ++i) list.Allocate(32, 8);
  }
  EXPECT_EQ(list.ChunkCount(), 2u);  // steady frames take no new memory
}
