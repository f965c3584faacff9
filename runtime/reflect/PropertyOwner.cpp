/*
 * Tracks raw memory blocks and constructed descriptors in separate lists, because storage is
 * allocated before a descriptor exists in it. Teardown uses both: destructors first, then the
 * memory.
 */
#include "runtime/reflect/PropertyOwner.h"

#include <new>

#include "runtime/reflect/PropertyDescriptor.h"

PropertyOwner::~PropertyOwner() {
  // Explicit destructor calls, newest child first; the blocks are freed only afterwards because
  // the descriptors live in them.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) (*it)->~PropertyDescriptor();
  for (const Block& block : blocks_) ::operator delete(block.memory, std::align_val_t(block.alignment));
}

PropertyDescriptor* PropertyOwner::FindChild(const char* name) const {
  for (PropertyDescriptor* child : children_) {
    if (NamesEqual(child->name, name)) return child;
  }
  return nullptr;
}

void* PropertyOwner::AllocateChildMemory(size_t size, size_t alignment) {
  void* memory = ::operator new(size, std::align_val_t(alignment));
  // Aligned delete must receive the same alignment as the allocation, so it is kept.
  blocks_.push_back({memory, alignment});
  return memory;
}

bool NamesEqual(const char* a, const char* b) {
  // Null equals only null, not an empty name.
  if (!a || !b) return a == b;
  for (;; ++a, ++b) {
    char ca = *a, cb = *b;
    if (ca >= 'A' && ca <= 'Z') ca = static_cast<char>(ca - 'A' + 'a');
    if (cb >= 'A' && cb <= 'Z') cb = static_cast<char>(cb - 'A' + 'a');
    if (ca != cb) return false;
    if (ca == 0) return true;
  }
}
