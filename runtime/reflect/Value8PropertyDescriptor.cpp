/*
 * Converts NameValue members to and from text, so that stored data holds a name's spelling and not
 * its eight bytes in memory.
 */
#include "runtime/reflect/Value8PropertyDescriptor.h"

#include "runtime/object/NameValue.h"
#include "runtime/reflect/TaggedSerializer.h"

Value8PropertyDescriptor* Value8PropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                              uint64_t memberFlags) {
  return Build<Value8PropertyDescriptor>(memory, memberOffset, memberFlags);
}
void Value8PropertyDescriptor::SetFromText(void* value, const WideText& text) const {
  NameValue& name = *static_cast<NameValue*>(value);
  name = NameValue(text.View());
}
void Value8PropertyDescriptor::ExportText(const void* value, WideText& out) const {
  out = static_cast<const NameValue*>(value)->ToText();
}
bool Value8PropertyDescriptor::SerializeValue(Archive& archive, void* value) const {
  auto* name = static_cast<NameValue*>(value);
  // A None name is saved as an empty text. When loading, the text starts empty and the archive
  // fills it.
  WideText text = archive.IsSaving() && !name->IsNone() ? name->ToText() : WideText();
  archive.SerializeWideText(text);
  // Assigned only after a read without error, so a failed load leaves the old name in place.
  if (archive.IsLoading() && !archive.HasError()) *name = NameValue(text.View());
  return !archive.HasError();
}
