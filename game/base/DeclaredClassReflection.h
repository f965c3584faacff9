#pragma once
// Reflection of a pointer member whose class is only declared where the member is described: the
// descriptor is the one the runtime makes for an object pointer, with the class record taken from
// a getter defined beside the complete class. So a class of a lower game folder describes a
// member that points at an upper folder's class without that class's header. Use it once, before
// the Describe block, in the source file that describes the member (the only one that may name
// the pointer type in a Describe block). The weak form does the same for WeakObjectPtr<Type>.
#include "runtime/reflect/Describe.h"

#define GW_DESCRIBE_DECLARED_CLASS_POINTER(Type, ClassGetter)                                                      \
  template <>                                                                                                      \
  struct ValueDescriber<Type*> {                                                                                   \
    static PropertyDescriptor* Make(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags) {      \
      return ObjectRefPropertyDescriptor::Construct(AllocateDescriptor<ObjectRefPropertyDescriptor>(owner, name),  \
                                                    offset, flags, ClassGetter());                                 \
    }                                                                                                              \
  };                                                                                                               \
  template <>                                                                                                      \
  struct ValueDescriber<WeakObjectPtr<Type>> {                                                                     \
    static PropertyDescriptor* Make(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags) {      \
      return value_describer::MakeWeakObjectRef(owner, name, offset, flags, ClassGetter());                        \
    }                                                                                                              \
  }
