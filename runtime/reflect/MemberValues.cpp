/*
 * Compares or copies whole values by walking a list of member descriptors, each applied to both
 * sides at its own offset.
 */
#include "runtime/reflect/MemberValues.h"

const PropertyDescriptor* FindFirstDifferentMember(const std::vector<PropertyDescriptor*>& members, const void* a,
                                                   const void* b) {
  for (const PropertyDescriptor* member : members) {
    for (int32_t i = 0; i < member->elementCount; ++i) {
      // A null b is handed on as null, never as an offset from null, so Identical can compare with
      // its zero value.
      if (!member->Identical(member->ValuePtr(a, i), b ? member->ValuePtr(b, i) : nullptr)) return member;
    }
  }
  return nullptr;
}

void CopyMemberValues(const std::vector<PropertyDescriptor*>& members, void* destination, const void* source) {
  if (destination == source) return;
  for (const PropertyDescriptor* member : members)
    member->CopyValues(member->ValuePtr(destination), member->ValuePtr(source), member->elementCount);
}
