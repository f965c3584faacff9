#pragma once
// A lazy reference to a class derived from a required base (32 bytes), stored as its path.
#include "runtime/reflect/LazyObjectRefPropertyDescriptor.h"

class LazyClassRefPropertyDescriptor : public LazyObjectRefPropertyDescriptor {
 public:
  static LazyClassRefPropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                   uint64_t memberFlags, ClassRecord* requiredBase);

  ClassRecord* requiredBase = nullptr;

  LazyClassRefPropertyDescriptor() : LazyObjectRefPropertyDescriptor(PropertyKind::LazyClassRef) {}
  void TypeName(WideText& out) const override { out = u"LazyClass"; }
  uint64_t StoredType() const override { return static_cast<uint64_t>(StoredTypeNumber::LazyClassRef); }
};
