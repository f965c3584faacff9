/*
 * Reads and writes a bool through its mask, which selects either a whole byte or one bit.
 * Initialising, clearing, copying, text and loading all go through GetBool and SetBool, so a bool
 * that shares its byte with others leaves their bits alone.
 */
#include "runtime/reflect/BoolPropertyDescriptor.h"

#include "runtime/reflect/ArchiveNumbers.h"
#include "runtime/reflect/PropertyFlags.h"
#include "runtime/reflect/StoredTypeNumber.h"

BoolPropertyDescriptor* BoolPropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t byteOffset,
                                                          uint64_t memberFlags, uint8_t mask) {
  auto* self = new (memory.memory) BoolPropertyDescriptor();
  self->ConstructBase(memory, byteOffset, memberFlags | kNumericKindFlags);
  self->elementSize = 1;
  // A zero mask would read as false for ever and ignore writes, so it becomes the whole-byte mask.
  self->mask = mask ? mask : kNativeBoolMask;
  return self;
}

bool BoolPropertyDescriptor::GetBool(const void* value) const {
  return (*static_cast<const uint8_t*>(value) & mask) != 0;
}

void BoolPropertyDescriptor::SetBool(void* value, bool v) const {
  auto* byte = static_cast<uint8_t*>(value);
  // A whole byte is set to exactly 1; OR-ing in the mask would store 255. For a bit, mask 0x04
  // turns 0x03 into 0x07, and clearing turns it back into 0x03.
  if (mask == kNativeBoolMask) *byte = v ? 1 : 0;
  else *byte = static_cast<uint8_t>(v ? (*byte | mask) : (*byte & ~mask));
}

void BoolPropertyDescriptor::InitializeValue(void* value) const {
  for (int32_t i = 0; i < elementCount; ++i) SetBool(static_cast<uint8_t*>(value) + i, false);
}

void BoolPropertyDescriptor::ClearValue(void* value) const { SetBool(value, false); }

void BoolPropertyDescriptor::CopyValues(void* dst, const void* src, int32_t count) const {
  for (int32_t i = 0; i < count; ++i) {
    // Copied bool by bool, since a plain byte copy would also overwrite neighbouring bits in dst.
    SetBool(static_cast<uint8_t*>(dst) + i, GetBool(static_cast<const uint8_t*>(src) + i));
  }
}

bool BoolPropertyDescriptor::Identical(const void* value, const void* other) const {
  // Compares truth, not bytes: whole-byte values 1 and 2 are equal. A null other counts as false.
  return GetBool(value) == (other ? GetBool(other) : false);
}

void BoolPropertyDescriptor::SetFromText(void* value, const WideText& text) const {
  // "true" in any case, or a non-zero number, is true.
  std::u16string lower;
  for (char16_t c : text.View()) lower.push_back(c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c);
  SetBool(value, lower == u"true" || (!lower.empty() && lower[0] >= u'1' && lower[0] <= u'9'));
}

void BoolPropertyDescriptor::ExportText(const void* value, WideText& out) const {
  out = GetBool(value) ? u"true" : u"false";
}

uint64_t BoolPropertyDescriptor::StoredType() const { return static_cast<uint64_t>(StoredTypeNumber::Bool); }

bool BoolPropertyDescriptor::SerializeValue(Archive& archive, void* value) const {
  uint8_t stored = archive.IsSaving() && GetBool(value) ? 1 : 0;
  archive.Serialize(stored);
  if (archive.HasError()) return false;
  // Reached only after a good read, so a failed load keeps the old value.
  if (archive.IsLoading()) SetBool(value, stored != 0);
  return true;
}
