/*
 * Fits DisplayText into the property descriptor scheme by giving the base template its value type
 * and kind constants and overriding text conversion, naming and serialization.
 */
#pragma once
// A DisplayText member (24 bytes), stored as its flag word and its text.
#include "runtime/reflect/DisplayText.h"
#include "runtime/reflect/ValueKindDescriptor.h"

// Adds no fields of its own. Value pointers must refer to a constructed DisplayText, because
// setting and loading assign to it and so release the text it held.
class DisplayTextPropertyDescriptor
    : public ValueKindDescriptor<DisplayTextPropertyDescriptor, DisplayText,
                                 KindInfo{PropertyKind::DisplayText, StoredTypeNumber::DisplayText, 0, 8}> {
 public:
  static DisplayTextPropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                  uint64_t memberFlags);

  void SetFromText(void* value, const WideText& text) const override;
  void ExportText(const void* value, WideText& out) const override;
  void TypeName(WideText& out) const override { out = u"DText"; }
  int32_t ValueAlignment() const override { return 8; }
  bool SerializeValue(Archive& archive, void* value) const override;
};
