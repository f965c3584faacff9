#pragma once
// A ScriptMulticastDelegate member (16 bytes) with its signature function; never stored.
#include "runtime/reflect/PropertyDescriptor.h"

class FunctionDescriptor;

class MulticastEventPropertyDescriptor : public PropertyDescriptor {
 public:
  static MulticastEventPropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                     uint64_t memberFlags, const FunctionDescriptor* signature);
  const FunctionDescriptor* signature = nullptr;

  uint64_t Link() override;
  void InitializeValue(void* value) const override;
  void ClearValue(void* value) const override;
  void DestroyValue(void* value) const override;
  void CopyValues(void* dst, const void* src, int32_t count) const override;
  void TypeName(WideText& out) const override { out = u"Event"; }
  uint64_t StoredType() const override { return 0; }

 private:
  MulticastEventPropertyDescriptor() : PropertyDescriptor(PropertyKind::MulticastEvent) {}
};
