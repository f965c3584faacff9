#pragma once
// A LazyObjectReference member (32 bytes), stored as its path. The lazy class kind shares it.
#include "runtime/reflect/PropertyDescriptor.h"

struct ClassRecord;

class LazyObjectRefPropertyDescriptor : public PropertyDescriptor {
 public:
  static LazyObjectRefPropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                    uint64_t memberFlags, ClassRecord* referencedClass);
  ClassRecord* referencedClass = nullptr;

  uint64_t Link() override;
  void InitializeValue(void* value) const override;
  void ClearValue(void* value) const override;
  void DestroyValue(void* value) const override;
  void CopyValues(void* dst, const void* src, int32_t count) const override;
  bool Identical(const void* value, const void* other) const override;
  void SetFromText(void* value, const WideText& text) const override;
  void ExportText(const void* value, WideText& out) const override;
  void TypeName(WideText& out) const override { out = u"LazyObject"; }
  uint64_t StoredType() const override;
  bool SerializeValue(Archive& archive, void* value) const override;
  int32_t MinimumStoredSize() const override { return 4; }

 protected:
  explicit LazyObjectRefPropertyDescriptor(PropertyKind kind = PropertyKind::LazyObjectRef) : PropertyDescriptor(kind) {}
};
