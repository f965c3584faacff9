/*
 * Compares, sets, exports and stores WideText members, treating the value's memory as a live
 * WideText throughout.
 */
#include "runtime/reflect/TextPropertyDescriptor.h"

#include "runtime/reflect/TaggedSerializer.h"

TextPropertyDescriptor* TextPropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                          uint64_t memberFlags) {
  return Build<TextPropertyDescriptor>(memory, memberOffset, memberFlags);
}
bool TextPropertyDescriptor::SameValue(const WideText& a, const WideText& b) {
  // A change of case alone, such as "Abc" to "ABC", therefore does not show up as a difference.
  return CompareWideTextNoCase(a.CStr(), b.CStr()) == 0;
}
void TextPropertyDescriptor::SetFromText(void* value, const WideText& text) const {
  static_cast<WideText*>(value)->Assign(text);
}
void TextPropertyDescriptor::ExportText(const void* value, WideText& out) const { out = *static_cast<const WideText*>(value); }
bool TextPropertyDescriptor::SerializeValue(Archive& archive, void* value) const {
  // One call serves both directions, so success can be told only from the archive's error state.
  archive.SerializeWideText(*static_cast<WideText*>(value));
  return !archive.HasError();
}
