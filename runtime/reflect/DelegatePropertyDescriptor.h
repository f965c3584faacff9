#pragma once
// A ScriptDelegate member (16 bytes) with the function signature it binds. Bindings name live
// objects, so they are never stored; its value operations are the plain bytes of every descriptor.
#include "runtime/reflect/ValueKindDescriptor.h"

class FunctionDescriptor;

class DelegatePropertyDescriptor
    : public KindDescriptor<KindInfo{PropertyKind::Delegate, StoredTypeNumber::None, kDelegateKindFlags}, 16> {
 public:
  static DelegatePropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                               uint64_t memberFlags, const FunctionDescriptor* signature);

  const FunctionDescriptor* signature = nullptr;

  void TypeName(WideText& out) const override { out = u"Delegate"; }
};
