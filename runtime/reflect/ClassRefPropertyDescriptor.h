#pragma once
// A class reference member (8 bytes, a ClassRecord pointer) limited to classes derived from a
// required base; stored as the class name. On load only a class derived from the base is
// accepted: a stored name of any other class leaves the member null.
#include "runtime/reflect/PropertyDescriptor.h"

struct ClassRecord;

class ClassRefPropertyDescriptor : public PropertyDescriptor {
 public:
  // referencedObjectsClass null means the root object class.
  static ClassRefPropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset, uint64_t memberFlags,
                                               ClassRecord* requiredBase, ClassRecord* referencedObjectsClass);
  ClassRecord* requiredBase = nullptr;
  ClassRecord* referencedObjectsClass = nullptr;

  uint64_t Link() override;
  void ExportText(const void* value, WideText& out) const override;
  void TypeName(WideText& out) const override { out = u"Class"; }
  uint64_t StoredType() const override;
  bool SerializeValue(Archive& archive, void* value) const override;
  int32_t MinimumStoredSize() const override { return 4; }

 private:
  ClassRefPropertyDescriptor() : PropertyDescriptor(PropertyKind::ClassRef) {}
};
