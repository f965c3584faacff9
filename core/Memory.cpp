/*
 * Wraps the C heap so that a failed request ends the process instead of reaching the caller.
 */
#include "core/Memory.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void FailOutOfMemory(std::size_t size) {
  std::fprintf(stderr, "Fatal: out of memory allocating %zu bytes\n", size);
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

void* AllocateMemory(std::size_t size) {
  void* block = std::malloc(size != 0 ? size : 1);
  if (block == nullptr) FailOutOfMemory(size);
  return block;
}

void* ReallocateMemory(void* block, std::size_t size) {
  // Handled apart because realloc may answer null for size 0, which would look like running out of
  // memory.
  if (size == 0) {
    std::free(block);
    return nullptr;
  }
  void* grown = std::realloc(block, size);
  if (grown == nullptr) FailOutOfMemory(size);
  return grown;
}

void FreeMemory(void* block) { std::free(block); }

std::size_t RoundUpAllocationSize(std::size_t size) { return size; }
