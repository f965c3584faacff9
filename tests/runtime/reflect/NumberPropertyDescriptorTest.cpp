/*
 * Exercises the byte, int32, float and uint32 property descriptors, mostly through the common
 * descriptor interface. Loading is tested by handing ConvertLoadedNumber a tag that names the
 * stored type, plus an archive holding the raw bytes, and then reading the member back as a
 * double. The remaining tests cover linking, direct value access, text in both directions and the
 * range queries. Out-of-range input is the main theme: depending on the kind and the route, it is
 * clamped or cut down to its low bits, and the tables record which.
 */
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/reflect/BytePropertyDescriptor.h"
#include "runtime/reflect/EnumDescriptor.h"
#include "runtime/reflect/FloatPropertyDescriptor.h"
#include "runtime/reflect/Int32PropertyDescriptor.h"
#include "runtime/reflect/UInt32PropertyDescriptor.h"
#include "runtime/save/ByteArrayReaderArchive.h"

namespace {

// One descriptor of each numeric kind under a common owner. The owner must stay the first member,
// since members are initialised in declaration order and the others register with it while being
// built.
struct Kinds {
  PropertyOwner owner;
  BytePropertyDescriptor* byteKind = BytePropertyDescriptor::Construct(AllocateDescriptor<BytePropertyDescriptor>(&owner, "B"), 0, 0, nullptr);
  Int32PropertyDescriptor* intKind = Int32PropertyDescriptor::Construct(AllocateDescriptor<Int32PropertyDescriptor>(&owner, "I"), 0, 0);
  FloatPropertyDescriptor* floatKind = FloatPropertyDescriptor::Construct(AllocateDescriptor<FloatPropertyDescriptor>(&owner, "F"), 0, 0);
  UInt32PropertyDescriptor* uintKind = UInt32PropertyDescriptor::Construct(AllocateDescriptor<UInt32PropertyDescriptor>(&owner, "U"), 0, 0);
};

// Gives the in-memory bytes of a value, so stored numbers have the byte order of the machine
// running the test.
template <class T>
std::vector<uint8_t> Bytes(T value) {
  std::vector<uint8_t> bytes(sizeof(T));
  std::memcpy(bytes.data(), &value, sizeof(T));
  return bytes;
}

// Builds only the parts of a tag that number conversion looks at here. An enum name marks a stored
// byte as an enumerator, and the index selects the slot of a fixed array.
PropertyTag Tag(StoredTypeNumber type, const char* enumName = "", int32_t index = 0) {
  PropertyTag tag;
  tag.type = static_cast<uint64_t>(type);
  tag.enumName = enumName;
  tag.index = index;
  return tag;
}

}  // namespace

TEST(NumberPropertyDescriptorTest, KindsCarryTheirElementSizesAndFlagWords) {
  Kinds k;
  EXPECT_EQ(k.byteKind->elementSize, 1);
  EXPECT_EQ(k.intKind->elementSize, 4);
  EXPECT_EQ(k.floatKind->elementSize, 4);
  EXPECT_EQ(k.uintKind->elementSize, 4);
  for (PropertyDescriptor* d : k.owner.Children()) {
    EXPECT_EQ(d->flags, 0x0008001040000200ull) << d->name;
    // Both fields are spoiled to show what Link restores. It sets the size again and adds the
    // kind's own flags to those present, so the 0x1 survives and the word ends in 201 instead of
    // 200.
    d->elementSize = 0;
    d->flags = 0x1;
    EXPECT_EQ(d->Link(), 0x0008001040000201ull) << d->name;
  }
  EXPECT_EQ(k.byteKind->elementSize, 1);
  EXPECT_EQ(k.floatKind->elementSize, 4);
  EXPECT_EQ(k.owner.Children().size(), 4u);
  // Children are found without regard to case: "f" finds "F".
  EXPECT_EQ(k.owner.FindChild("f"), k.floatKind);
}

TEST(NumberPropertyDescriptorTest, StoredNumbersConvertOnLoad) {
  Kinds k;
  struct Case {
    const char* what;
    PropertyDescriptor* kind;
    PropertyTag tag;
    std::vector<uint8_t> stored;
    double expected;
  };
  // A stored byte without an enum name is signed, so 0xFF becomes -1, or 4294967295 as uint32.
  // With an enum name it is unsigned and gives 255. Narrowing keeps the low bits: 2^32+5 becomes 5
  // and 0x1234 becomes 0x34. The uint32 maximum has no exact float, so it rounds up to 4294967296.
  const Case cases[] = {
      {"byte 0xFF as float", k.floatKind, Tag(StoredTypeNumber::Byte), {0xFF}, -1.0},
      {"byte 0xFF as uint32", k.uintKind, Tag(StoredTypeNumber::Byte), {0xFF}, 4294967295.0},
      {"enum byte 0xFF as float", k.floatKind, Tag(StoredTypeNumber::Byte, "Colour"), {0xFF}, 255.0},
      {"enum byte 0xFF as uint32", k.uintKind, Tag(StoredTypeNumber::Byte, "Colour"), {0xFF}, 255.0},
      {"uint32 max as float", k.floatKind, Tag(StoredTypeNumber::UInt32), Bytes<uint32_t>(0xFFFFFFFFu), 4294967296.0},
      {"int32 -1 as float", k.floatKind, Tag(StoredTypeNumber::Int32), Bytes<int32_t>(-1), -1.0},
      {"int32 as float", k.floatKind, Tag(StoredTypeNumber::Int32), Bytes<int32_t>(123456), 123456.0},
      {"int64 2^32+5 as uint32", k.uintKind, Tag(StoredTypeNumber::Int64), Bytes<int64_t>(4294967301LL), 5.0},
      {"uint64 2^63 as float", k.floatKind, Tag(StoredTypeNumber::UInt64), Bytes<uint64_t>(1ull << 63), 9223372036854775808.0},
      {"int16 -2 as uint32", k.uintKind, Tag(StoredTypeNumber::Int16), Bytes<int16_t>(-2), 4294967294.0},
      {"uint16 as float", k.floatKind, Tag(StoredTypeNumber::UInt16), Bytes<uint16_t>(65535), 65535.0},
      {"int8 -3 as float", k.floatKind, Tag(StoredTypeNumber::Int8), Bytes<int8_t>(-3), -3.0},
      {"uint32 as byte (low byte)", k.byteKind, Tag(StoredTypeNumber::UInt32), Bytes<uint32_t>(0x1234), 0x34},
      {"int32 as byte (low byte)", k.byteKind, Tag(StoredTypeNumber::Int32), Bytes<int32_t>(-1), 255.0},
      {"uint16 as int32 (zero-extended)", k.intKind, Tag(StoredTypeNumber::UInt16), Bytes<uint16_t>(0xFFFF), 65535.0},
      {"int8 as int32 (sign-extended)", k.intKind, Tag(StoredTypeNumber::Int8), Bytes<int8_t>(-1), -1.0},
  };
  for (const Case& c : cases) {
    // Aligned to eight bytes because the descriptors treat this buffer as the object that holds
    // the number.
    alignas(8) uint8_t object[16] = {};
    ByteArrayReaderArchive reader(c.stored);
    ASSERT_TRUE(c.kind->ConvertLoadedNumber(c.tag, reader, object, nullptr)) << c.what;
    // The stored number must be consumed completely, at its stored width and not the width of the
    // member.
    EXPECT_EQ(reader.RemainingBytes(), 0) << c.what;
    EXPECT_EQ(c.kind->GetDouble(object), c.expected) << c.what;
  }
}

// Float is refused even by the float descriptor, since this routine only converts from stored
// integers. A refusal must leave both the reader and the member untouched, so that the caller can
// still deal with the bytes.
TEST(NumberPropertyDescriptorTest, StoredTypesAKindDoesNotTakeAreLeftUnread) {
  Kinds k;
  const std::vector<uint8_t> stored = Bytes<float>(1.5f);
  for (StoredTypeNumber type : {StoredTypeNumber::Float, StoredTypeNumber::Text, StoredTypeNumber::Struct}) {
    for (PropertyDescriptor* kind : {static_cast<PropertyDescriptor*>(k.floatKind), static_cast<PropertyDescriptor*>(k.uintKind)}) {
      uint8_t object[8] = {};
      ByteArrayReaderArchive reader(stored);
      EXPECT_FALSE(kind->ConvertLoadedNumber(Tag(type), reader, object, nullptr));
      EXPECT_EQ(reader.RemainingBytes(), 4);
      EXPECT_EQ(kind->GetDouble(object), 0.0);
    }
  }
}

TEST(NumberPropertyDescriptorTest, ElementIndexPicksTheArraySlotAndIsBounded) {
  PropertyOwner owner;
  // The member starts at offset 4 and has three slots of four bytes, so it covers bytes 4 to 15 of
  // the object.
  auto* values = UInt32PropertyDescriptor::Construct(AllocateDescriptor<UInt32PropertyDescriptor>(&owner, "V"), 4, 0);
  values->elementCount = 3;
  alignas(4) uint8_t object[16] = {};
  const std::vector<uint8_t> stored = Bytes<int32_t>(77);
  ByteArrayReaderArchive reader(stored);
  ASSERT_TRUE(values->ConvertLoadedNumber(Tag(StoredTypeNumber::Int32, "", 2), reader, object, nullptr));
  uint32_t written = 0;
  // Index 2 lands at 4 + 2 * 4 = 12. The value is copied out instead of being read through a cast
  // pointer.
  std::memcpy(&written, object + 4 + 8, 4);
  EXPECT_EQ(written, 77u);
  ByteArrayReaderArchive again(stored);
  // Valid indexes are 0 to 2. An index equal to the element count is already refused, which keeps
  // the write inside the object.
  EXPECT_FALSE(values->ConvertLoadedNumber(Tag(StoredTypeNumber::Int32, "", 3), again, object, nullptr));
}

TEST(NumberPropertyDescriptorTest, WindowReadsAreNeverSwappedVirtualReadsAre) {
  Kinds k;
  const std::vector<uint8_t> stored = Bytes<uint32_t>(0x01020304u);
  uint32_t value = 0;
  const std::vector<uint8_t> none;
  // The archive's own array is empty, so the value can only come from the window set up below.
  ByteArrayReaderArchive windowed(none);
  windowed.windowCursor = stored.data();
  windowed.windowEnd = stored.data() + stored.size();
  // The swap flag is set for both readers. The window copy ignores it and yields 0x01020304, while
  // the read through the archive reverses the bytes to 0x04030201.
  windowed.SetFlags(kArchiveFlagSwapBytes);
  ASSERT_TRUE(k.uintKind->ConvertLoadedNumber(Tag(StoredTypeNumber::UInt32), windowed, &value, nullptr));
  EXPECT_EQ(value, 0x01020304u);
  // The cursor moves on by the four bytes that were read.
  EXPECT_EQ(windowed.windowCursor, windowed.windowEnd);
  ByteArrayReaderArchive plain(stored);
  plain.SetFlags(kArchiveFlagSwapBytes);
  ASSERT_TRUE(k.uintKind->ConvertLoadedNumber(Tag(StoredTypeNumber::UInt32), plain, &value, nullptr));
  EXPECT_EQ(value, 0x04030201u);
}

TEST(NumberPropertyDescriptorTest, ATruncatedStoredNumberSetsTheArchiveError) {
  Kinds k;
  // Two bytes are stored where the tag promises four. The failure is reported through the
  // archive's error state, so that is what the test looks at, not the return value.
  const std::vector<uint8_t> stored = {1, 2};
  float value = 9.0f;
  ByteArrayReaderArchive reader(stored);
  k.floatKind->ConvertLoadedNumber(Tag(StoredTypeNumber::Int32), reader, &value, nullptr);
  EXPECT_TRUE(reader.HasError());
  EXPECT_EQ(value, 0.0f);  // the local the routine started from, never stale bytes
}

TEST(NumberPropertyDescriptorTest, ValueOperationsOfTheNumericKinds) {
  Kinds k;
  uint8_t b = 0;
  // The fraction is dropped and the low byte kept: 300.7 becomes 300, and 300 - 256 = 44. In the
  // same way 513 - 512 leaves 1.
  k.byteKind->SetDouble(&b, 300.7);
  EXPECT_EQ(b, 44);
  k.byteKind->SetSigned(&b, 513);
  EXPECT_EQ(b, 1);
  // A float has 24 bits of precision, so 2^24 is exact but 2^24 + 1 is not.
  EXPECT_TRUE(k.floatKind->CanHoldSigned(1 << 24));
  EXPECT_FALSE(k.floatKind->CanHoldSigned((1 << 24) + 1));
  EXPECT_TRUE(k.byteKind->CanHoldUnsigned(255));
  EXPECT_FALSE(k.byteKind->CanHoldUnsigned(256));
  EXPECT_TRUE(k.byteKind->CanHoldDouble(200.0));
  // Being in range is not enough; the fraction would be lost in a byte. For the float kind, 0.5 is
  // exact, while 0.1 changes when narrowed from double.
  EXPECT_FALSE(k.byteKind->CanHoldDouble(200.5));
  EXPECT_TRUE(k.intKind->CanHoldSigned(-5));
  EXPECT_FALSE(k.intKind->CanHoldSigned(1ll << 40));
  EXPECT_TRUE(k.uintKind->CanHoldUnsigned(0xFFFFFFFFull));
  EXPECT_FALSE(k.uintKind->CanHoldUnsigned(1ull << 32));
  EXPECT_TRUE(k.floatKind->CanHoldDouble(0.5));
  EXPECT_FALSE(k.floatKind->CanHoldDouble(0.1));

  WideText text;
  b = 200;
  // The same text object is reused for each export, and each result replaces the previous one
  // instead of being appended to it.
  k.byteKind->ExportText(&b, text);
  EXPECT_EQ(text.View(), u"200");
  float f = 1.5f;
  k.floatKind->ExportText(&f, text);
  EXPECT_EQ(text.View(), u"1.500000");
  uint32_t u = 4000000000u;
  k.uintKind->ExportText(&u, text);
  EXPECT_EQ(text.View(), u"4000000000");
  EXPECT_EQ(k.byteKind->GetSigned(&b), 200);
  int32_t i = -7;
  EXPECT_EQ(k.intKind->GetSigned(&i), -7);
  // The value is widened without a sign, so 4000000000 stays positive.
  EXPECT_EQ(k.uintKind->GetSigned(&u), 4000000000ll);

  uint8_t bytes[3] = {1, 2, 3};
  uint8_t copy[3] = {9, 9, 9};
  // A count of zero copies nothing. With a count of two, the third element keeps its 9.
  k.byteKind->CopyValues(copy, bytes, 0);
  EXPECT_EQ(copy[0], 9);
  k.byteKind->CopyValues(copy, bytes, 2);
  EXPECT_EQ(copy[1], 2);
  EXPECT_EQ(copy[2], 9);
  EXPECT_TRUE(k.floatKind->Identical(&f, &f));
  float zero = 0.0f;
  // A null second value stands for zero, so 0.0 matches it and 1.5 does not.
  EXPECT_TRUE(k.floatKind->Identical(&zero, nullptr));
  EXPECT_FALSE(k.floatKind->Identical(&f, nullptr));
}

TEST(NumberPropertyDescriptorTest, OutOfRangeTextAndFloatsSaturate) {
  Kinds k;
  struct TextCase {
    PropertyDescriptor* kind;
    const char16_t* text;
    double expected;
  };
  // Parsing skips leading spaces, stops at the first character that does not belong, and gives 0
  // when there are no digits. The byte results fit a clamp to int32 followed by keeping the low
  // byte: 300 gives 44, the int32 maximum ends in 0xFF and the minimum in 0x00. For uint32,
  // 4294967297 is 2^32 + 1 and leaves 1. Floats stop at FLT_MAX instead of becoming infinite.
  const TextCase texts[] = {
      {k.intKind, u"  -42xyz", -42.0},
      {k.intKind, u"99999999999", 2147483647.0},
      {k.intKind, u"-99999999999999999999999", -2147483648.0},
      {k.intKind, u"abc", 0.0},
      {k.byteKind, u"300", 44.0},
      {k.byteKind, u"-1", 255.0},
      {k.byteKind, u"99999999999", 255.0},
      {k.byteKind, u"-99999999999", 0.0},
      {k.uintKind, u"4294967297", 1.0},
      {k.uintKind, u"999999999999999999999999", 4294967295.0},
      {k.floatKind, u"2.5", 2.5},
      {k.floatKind, u"1e999", FLT_MAX},
      {k.floatKind, u"-1e300", -FLT_MAX},
  };
  for (const TextCase& c : texts) {
    // Cleared for each case, so a conversion that wrote nothing would read back as 0.
    alignas(8) uint8_t value[8] = {};
    c.kind->SetFromText(value, c.text);
    EXPECT_EQ(c.kind->GetDouble(value), c.expected) << c.kind->name << " from text";
  }

  float big = 1e20f;
  EXPECT_EQ(k.floatKind->GetSigned(&big), INT64_MAX);
  float negative = -1e20f;
  EXPECT_EQ(k.floatKind->GetSigned(&negative), INT64_MIN);
  // Negative values have no unsigned form and end at 0.
  EXPECT_EQ(k.floatKind->GetUnsigned(&negative), 0u);
  // This is 2^63, one more than a signed 64-bit integer can hold but well inside the unsigned
  // range, so it must come through exactly and not be clamped.
  float huge = 9223372036854775808.0f;
  EXPECT_EQ(k.floatKind->GetUnsigned(&huge), 9223372036854775808ull);
  float tooHuge = 1e30f;
  EXPECT_EQ(k.floatKind->GetUnsigned(&tooHuge), UINT64_MAX);
  float nan = std::nanf("");
  EXPECT_EQ(k.floatKind->GetSigned(&nan), 0);
  int32_t i = 0;
  k.intKind->SetDouble(&i, 1e12);
  EXPECT_EQ(i, INT32_MAX);
  k.intKind->SetDouble(&i, -1e12);
  EXPECT_EQ(i, INT32_MIN);
  EXPECT_FALSE(k.intKind->CanHoldDouble(1e12));
  uint8_t b = 0;
  // Far out of range the byte ends at 0xFF, unlike 300.7 above, which only lost its high bits.
  k.byteKind->SetDouble(&b, 1e30);
  EXPECT_EQ(b, 0xFF);
  // Starts at 7 so that the 0 below proves that a write took place.
  uint32_t u = 7;
  k.uintKind->SetDouble(&u, -1e30);
  EXPECT_EQ(u, 0u);
  float f = 0;
  k.floatKind->SetDouble(&f, 1e300);
  EXPECT_EQ(f, FLT_MAX);
}

// EXPECT_EXIT runs each call in a child process, because the failed check ends the process with
// code 1. The message must contain the name of the operation.
TEST(NumberPropertyDescriptorDeathTest, AnUnsupportedOperationStopsWithAFailedCheck) {
  Kinds k;
  EXPECT_EXIT(k.byteKind->CanHoldSigned(1), testing::ExitedWithCode(1), "CanHoldSigned");
  EXPECT_EXIT(k.intKind->CanHoldUnsigned(1), testing::ExitedWithCode(1), "CanHoldUnsigned");
}
