// The value operations and storage of the non-numeric kinds.
#include <cstring>
#include <memory>
#include <vector>

#include "runtime/assets/AssetRegistry.h"
#include "runtime/assets/LazyObjectReference.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/reflect/ArchiveNumbers.h"
#include "runtime/reflect/ArrayPropertyDescriptor.h"
#include "runtime/reflect/ClassRefPropertyDescriptor.h"
#include "runtime/reflect/DelegatePropertyDescriptor.h"
#include "runtime/reflect/DisplayText.h"
#include "runtime/reflect/DisplayTextPropertyDescriptor.h"
#include "runtime/reflect/EnumDescriptor.h"
#include "runtime/reflect/EnumPropertyDescriptor.h"
#include "runtime/reflect/LazyClassRefPropertyDescriptor.h"
#include "runtime/reflect/LazyObjectRefPropertyDescriptor.h"
#include "runtime/reflect/MapPropertyDescriptor.h"
#include "runtime/reflect/MemberValues.h"
#include "runtime/reflect/MulticastEventPropertyDescriptor.h"
#include "runtime/reflect/ObjectRefPropertyDescriptor.h"
#include "runtime/reflect/PropertyFlags.h"
#include "runtime/reflect/PropertyTag.h"
#include "runtime/reflect/ScriptMulticastDelegate.h"
#include "runtime/reflect/StoredTypeNumber.h"
#include "runtime/reflect/StructDescriptor.h"
#include "runtime/reflect/StructPropertyDescriptor.h"
#include "runtime/reflect/TaggedSerializer.h"
#include "runtime/reflect/TextPropertyDescriptor.h"
#include "runtime/reflect/Value8PropertyDescriptor.h"

namespace {

// Steps by sizeof(T), so T has to be the type that one array element really has; where an element
// spans several Ts, the caller scales i itself.
template <class T>
T* At(void* value, int32_t i) { return static_cast<T*>(value) + i; }
template <class T>
const T* At(const void* value, int32_t i) { return static_cast<const T*>(value) + i; }

constexpr uint64_t Stored(StoredTypeNumber n) { return static_cast<uint64_t>(n); }

// A value of a kind built in aligned scratch memory and destroyed with it (map keys on load).
class ScratchValue {
 public:
  // The extra block keeps the storage from being smaller than the value: 8 bytes give 8 / 16 + 1 =
  // 1 block, and 24 bytes give 2. The size covers one element, while InitializeValue walks
  // elementCount, so the kind has to describe a single value.
  explicit ScratchValue(const PropertyDescriptor& kind) : kind_(kind), storage_(static_cast<size_t>(kind.elementSize) / 16 + 1) {
    kind_.InitializeValue(storage_.data());
  }
  // The descriptor is held by reference and needed again here, so it must outlive the scratch
  // value.
  ~ScratchValue() { kind_.DestroyValue(storage_.data()); }
  void* Get() { return storage_.data(); }

 private:
  // The vector allocates whole aligned blocks, which makes data() fit for a value that needs up to
  // 16-byte alignment.
  struct alignas(16) Block { unsigned char bytes[16]; };
  const PropertyDescriptor& kind_;
  std::vector<Block> storage_;
};

}  // namespace

// --- 8-byte value (name) ------------------------------------------------------------------

Value8PropertyDescriptor* Value8PropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                              uint64_t memberFlags) {
  // Placement new builds the descriptor in memory the caller supplies, so that memory must be
  // large enough, aligned for this type, and must outlast the returned pointer. The size is
  // assigned after ConstructBase, so the value set here is the one that stays.
  auto* self = new (memory.memory) Value8PropertyDescriptor();
  self->ConstructBase(memory, memberOffset, memberFlags | kNumericKindFlags);
  self->elementSize = 8;
  return self;
}
uint64_t Value8PropertyDescriptor::Link() {
  elementSize = 8;
  return *AddFlags(&flags, kNumericKindFlags);
}
// Covers the whole fixed array, so an elementCount of 4 zeroes 32 bytes. ClearValue resets just
// the one element it is given.
void Value8PropertyDescriptor::InitializeValue(void* value) const {
  std::memset(value, 0, static_cast<size_t>(elementCount) * 8);
}
void Value8PropertyDescriptor::ClearValue(void* value) const { std::memset(value, 0, 8); }
void Value8PropertyDescriptor::CopyValues(void* dst, const void* src, int32_t count) const {
  for (int32_t i = 0; i < count; ++i) std::memcpy(At<uint64_t>(dst, i), At<uint64_t>(src, i), 8);
}
// Compares the eight raw bytes, not the name's text. With no other value b stays 0, so only an
// all-zero name then counts as identical.
bool Value8PropertyDescriptor::Identical(const void* value, const void* other) const {
  uint64_t a = 0, b = 0;
  std::memcpy(&a, value, 8);
  if (other) std::memcpy(&b, other, 8);
  return a == b;
}
void Value8PropertyDescriptor::SetFromText(void* value, const WideText& text) const {
  *static_cast<NameValue*>(value) = NameValue(text.View());
}
void Value8PropertyDescriptor::ExportText(const void* value, WideText& out) const {
  out = static_cast<const NameValue*>(value)->ToText();
}
uint64_t Value8PropertyDescriptor::StoredType() const { return Stored(StoredTypeNumber::Name); }
// The archive holds the name's text, with empty text standing for none, and loading builds the
// name again from it. After a read error the member keeps its former value.
bool Value8PropertyDescriptor::SerializeValue(Archive& archive, void* value) const {
  auto* name = static_cast<NameValue*>(value);
  WideText text = archive.IsSaving() && !name->IsNone() ? name->ToText() : WideText();
  archive.SerializeWideText(text);
  if (archive.IsLoading() && !archive.HasError()) *name = NameValue(text.View());
  return !archive.HasError();
}

// --- text ---------------------------------------------------------------------------------

TextPropertyDescriptor* TextPropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                          uint64_t memberFlags) {
  auto* self = new (memory.memory) TextPropertyDescriptor();
  self->ConstructBase(memory, memberOffset, memberFlags | kTextKindFlags);
  self->elementSize = sizeof(WideText);
  return self;
}
uint64_t TextPropertyDescriptor::Link() {
  elementSize = sizeof(WideText);
  return *AddFlags(&flags, kTextKindFlags);
}
void TextPropertyDescriptor::InitializeValue(void* value) const {
  // Constructs in raw memory without destroying what was there, so this belongs before first use
  // or after DestroyValue. Run on a live value, it would leave the old text undestroyed.
  for (int32_t i = 0; i < elementCount; ++i) ::new (At<WideText>(value, i)) WideText();
}
// Assigning an empty text keeps the object constructed, so a cleared value can still be copied,
// exported and later destroyed.
void TextPropertyDescriptor::ClearValue(void* value) const { static_cast<WideText*>(value)->Assign(WideText()); }
void TextPropertyDescriptor::DestroyValue(void* value) const {
  for (int32_t i = 0; i < elementCount; ++i) std::destroy_at(At<WideText>(value, i));
}
// Assign works on existing objects, so the destinations must have been initialised before they are
// copied into.
void TextPropertyDescriptor::CopyValues(void* dst, const void* src, int32_t count) const {
  for (int32_t i = 0; i < count; ++i) At<WideText>(dst, i)->Assign(*At<WideText>(src, i));
}
// Letter case is ignored: Door and DOOR are identical, so a comparison with defaults does not
// report a change of case alone. A null other is treated as empty text.
bool TextPropertyDescriptor::Identical(const void* value, const void* other) const {
  const char16_t* b = other ? static_cast<const WideText*>(other)->CStr() : u"";
  return CompareWideTextNoCase(static_cast<const WideText*>(value)->CStr(), b) == 0;
}
void TextPropertyDescriptor::SetFromText(void* value, const WideText& text) const {
  static_cast<WideText*>(value)->Assign(text);
}
void TextPropertyDescriptor::ExportText(const void* value, WideText& out) const { out = *static_cast<const WideText*>(value); }
uint64_t TextPropertyDescriptor::StoredType() const { return Stored(StoredTypeNumber::Text); }
bool TextPropertyDescriptor::SerializeValue(Archive& archive, void* value) const {
  // The member itself is handed to the archive in both directions, with no temporary in between.
  archive.SerializeWideText(*static_cast<WideText*>(value));
  return !archive.HasError();
}

// --- display text -------------------------------------------------------------------------

DisplayTextPropertyDescriptor* DisplayTextPropertyDescriptor::Construct(const DescriptorAllocation& memory,
                                                                        int32_t memberOffset, uint64_t memberFlags) {
  auto* self = new (memory.memory) DisplayTextPropertyDescriptor();
  self->ConstructBase(memory, memberOffset, memberFlags);
  self->elementSize = sizeof(DisplayText);
  return self;
}
uint64_t DisplayTextPropertyDescriptor::Link() {
  elementSize = sizeof(DisplayText);
  return flags;
}
void DisplayTextPropertyDescriptor::InitializeValue(void* value) const {
  for (int32_t i = 0; i < elementCount; ++i) ::new (At<DisplayText>(value, i)) DisplayText();
}
void DisplayTextPropertyDescriptor::ClearValue(void* value) const {
  DisplayText empty;
  static_cast<DisplayText*>(value)->Assign(empty);
}
void DisplayTextPropertyDescriptor::DestroyValue(void* value) const {
  for (int32_t i = 0; i < elementCount; ++i) std::destroy_at(At<DisplayText>(value, i));
}
void DisplayTextPropertyDescriptor::CopyValues(void* dst, const void* src, int32_t count) const {
  for (int32_t i = 0; i < count; ++i) At<DisplayText>(dst, i)->Assign(*At<DisplayText>(src, i));
}
bool DisplayTextPropertyDescriptor::Identical(const void* value, const void* other) const {
  // Built on the first call and shared by later ones. It takes the place of a missing other value,
  // so null compares like a default-constructed display text.
  static const DisplayText kEmpty;
  return *static_cast<const DisplayText*>(value) == (other ? *static_cast<const DisplayText*>(other) : kEmpty);
}
void DisplayTextPropertyDescriptor::SetFromText(void* value, const WideText& text) const {
  *static_cast<DisplayText*>(value) = DisplayText(text);
}
void DisplayTextPropertyDescriptor::ExportText(const void* value, WideText& out) const {
  out = static_cast<const DisplayText*>(value)->GetText();
}
uint64_t DisplayTextPropertyDescriptor::StoredType() const { return Stored(StoredTypeNumber::DisplayText); }
bool DisplayTextPropertyDescriptor::SerializeValue(Archive& archive, void* value) const {
  auto* display = static_cast<DisplayText*>(value);
  uint32_t storedFlags = display->GetFlags();
  WideText text = archive.IsSaving() ? display->GetText() : WideText();
  // Saving and loading both run these two calls, so their order is the stored layout: flags first,
  // then text. Swapping them would make data that is already stored unreadable.
  archive.Serialize(storedFlags);
  archive.SerializeWideText(text);
  if (archive.IsLoading() && !archive.HasError()) {
    *display = DisplayText(text);
    // The flags go in after the assignment, because assigning a whole new DisplayText would
    // replace flags set earlier.
    display->SetFlags(storedFlags);
  }
  return !archive.HasError();
}

// --- array --------------------------------------------------------------------------------

ArrayPropertyDescriptor* ArrayPropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                            uint64_t memberFlags, const ArrayOperations* operations) {
  auto* self = new (memory.memory) ArrayPropertyDescriptor();
  self->ConstructBase(memory, memberOffset, memberFlags | kZeroConstructFlag);
  self->elementSize = 16;
  // The value operations below go through this table, and only its pointer is kept, so the table
  // must outlive the descriptor.
  self->operations = operations;
  return self;
}
uint64_t ArrayPropertyDescriptor::Link() {
  elementSize = 16;
  // The element descriptor is linked along with the array, since Identical and SerializeValue step
  // through the elements by its elementSize.
  if (Inner()) Inner()->Link();
  return *AddFlags(&flags, kZeroConstructFlag);
}
void ArrayPropertyDescriptor::InitializeValue(void* value) const {
  // The stride is the array header, not the element type: in a fixed array of arrays, header 2
  // starts at byte 32. The elements are reached separately, through operations->data.
  for (int32_t i = 0; i < elementCount; ++i) operations->construct(static_cast<uint8_t*>(value) + i * 16);
}
// Setting the count to zero leaves the array itself constructed, so DestroyValue is still due
// later.
void ArrayPropertyDescriptor::ClearValue(void* value) const { operations->setNum(value, 0); }
void ArrayPropertyDescriptor::DestroyValue(void* value) const {
  for (int32_t i = 0; i < elementCount; ++i) operations->destroy(static_cast<uint8_t*>(value) + i * 16);
}
void ArrayPropertyDescriptor::CopyValues(void* dst, const void* src, int32_t count) const {
  for (int32_t i = 0; i < count; ++i) {
    // Copying an array onto itself is skipped; an assign that emptied its destination first would
    // otherwise lose its own source.
    if (dst != src) operations->assign(static_cast<uint8_t*>(dst) + i * 16, static_cast<const uint8_t*>(src) + i * 16);
  }
}
// The cheap answers come first: a null other matches only an empty array, and differing counts end
// the comparison. Elements are then compared position by position, so [1, 2] and [2, 1] are
// different.
bool ArrayPropertyDescriptor::Identical(const void* value, const void* other) const {
  const int32_t n = operations->num(value);
  if (!other) return n == 0;
  if (operations->num(other) != n) return false;
  const PropertyDescriptor* inner = Inner();
  // The casts serve only the signature of operations->data; this method writes to neither array.
  auto* a = static_cast<uint8_t*>(operations->data(const_cast<void*>(value)));
  auto* b = static_cast<uint8_t*>(operations->data(const_cast<void*>(other)));
  for (int32_t i = 0; i < n; ++i) {
    if (!inner->Identical(a + i * inner->elementSize, b + i * inner->elementSize)) return false;
  }
  return true;
}
uint64_t ArrayPropertyDescriptor::StoredType() const { return Stored(StoredTypeNumber::Array); }
// A tag describes one level of a container: the element's type and, for a struct or an
// enumeration, its name. A container of containers is matched by its element type alone (the
// inner container's own tag fields would overwrite the outer's); the elements' stored counts and
// member tags still check them as they are read.
static bool IsContainerKind(const PropertyDescriptor* d) {
  return d->Kind() == PropertyKind::Array || d->Kind() == PropertyKind::Map;
}
void ArrayPropertyDescriptor::FillTag(PropertyTag& tag) const {
  // For an array of a struct called Item, this line records the Struct type number and the inner
  // FillTag adds the name Item.
  tag.innerType = Inner()->StoredType();
  if (!IsContainerKind(Inner())) Inner()->FillTag(tag);
}
bool ArrayPropertyDescriptor::MatchesTag(const PropertyTag& tag) const {
  if (tag.type != StoredType() || tag.innerType != Inner()->StoredType()) return false;
  if (IsContainerKind(Inner())) return true;
  // The element's descriptor compares its own stored type with tag.type, so it gets a copy in
  // which type holds the element's type. A tag of type Array, innerType Struct and structName Item
  // is thus checked as type Struct, structName Item, and the caller's tag stays as it was.
  PropertyTag inner = tag;
  inner.type = tag.innerType;
  return Inner()->MatchesTag(inner);
}
bool ArrayPropertyDescriptor::SerializeValue(Archive& archive, void* value) const {
  const PropertyDescriptor* inner = Inner();
  int32_t count = archive.IsSaving() ? operations->num(value) : 0;
  // SerializeCount receives the smallest size one stored element can have together with the count.
  // If it answers false, the method leaves before the array is resized, so a member being loaded
  // keeps its old elements.
  if (!archive.SerializeCount(count, inner->MinimumStoredSize())) return false;
  if (archive.IsLoading()) operations->setNum(value, count);
  // The element pointer is fetched after setNum because resizing can move the storage; a pointer
  // taken earlier could dangle.
  auto* elements = static_cast<uint8_t*>(operations->data(value));
  for (int32_t i = 0; i < count; ++i) {
    // i is widened before the multiplication, so the offset is computed in 64 bits: element
    // 300,000,000 of 16 bytes each lies at 4,800,000,000, beyond the range of int32_t. The first
    // element that fails ends the loop, with the earlier ones already loaded.
    if (!inner->SerializeValue(archive, elements + static_cast<int64_t>(i) * inner->elementSize)) return false;
  }
  return !archive.HasError();
}

// --- map ----------------------------------------------------------------------------------

MapPropertyDescriptor* MapPropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                        uint64_t memberFlags, int32_t mapSize,
                                                        const MapOperations* operations) {
  auto* self = new (memory.memory) MapPropertyDescriptor();
  self->ConstructBase(memory, memberOffset, memberFlags);
  // The caller supplies the size of the concrete map type. It is also the stride between maps in a
  // fixed array, so it must agree with the type that operations works on.
  self->elementSize = mapSize;
  self->operations = operations;
  return self;
}
void MapPropertyDescriptor::InitializeValue(void* value) const {
  for (int32_t i = 0; i < elementCount; ++i) operations->construct(static_cast<uint8_t*>(value) + i * elementSize);
}
void MapPropertyDescriptor::ClearValue(void* value) const { operations->empty(value); }
void MapPropertyDescriptor::DestroyValue(void* value) const {
  for (int32_t i = 0; i < elementCount; ++i) operations->destroy(static_cast<uint8_t*>(value) + i * elementSize);
}
void MapPropertyDescriptor::CopyValues(void* dst, const void* src, int32_t count) const {
  for (int32_t i = 0; i < count; ++i) {
    // The same guard as for arrays: a map copied onto itself is left alone.
    if (dst != src) {
      operations->assign(static_cast<uint8_t*>(dst) + i * elementSize, static_cast<const uint8_t*>(src) + i * elementSize);
    }
  }
}
bool MapPropertyDescriptor::Identical(const void* value, const void* other) const {
  // Same count and, for every stored pair, the other map holds an identical value under the key.
  const int32_t n = operations->num(value);
  // A missing other value counts as an empty map.
  if (!other) return n == 0;
  if (operations->num(other) != n) return false;
  struct Pair {
    const void* key;
    const void* value;
  };
  // The pairs point into the two maps and copy nothing, so neither map may change until the
  // comparison is done.
  std::vector<Pair> mine, theirs;
  // A lambda without captures converts to a plain function pointer, so the target vector has to
  // travel through the context argument.
  auto collect = [](void* context, const void* key, const void* v) { static_cast<std::vector<Pair>*>(context)->push_back({key, v}); };
  operations->forEach(value, collect, &mine);
  operations->forEach(other, collect, &theirs);
  // Iteration order plays no part, as each key is searched for in the other list. With equal
  // counts and unique keys, finding all of mine proves that theirs has no extra entry. The search
  // is linear: two maps with the same 100 distinct keys need 5,050 key comparisons, so the cost
  // grows with the square of the count.
  for (const Pair& a : mine) {
    bool matched = false;
    for (const Pair& b : theirs) {
      if (Key()->Identical(a.key, b.key)) {
        // The value decides the result once the key is found. The search then stops, because a map
        // does not hold the same key twice.
        matched = Value()->Identical(a.value, b.value);
        break;
      }
    }
    if (!matched) return false;
  }
  return true;
}
uint64_t MapPropertyDescriptor::StoredType() const { return Stored(StoredTypeNumber::Map); }
void MapPropertyDescriptor::FillTag(PropertyTag& tag) const {
  // The key contributes only its type number. The struct and enumeration names in the tag describe
  // the value, which is why FillTag is called on the value alone.
  tag.innerType = Key()->StoredType();
  tag.valueType = Value()->StoredType();
  if (!IsContainerKind(Value())) Value()->FillTag(tag);
}
bool MapPropertyDescriptor::MatchesTag(const PropertyTag& tag) const {
  if (tag.type != StoredType() || tag.innerType != Key()->StoredType() || tag.valueType != Value()->StoredType()) return false;
  if (IsContainerKind(Value())) return true;
  PropertyTag inner = tag;
  // As with arrays, the copy's type is replaced so that the value's descriptor sees its own type.
  // For a map from names to a struct called Item, this is where the name Item gets checked.
  inner.type = tag.valueType;
  return Value()->MatchesTag(inner);
}
bool MapPropertyDescriptor::SerializeValue(Archive& archive, void* value) const {
  const PropertyDescriptor* key = Key();
  const PropertyDescriptor* mapped = Value();
  int32_t count = archive.IsSaving() ? operations->num(value) : 0;
  // A stored pair takes at least both minimums together: with 4 bytes for the key and 4 for the
  // value, that is 8 bytes per pair.
  if (!archive.SerializeCount(count, key->MinimumStoredSize() + mapped->MinimumStoredSize())) return false;
  if (archive.IsSaving()) {
    // The callback receives a single context pointer, so the archive and both descriptors are
    // bundled here. The bundle lives on the stack and is valid only while this forEach call runs.
    struct Context {
      Archive& archive;
      const PropertyDescriptor* key;
      const PropertyDescriptor* value;
    } context{archive, key, mapped};
    operations->forEach(value, [](void* c, const void* k, const void* v) {
      auto* ctx = static_cast<Context*>(c);
      // Key before value is the stored order that the loading loop below depends on. The callback
      // returns nothing and so cannot report a failure itself; the archive's error state is read
      // after the iteration instead.
      ctx->key->SerializeValue(ctx->archive, const_cast<void*>(k));
      ctx->value->SerializeValue(ctx->archive, const_cast<void*>(v));
    }, &context);
    return !archive.HasError();
  }
  // Loading replaces the map's contents and does not merge into them. This comes after the count
  // was accepted, so a refused count leaves the old entries in place.
  operations->empty(value);
  for (int32_t i = 0; i < count; ++i) {
    // A new key is built for each pair, so nothing of the previous key carries over, and its
    // destructor also runs on the early returns below.
    ScratchValue scratch(*key);
    if (!key->SerializeValue(archive, scratch.Get())) return false;
    // The pair is added before its value is read, because the value is loaded directly into the
    // slot that add returns. A failed read therefore ends the loading with that pair already in
    // the map.
    if (!mapped->SerializeValue(archive, operations->add(value, scratch.Get()))) return false;
  }
  return !archive.HasError();
}

// --- struct -------------------------------------------------------------------------------

StructPropertyDescriptor* StructPropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                              uint64_t memberFlags, const StructDescriptor* structType) {
  auto* self = new (memory.memory) StructPropertyDescriptor();
  self->ConstructBase(memory, memberOffset, memberFlags);
  self->structType = structType;
  // The struct type is dereferenced at once, so it must not be null. Link reads the size again and
  // picks up a size that changed in between.
  self->elementSize = static_cast<int32_t>(structType->size);
  return self;
}
uint64_t StructPropertyDescriptor::Link() {
  elementSize = static_cast<int32_t>(structType->size);
  return flags;
}
void StructPropertyDescriptor::InitializeValue(void* value) const {
  for (int32_t i = 0; i < elementCount; ++i) structType->InitializeStruct(static_cast<uint8_t*>(value) + i * elementSize);
}
void StructPropertyDescriptor::ClearValue(void* value) const {
  // Destroying before initialising lets the members give up what they hold, and then puts the
  // struct back into its own initial state, which need not be all zeros. The order matters:
  // initialising first would overwrite live members.
  structType->DestroyStruct(value);
  structType->InitializeStruct(value);
}
void StructPropertyDescriptor::DestroyValue(void* value) const {
  for (int32_t i = 0; i < elementCount; ++i) structType->DestroyStruct(static_cast<uint8_t*>(value) + i * elementSize);
}
void StructPropertyDescriptor::CopyValues(void* dst, const void* src, int32_t count) const {
  structType->CopyStructs(dst, src, count);
}
// Two structs are identical when no member differs. A null other is passed on as it is, so the
// member comparison decides what it means.
bool StructPropertyDescriptor::Identical(const void* value, const void* other) const {
  return FindFirstDifferentMember(structType->AllMembers(), value, other) == nullptr;
}
void StructPropertyDescriptor::TypeName(WideText& out) const { out = WideText::FromUtf8(structType->name); }
uint64_t StructPropertyDescriptor::StoredType() const { return Stored(StoredTypeNumber::Struct); }
void StructPropertyDescriptor::FillTag(PropertyTag& tag) const { tag.structName = structType->name; }
// The name must match as well as the type, so a value stored from one struct is not accepted for
// another that merely has the same layout.
bool StructPropertyDescriptor::MatchesTag(const PropertyTag& tag) const {
  return tag.type == StoredType() && NamesEqual(tag.structName.c_str(), structType->name);
}
bool StructPropertyDescriptor::SerializeValue(Archive& archive, void* value) const {
  // The struct's members go through the tagged serializer; the struct is not stored as one block
  // of raw bytes.
  return SerializeTaggedMembers(archive, structType->AllMembers(), value);
}

// --- enumeration --------------------------------------------------------------------------

EnumPropertyDescriptor* EnumPropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                          uint64_t memberFlags, const EnumDescriptor* enumeration) {
  // Unlike the other kinds here, no element size is set in this function. It belongs to the
  // underlying number, and Link copies it from that child's descriptor.
  auto* self = new (memory.memory) EnumPropertyDescriptor();
  self->ConstructBase(memory, memberOffset, memberFlags | kNumericKindFlags);
  self->enumeration = enumeration;
  return self;
}
uint64_t EnumPropertyDescriptor::Link() {
  // The child is not linked from here, so its elementSize has to be settled before this runs.
  // Without a child the size stays as it was.
  if (Underlying()) elementSize = Underlying()->elementSize;
  return *AddFlags(&flags, kNumericKindFlags);
}
// Link tolerates a missing child, but the value accessors do not, so the underlying descriptor
// must be attached before a value is read or written.
int64_t EnumPropertyDescriptor::GetSigned(const void* value) const { return Underlying()->GetSigned(value); }
void EnumPropertyDescriptor::SetSigned(void* value, int64_t v) const { Underlying()->SetSigned(value, v); }
void EnumPropertyDescriptor::SetFromText(void* value, const WideText& text) const {
  int64_t v = 0;
  // v is used only when FindValue succeeds, so text that names no enumerator leaves the member
  // unchanged and does not set it to 0.
  if (enumeration && enumeration->FindValue(text.ToUtf8(), &v)) Underlying()->SetSigned(value, v);
}
void EnumPropertyDescriptor::ExportText(const void* value, WideText& out) const {
  // A number is turned into its enumerator's name; without an enumeration the result is empty
  // text.
  out = WideText::FromUtf8(enumeration ? enumeration->NameOf(GetSigned(value)) : std::string());
}
void EnumPropertyDescriptor::TypeName(WideText& out) const { out = WideText::FromUtf8(enumeration ? enumeration->name : ""); }
uint64_t EnumPropertyDescriptor::StoredType() const { return Stored(StoredTypeNumber::Enum); }
void EnumPropertyDescriptor::FillTag(PropertyTag& tag) const {
  if (enumeration) tag.enumName = enumeration->name;
}
bool EnumPropertyDescriptor::SerializeValue(Archive& archive, void* value) const {
  // The name is looked up only when saving. On loading the string starts empty and
  // SerializeIdentifier fills it in.
  std::string enumerator = archive.IsSaving() && enumeration ? enumeration->NameOf(GetSigned(value)) : std::string();
  if (!SerializeIdentifier(archive, enumerator)) return false;
  int64_t v = 0;
  // An enumerator this build does not know keeps the member's value.
  if (archive.IsLoading() && enumeration && enumeration->FindValue(enumerator, &v)) Underlying()->SetSigned(value, v);
  return true;
}
bool EnumPropertyDescriptor::ConvertLoadedNumber(const PropertyTag& tag, Archive& archive, void* data,
                                                 const void* defaults) const {
  // Enumerator names play no part in this path: the underlying number's descriptor does the whole
  // conversion and its answer is returned unchanged.
  return Underlying()->ConvertLoadedNumber(tag, archive, data, defaults);
}

// --- object and class references ----------------------------------------------------------

ObjectRefPropertyDescriptor* ObjectRefPropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                                    uint64_t memberFlags, ClassRecord* referencedClass) {
  auto* self = new (memory.memory) ObjectRefPropertyDescriptor();
  self->ConstructBase(memory, memberOffset, memberFlags | kNumericKindFlags);
  self->elementSize = 8;
  self->referencedClass = referencedClass;
  return self;
}
uint64_t ObjectRefPropertyDescriptor::Link() {
  elementSize = 8;
  return *AddFlags(&flags, kNumericKindFlags);
}
void ObjectRefPropertyDescriptor::ExportText(const void* value, WideText& out) const {
  const ObjectBase* object = *static_cast<ObjectBase* const*>(value);
  // A null reference exports as empty text. Otherwise the class name is followed by the path in
  // single quotes: an object of class Door with the path Level.Door1 gives Door'Level.Door1'.
  out = object ? object->GetClass()->name.ToText() : WideText();
  if (object) {
    out += u"'";
    out += GetObjectPathName(object).View();
    out += u"'";
  }
}
uint64_t ObjectRefPropertyDescriptor::StoredType() const { return Stored(StoredTypeNumber::ObjectRef); }
bool ObjectRefPropertyDescriptor::SerializeValue(Archive& archive, void* value) const {
  auto* object = static_cast<ObjectBase**>(value);
  // The path is stored because a pointer would mean nothing in another run; loading finds the
  // object again through it.
  WideText path = archive.IsSaving() ? GetObjectPathName(*object) : WideText();
  archive.SerializeWideText(path);
  if (archive.IsLoading() && !archive.HasError()) {
    // Null results from an empty path, from a path that yields no object, and from an object that
    // is not of referencedClass. The IsA test keeps the member from pointing at a type its users
    // do not expect; a null referencedClass accepts any object.
    ObjectBase* found = path.IsEmpty() ? nullptr : ObjectPathValue::FromText(path).LoadObject();
    *object = found && (!referencedClass || found->IsA(referencedClass)) ? found : nullptr;
  }
  return !archive.HasError();
}

ClassRefPropertyDescriptor* ClassRefPropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                                  uint64_t memberFlags, ClassRecord* requiredBase,
                                                                  ClassRecord* referencedObjectsClass) {
  auto* self = new (memory.memory) ClassRefPropertyDescriptor();
  self->ConstructBase(memory, memberOffset, memberFlags | kNumericKindFlags);
  self->elementSize = 8;
  self->requiredBase = requiredBase;
  // A null argument falls back to ObjectBase's class, so a caller with no narrower class can pass
  // null.
  self->referencedObjectsClass = referencedObjectsClass ? referencedObjectsClass : ObjectBase::StaticClass();
  return self;
}
uint64_t ClassRefPropertyDescriptor::Link() {
  elementSize = 8;
  return *AddFlags(&flags, kNumericKindFlags);
}
void ClassRefPropertyDescriptor::ExportText(const void* value, WideText& out) const {
  const ClassRecord* cls = *static_cast<ClassRecord* const*>(value);
  out = cls ? cls->name.ToText() : WideText();
}
uint64_t ClassRefPropertyDescriptor::StoredType() const { return Stored(StoredTypeNumber::ClassRef); }
bool ClassRefPropertyDescriptor::SerializeValue(Archive& archive, void* value) const {
  auto* cls = static_cast<ClassRecord**>(value);
  // A class is stored by name, with empty text for null. On loading, requiredBase goes into the
  // lookup together with the name, and a read error leaves the pointer as it was.
  WideText name = archive.IsSaving() && *cls ? (*cls)->name.ToText() : WideText();
  archive.SerializeWideText(name);
  if (archive.IsLoading() && !archive.HasError()) {
    *cls = name.IsEmpty() ? nullptr : LoadClassByName(name.View(), requiredBase);
  }
  return !archive.HasError();
}

// --- lazy references ----------------------------------------------------------------------

LazyObjectRefPropertyDescriptor* LazyObjectRefPropertyDescriptor::Construct(const DescriptorAllocation& memory,
                                                                            int32_t memberOffset, uint64_t memberFlags,
                                                                            ClassRecord* referencedClass) {
  auto* self = new (memory.memory) LazyObjectRefPropertyDescriptor();
  self->ConstructBase(memory, memberOffset, memberFlags | kLazyKindFlags);
  self->elementSize = sizeof(LazyObjectReference);
  self->referencedClass = referencedClass;
  return self;
}
uint64_t LazyObjectRefPropertyDescriptor::Link() {
  elementSize = sizeof(LazyObjectReference);
  return *AddFlags(&flags, kLazyKindFlags);
}
void LazyObjectRefPropertyDescriptor::InitializeValue(void* value) const {
  for (int32_t i = 0; i < elementCount; ++i) ::new (At<LazyObjectReference>(value, i)) LazyObjectReference();
}
void LazyObjectRefPropertyDescriptor::ClearValue(void* value) const {
  *static_cast<LazyObjectReference*>(value) = LazyObjectReference();
}
void LazyObjectRefPropertyDescriptor::DestroyValue(void* value) const {
  for (int32_t i = 0; i < elementCount; ++i) std::destroy_at(At<LazyObjectReference>(value, i));
}
void LazyObjectRefPropertyDescriptor::CopyValues(void* dst, const void* src, int32_t count) const {
  for (int32_t i = 0; i < count; ++i) {
    LazyObjectReference& to = *At<LazyObjectReference>(dst, i);
    const LazyObjectReference& from = *At<LazyObjectReference>(src, i);
    // The weak link and the tag are copied along with the path, so the copy starts in the same
    // state of resolution as its source. The path is assigned, which requires the destination to
    // be constructed already.
    to.weak = from.weak;
    to.tag = from.tag;
    to.path.path.Assign(from.path.path);
  }
}
// Only the path decides; weak and tag are ignored. A reference that has been resolved is thus
// identical to an unresolved one with the same path, and a null other equals an empty path.
bool LazyObjectRefPropertyDescriptor::Identical(const void* value, const void* other) const {
  const auto& a = *static_cast<const LazyObjectReference*>(value);
  if (!other) return a.path.IsEmpty();
  return a.path == static_cast<const LazyObjectReference*>(other)->path;
}
void LazyObjectRefPropertyDescriptor::SetFromText(void* value, const WideText& text) const {
  *static_cast<LazyObjectReference*>(value) = LazyObjectReference(text);
}
void LazyObjectRefPropertyDescriptor::ExportText(const void* value, WideText& out) const {
  out = static_cast<const LazyObjectReference*>(value)->path.path;
}
uint64_t LazyObjectRefPropertyDescriptor::StoredType() const { return Stored(StoredTypeNumber::LazyObjectRef); }
bool LazyObjectRefPropertyDescriptor::SerializeValue(Archive& archive, void* value) const {
  auto* reference = static_cast<LazyObjectReference*>(value);
  // Only the path is stored. Loading replaces the whole reference, so no weak link to the previous
  // object survives beside the new path.
  WideText path = archive.IsSaving() ? reference->path.path : WideText();
  archive.SerializeWideText(path);
  // A loaded reference is resolved when it is first used, never while loading.
  if (archive.IsLoading() && !archive.HasError()) *reference = LazyObjectReference(path);
  return !archive.HasError();
}

LazyClassRefPropertyDescriptor* LazyClassRefPropertyDescriptor::Construct(const DescriptorAllocation& memory,
                                                                          int32_t memberOffset, uint64_t memberFlags,
                                                                          ClassRecord* requiredBase) {
  auto* self = new (memory.memory) LazyClassRefPropertyDescriptor();
  self->ConstructBase(memory, memberOffset, memberFlags | kLazyKindFlags);
  self->elementSize = sizeof(LazyObjectReference);
  // The caller's class goes into requiredBase, while referencedClass, which the object form above
  // takes from its caller, is fixed to ObjectBase's class.
  self->requiredBase = requiredBase;
  self->referencedClass = ObjectBase::StaticClass();
  return self;
}
uint64_t LazyClassRefPropertyDescriptor::StoredType() const { return Stored(StoredTypeNumber::LazyClassRef); }

// --- delegates and events -----------------------------------------------------------------

DelegatePropertyDescriptor* DelegatePropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                                  uint64_t memberFlags, const FunctionDescriptor* signature) {
  auto* self = new (memory.memory) DelegatePropertyDescriptor();
  // Bits are cleared before the kind's own are added, so a flag in both sets ends up on. For
  // example, member flags 0110 with 0010 cleared and 1000 added give 1100. Link only adds flags
  // and does not repeat the clearing.
  self->ConstructBase(memory, memberOffset, (memberFlags & ~kDelegateClearedFlags) | kDelegateKindFlags);
  self->elementSize = 16;
  self->signature = signature;
  return self;
}
uint64_t DelegatePropertyDescriptor::Link() {
  elementSize = 16;
  return *AddFlags(&flags, kDelegateKindFlags);
}
void DelegatePropertyDescriptor::InitializeValue(void* value) const {
  // Sixteen zero bytes are a delegate's starting state, so no constructor runs. An elementCount of
  // 3 zeroes 48 bytes, while ClearValue resets one delegate.
  std::memset(value, 0, static_cast<size_t>(elementCount) * 16);
}
void DelegatePropertyDescriptor::ClearValue(void* value) const { std::memset(value, 0, 16); }
void DelegatePropertyDescriptor::CopyValues(void* dst, const void* src, int32_t count) const {
  for (int32_t i = 0; i < count; ++i) {
    // A delegate spans two 64-bit words, so element i begins at word 2 * i: element 3 is words 6
    // and 7, bytes 48 to 63.
    std::memcpy(At<uint64_t>(dst, 2 * i), At<uint64_t>(src, 2 * i), 8);
    std::memcpy(At<uint64_t>(dst, 2 * i + 1), At<uint64_t>(src, 2 * i + 1), 8);
  }
}

MulticastEventPropertyDescriptor* MulticastEventPropertyDescriptor::Construct(const DescriptorAllocation& memory,
                                                                              int32_t memberOffset, uint64_t memberFlags,
                                                                              const FunctionDescriptor* signature) {
  auto* self = new (memory.memory) MulticastEventPropertyDescriptor();
  self->ConstructBase(memory, memberOffset, memberFlags | kZeroConstructFlag);
  self->elementSize = 16;
  self->signature = signature;
  return self;
}
uint64_t MulticastEventPropertyDescriptor::Link() {
  elementSize = 16;
  return *AddFlags(&flags, kZeroConstructFlag);
}
void MulticastEventPropertyDescriptor::InitializeValue(void* value) const {
  for (int32_t i = 0; i < elementCount; ++i) ::new (At<ScriptMulticastDelegate>(value, i)) ScriptMulticastDelegate();
}
void MulticastEventPropertyDescriptor::ClearValue(void* value) const {
  // Only the bindings are dropped. The delegate object stays constructed, so it can take new
  // bindings and DestroyValue must still run on it.
  static_cast<ScriptMulticastDelegate*>(value)->bindings.Empty();
}
void MulticastEventPropertyDescriptor::DestroyValue(void* value) const {
  for (int32_t i = 0; i < elementCount; ++i) std::destroy_at(At<ScriptMulticastDelegate>(value, i));
}
void MulticastEventPropertyDescriptor::CopyValues(void* dst, const void* src, int32_t count) const {
  for (int32_t i = 0; i < count; ++i) {
    auto& to = At<ScriptMulticastDelegate>(dst, i)->bindings;
    const auto& from = At<ScriptMulticastDelegate>(src, i)->bindings;
    // An event copied onto itself must be skipped, because emptying the destination below would
    // wipe the source before its entries were read.
    if (&to == &from) continue;
    // Exactly the source's entries, in storage of exactly that many.
    to.Empty(from.Num());
    for (const ScriptDelegate& entry : from) to.Add(entry);
  }
}
