/*
 * Handles struct values as a whole, using registered per-type operations where they exist and
 * plain bytes otherwise. Records are looked up by name in a mutex-guarded, process-wide registry.
 * A StructDescriptor gathers its members in Finish, parent's first, and walks the parent chain for
 * lookups and ancestry tests. Initialising and copying fall back to zero fill and memmove, while
 * destroying without a registered operation does nothing.
 */
#include "runtime/reflect/StructDescriptor.h"

#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include "runtime/reflect/PropertyDescriptor.h"

void StructOperationsRecord::Construct(void* memory) const {
  if (memory && operations && operations->construct) operations->construct(memory);
}

bool StructOperationsRecord::Copy(void* destination, const void* source, int32_t count) const {
  // True tells CopyStructs the work is done, here because there is nothing to copy; false sends it
  // to its byte copy.
  if (count <= 0) return true;
  return operations && operations->copy && operations->copy(destination, source, count);
}

void StructOperationsRecord::Destroy(void* memory) const {
  if (operations && operations->destroy) operations->destroy(memory);
}

namespace {

struct OperationsRegistry {
  std::mutex lock;
  std::vector<std::pair<const char*, const StructOperationsRecord*>> records;
};

OperationsRegistry& Operations() {
  // Built on first use, so registrations made during static initialisation find it ready.
  static OperationsRegistry registry;
  return registry;
}

}  // namespace

void RegisterStructOperations(const char* structName, const StructOperationsRecord* record) {
  OperationsRegistry& registry = Operations();
  std::lock_guard guard(registry.lock);
  // Both pointers are stored as given, so name and record must outlive the registry's use.
  // Duplicates are kept, and the earliest one wins because the search runs from the front.
  registry.records.emplace_back(structName, record);
}

const StructOperationsRecord* FindStructOperations(const char* structName) {
  OperationsRegistry& registry = Operations();
  std::lock_guard guard(registry.lock);
  for (const auto& [name, record] : registry.records) {
    if (NamesEqual(name, structName)) return record;
  }
  return nullptr;
}

void StructDescriptor::Finish() {
  for (PropertyDescriptor* member : Children()) member->Link();
  // The parent's list is copied as it stands now, so finish the parent first; members it gains
  // later will not appear here. With 2 inherited and 3 own members the result holds 5, and
  // starting afresh keeps a second call from doubling them.
  allMembers_ = parent ? parent->AllMembers() : std::vector<PropertyDescriptor*>();
  allMembers_.insert(allMembers_.end(), Children().begin(), Children().end());
}

PropertyDescriptor* StructDescriptor::FindMember(const char* memberName) const {
  for (const StructDescriptor* s = this; s; s = s->parent) {
    // The nearest struct wins, so a member hides a parent's member of the same name.
    if (PropertyDescriptor* found = s->FindChild(memberName)) return found;
  }
  return nullptr;
}

bool StructDescriptor::IsChildOf(const StructDescriptor* other) const {
  for (const StructDescriptor* s = this; s; s = s->parent) {
    if (s == other) return true;
  }
  return false;
}

void StructDescriptor::InitializeStruct(void* memory) const {
  // A record without a construct of its own (the None form) leaves the value to the zero fill.
  if (operations && operations->operations && operations->operations->construct) operations->Construct(memory);
  else std::memset(memory, 0, size);
}

void StructDescriptor::CopyStructs(void* destination, const void* source, int32_t count) const {
  if (count <= 0 || destination == source) return;
  if (operations && operations->Copy(destination, source, count)) return;
  std::memmove(destination, source, static_cast<size_t>(size) * static_cast<size_t>(count));
}

void StructDescriptor::DestroyStruct(void* memory) const {
  if (operations) operations->Destroy(memory);
}
