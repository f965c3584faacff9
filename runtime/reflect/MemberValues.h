#pragma once
// Equality and copy of whole structs and objects, member by member through their descriptors,
// so that a member added to a type's Describe block takes part without further code. Only
// described members count; each compares as its kind compares (texts ignore letter case, as
// saved defaults do).
#include <type_traits>
#include <vector>

#include "runtime/object/ObjectBase.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/reflect/PropertyDescriptor.h"
#include "runtime/reflect/StructDescriptor.h"

// The first of members (every element of a fixed array) whose value in a differs from the one in
// b; b null compares against each kind's zero value. Null when all are identical.
const PropertyDescriptor* FindFirstDifferentMember(const std::vector<PropertyDescriptor*>& members, const void* a,
                                                   const void* b);
// Copies every element of every member from source into destination (both live values).
void CopyMemberValues(const std::vector<PropertyDescriptor*>& members, void* destination, const void* source);

// The described members of T, its ancestors' first: a reflected struct's or an object class's.
template <class T>
const std::vector<PropertyDescriptor*>& DescribedMembersOf() {
  if constexpr (std::is_base_of_v<ObjectBase, T>)
    return GetClassReflection(T::StaticClass())->AllMembers();
  else
    return StructOf<T>()->AllMembers();
}

template <class T>
const PropertyDescriptor* FindFirstDifferentMember(const T& a, const T& b) {
  return FindFirstDifferentMember(DescribedMembersOf<T>(), &a, &b);
}
template <class T>
bool MembersIdentical(const T& a, const T& b) {
  return FindFirstDifferentMember(a, b) == nullptr;
}
template <class T>
void CopyMemberValues(T& destination, const T& source) {
  CopyMemberValues(DescribedMembersOf<T>(), &destination, &source);
}
