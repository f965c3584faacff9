#pragma once
// StructDescriptor: a reflected struct type: name, size, alignment, an optional parent struct
// (a C++ base; its members come first), its own members (the children) and its operations
// record. Row types of data tables are structs; a table answers for its row type and every
// ancestor of it.
#include <cstdint>
#include <vector>

#include "runtime/reflect/PropertyOwner.h"
#include "runtime/reflect/StructOperationsRecord.h"

class StructDescriptor : public PropertyOwner {
 public:
  StructDescriptor(const char* structName, uint32_t structSize, uint32_t structAlignment)
      : name(structName), size(structSize), alignment(structAlignment) {}

  const char* name;
  uint32_t size;
  uint32_t alignment;
  const StructDescriptor* parent = nullptr;
  const StructOperationsRecord* operations = nullptr;

  // The parent's members (recursively) and then this struct's own, as Finish gathered them.
  const std::vector<PropertyDescriptor*>& AllMembers() const { return allMembers_; }
  // Ends the build: links the members and gathers the member list.
  void Finish();
  PropertyDescriptor* FindMember(const char* memberName) const;
  // This struct is other or derives from it.
  bool IsChildOf(const StructDescriptor* other) const;

  // Value handling with the operations record, or as plain bytes without one.
  void InitializeStruct(void* memory) const;
  void CopyStructs(void* destination, const void* source, int32_t count) const;
  void DestroyStruct(void* memory) const;

 private:
  std::vector<PropertyDescriptor*> allMembers_;
};

// Reflected structs by name (case-insensitive), built on first request; null when unknown.
const StructDescriptor* FindStructByName(const char* structName);

// The descriptor of the C++ struct T, defined by GW_DESCRIBE_STRUCT(T) in T's source file.
template <class T>
const StructDescriptor* StructOf();
