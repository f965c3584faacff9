#pragma once
// An object pointer member (8 bytes) of objects of a class; stored as the object's path and
// found again by it on load (an object of another class loads as null).
#include "runtime/reflect/PropertyDescriptor.h"

struct ClassRecord;

class ObjectRefPropertyDescriptor : public PropertyDescriptor {
 public:
  static ObjectRefPropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset, uint64_t memberFlags,
                                                ClassRecord* referencedClass);
  ClassRecord* referencedClass = nullptr;

  uint64_t Link() override;
  void ExportText(const void* value, WideText& out) const override;
  void TypeName(WideText& out) const override { out = u"Object"; }
  uint64_t StoredType() const override;
  bool SerializeValue(Archive& archive, void* value) const override;
  int32_t MinimumStoredSize() const override { return 4; }

 private:
  ObjectRefPropertyDescriptor() : PropertyDescriptor(PropertyKind::ObjectRef) {}
};
