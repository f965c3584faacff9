#pragma once
// A ScriptDelegate member (16 bytes) with the function signature it binds. Bindings name live
// objects, so they are never stored.
#include "runtime/reflect/PropertyDescriptor.h"

class FunctionDescriptor;

class DelegatePropertyDescriptor : public PropertyDescriptor {
 public:
  static DelegatePropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                               uint64_t memberFlags, const FunctionDescriptor* signature);
  const FunctionDescriptor* signature = nullptr;

  uint64_t Link() override;
  void InitializeValue(void* value) const override;
  void ClearValue(void* value) const override;
  void CopyValues(void* dst, const void* src, int32_t count) const override;
  void TypeName(WideText& out) const override { out = u"Delegate"; }
  uint64_t StoredType() const override { return 0; }

 private:
  DelegatePropertyDescriptor() : PropertyDescriptor(PropertyKind::Delegate) {}
};
