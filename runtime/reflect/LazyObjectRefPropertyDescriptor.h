#pragma once
// A LazyObjectReference member (32 bytes), stored as its path. The lazy class kind shares it.
#include "runtime/object/LazyObjectReference.h"
#include "runtime/reflect/ValueKindDescriptor.h"

struct ClassRecord;

class LazyObjectRefPropertyDescriptor
    : public ValueKindDescriptor<LazyObjectRefPropertyDescriptor, LazyObjectReference,
                                 KindInfo{PropertyKind::LazyObjectRef, StoredTypeNumber::LazyObjectRef, kLazyKindFlags, 4}> {
 public:
  static LazyObjectRefPropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                    uint64_t memberFlags, ClassRecord* referencedClass);

  ClassRecord* referencedClass = nullptr;

  // The weak part, the search tag and the path; references compare by path alone.
  static void AssignValue(LazyObjectReference& to, const LazyObjectReference& from);
  static bool SameValue(const LazyObjectReference& a, const LazyObjectReference& b) { return a.path == b.path; }
  void SetFromText(void* value, const WideText& text) const override;
  void ExportText(const void* value, WideText& out) const override;
  void TypeName(WideText& out) const override { out = u"LazyObject"; }
  bool SerializeValue(Archive& archive, void* value) const override;

 protected:
  using ValueKindDescriptor::ValueKindDescriptor;
};
