/*
 * Describes an enum member that is stored by enumerator name but held in memory as an integer.
 * Number access goes to the underlying descriptor, while the EnumDescriptor translates between
 * names and values. The underlying descriptor must be in place before values are read or written,
 * as only Link checks for it.
 */
#include "runtime/reflect/EnumPropertyDescriptor.h"

#include "runtime/reflect/EnumDescriptor.h"
#include "runtime/reflect/PropertyFlags.h"
#include "runtime/reflect/PropertyTag.h"
#include "runtime/reflect/StoredTypeNumber.h"
#include "runtime/reflect/TaggedSerializer.h"

EnumPropertyDescriptor* EnumPropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                          uint64_t memberFlags, const EnumDescriptor* enumeration) {
  // Constructed in place in the memory the caller provides, so nothing is allocated for the object
  // here.
  auto* self = new (memory.memory) EnumPropertyDescriptor();
  self->ConstructBase(memory, memberOffset, memberFlags | kNumericKindFlags);
  self->enumeration = enumeration;
  return self;
}
uint64_t EnumPropertyDescriptor::Link() {
  // The member is as wide as its underlying integer: a one-byte underlying type gives an
  // elementSize of 1.
  if (Underlying()) elementSize = Underlying()->elementSize;
  return *AddFlags(&flags, kNumericKindFlags);
}
int64_t EnumPropertyDescriptor::GetSigned(const void* value) const { return Underlying()->GetSigned(value); }
void EnumPropertyDescriptor::SetSigned(void* value, int64_t v) const { Underlying()->SetSigned(value, v); }
// Text that names no enumerator leaves the value unchanged; numbers are not parsed here.
void EnumPropertyDescriptor::SetFromText(void* value, const WideText& text) const {
  int64_t v = 0;
  if (enumeration && enumeration->FindValue(text.ToUtf8(), &v)) Underlying()->SetSigned(value, v);
}
// A value without an enumerator, such as a combination of flags that has no name, exports as empty
// text.
void EnumPropertyDescriptor::ExportText(const void* value, WideText& out) const {
  out = WideText::FromUtf8(enumeration ? enumeration->NameOf(GetSigned(value)) : std::string());
}
void EnumPropertyDescriptor::TypeName(WideText& out) const { out = WideText::FromUtf8(enumeration ? enumeration->name : ""); }
uint64_t EnumPropertyDescriptor::StoredType() const { return static_cast<uint64_t>(StoredTypeNumber::Enum); }
void EnumPropertyDescriptor::FillTag(PropertyTag& tag) const {
  // The enumeration's name goes into the tag so that a reader such as ReadEnumValueAsByte can
  // resolve the stored enumerator without this descriptor.
  if (enumeration) tag.enumName = enumeration->name;
}
bool EnumPropertyDescriptor::SerializeValue(Archive& archive, void* value) const {
  // When loading, the string starts empty and SerializeIdentifier fills it.
  std::string enumerator = archive.IsSaving() && enumeration ? enumeration->NameOf(GetSigned(value)) : std::string();
  if (!SerializeIdentifier(archive, enumerator)) return false;
  int64_t v = 0;
  // An enumerator this build does not know keeps the member's value.
  if (archive.IsLoading() && enumeration && enumeration->FindValue(enumerator, &v)) Underlying()->SetSigned(value, v);
  // An unknown enumerator still counts as success, since its name has been consumed from the
  // archive and reading can go on.
  return true;
}
// Stored numbers are converted by the underlying descriptor, because the member's memory is simply
// that integer.
bool EnumPropertyDescriptor::ConvertLoadedNumber(const PropertyTag& tag, Archive& archive, void* data,
                                                 const void* defaults) const {
  return Underlying()->ConvertLoadedNumber(tag, archive, data, defaults);
}
