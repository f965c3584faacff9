#pragma once
// Reflection of NamedBindingList members: described as the runtime's multicast event member,
// whose layout the list has. Include it in every source file whose Describe block names one.
#include "game/base/NamedBindingList.h"
#include "runtime/reflect/Describe.h"

template <>
struct ValueDescriber<NamedBindingList> {
  static PropertyDescriptor* Make(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags) {
    return ValueDescriber<ScriptMulticastDelegate>::Make(owner, name, offset, flags);
  }
};
