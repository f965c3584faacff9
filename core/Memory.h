#pragma once
// The program's heap: every container and text of core/ allocates through these, so the growth
// rules see one allocator. Allocation never answers null: running out of memory is fatal.
#include <cstddef>

// A block of at least size bytes (size 0 still answers a valid, freeable block).
void* AllocateMemory(std::size_t size);

// Resizes block to size bytes keeping the leading contents; size 0 frees it and answers null.
// A null block is allocated.
void* ReallocateMemory(void* block, std::size_t size);

// Frees a block from the two calls above; null is ignored.
void FreeMemory(void* block);

// The byte count a request of size bytes really gets, so that capacity can use the whole block.
// Our allocator has no size classes the callers could use: it answers size unchanged, which keeps
// every capacity figure the growth rules give exact.
std::size_t RoundUpAllocationSize(std::size_t size);
