/*
 * Forwards each value operation on a struct member to the StructDescriptor it points at. Building,
 * copying and destroying go through that descriptor's operations, while comparing and storing walk
 * its AllMembers list, so Finish must have gathered the list before either is used. A stored
 * struct is a member list nested inside the list of its owner.
 */
#include "runtime/reflect/StructPropertyDescriptor.h"

#include "runtime/reflect/MemberValues.h"
#include "runtime/reflect/PropertyTag.h"
#include "runtime/reflect/StoredTypeNumber.h"
#include "runtime/reflect/StructDescriptor.h"
#include "runtime/reflect/TaggedSerializer.h"

StructPropertyDescriptor* StructPropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                              uint64_t memberFlags, const StructDescriptor* structType) {
  auto* self = new (memory.memory) StructPropertyDescriptor();
  self->ConstructBase(memory, memberOffset, memberFlags);
  self->structType = structType;
  self->elementSize = static_cast<int32_t>(structType->size);
  return self;
}
uint64_t StructPropertyDescriptor::Link() {
  // Reads the size again, so a struct size changed since Construct still reaches elementSize,
  // which sets the step between elements below.
  elementSize = static_cast<int32_t>(structType->size);
  return flags;
}
void StructPropertyDescriptor::InitializeValue(void* value) const {
  for (int32_t i = 0; i < elementCount; ++i) structType->InitializeStruct(static_cast<uint8_t*>(value) + i * elementSize);
}
// Resets one element, where InitializeValue and DestroyValue walk elementCount of them. Destroying
// comes first, as building over a live value would leak what it owns.
void StructPropertyDescriptor::ClearValue(void* value) const {
  structType->DestroyStruct(value);
  structType->InitializeStruct(value);
}
void StructPropertyDescriptor::DestroyValue(void* value) const {
  for (int32_t i = 0; i < elementCount; ++i) structType->DestroyStruct(static_cast<uint8_t*>(value) + i * elementSize);
}
void StructPropertyDescriptor::CopyValues(void* dst, const void* src, int32_t count) const {
  structType->CopyStructs(dst, src, count);
}
// Compares member by member, parent members included, so padding bytes between members do not
// count.
bool StructPropertyDescriptor::Identical(const void* value, const void* other) const {
  return FindFirstDifferentMember(structType->AllMembers(), value, other) == nullptr;
}
void StructPropertyDescriptor::TypeName(WideText& out) const { out = WideText::FromUtf8(structType->name); }
uint64_t StructPropertyDescriptor::StoredType() const { return static_cast<uint64_t>(StoredTypeNumber::Struct); }
void StructPropertyDescriptor::FillTag(PropertyTag& tag) const { tag.structName = structType->name; }
// The struct name must agree too: LoadMembers does not read a struct stored under another name
// through SerializeValue, even if its members look alike.
bool StructPropertyDescriptor::MatchesTag(const PropertyTag& tag) const {
  return tag.type == StoredType() && NamesEqual(tag.structName.c_str(), structType->name);
}
bool StructPropertyDescriptor::SerializeValue(Archive& archive, void* value) const {
  return SerializeTaggedMembers(archive, structType->AllMembers(), value);
}
