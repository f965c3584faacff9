/*
 * Ties WideText to the shared value descriptor template and adds what is particular to texts:
 * comparing without case, conversion and storage.
 */
#pragma once
// A WideText member (16 bytes).
#include "core/WideText.h"
#include "runtime/reflect/ValueKindDescriptor.h"

// The class hands itself to its base as a template argument, which lets the base name the static
// SameValue at compile time.
class TextPropertyDescriptor
    : public ValueKindDescriptor<TextPropertyDescriptor, WideText,
                                 KindInfo{PropertyKind::Text, StoredTypeNumber::Text, kTextKindFlags, 4}> {
 public:
  static TextPropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset, uint64_t memberFlags);

  // Texts that differ only in case are identical.
  static bool SameValue(const WideText& a, const WideText& b);
  void SetFromText(void* value, const WideText& text) const override;
  void ExportText(const void* value, WideText& out) const override;
  void TypeName(WideText& out) const override { out = u"WideText"; }
  bool SerializeValue(Archive& archive, void* value) const override;
};
