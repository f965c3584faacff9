/*
 * Implements the runtime's operations for a member holding a number of type T: access, conversion,
 * comparison, text, and saving or loading. Values are read and written through Load and Store, so
 * the conversions differ only in how they bring a number into T's range. Direct numeric setters of
 * the integer kinds keep the low bits, while text clamps. SerializeValue moves T's own bytes
 * through an archive, and ConvertLoadedNumber takes data saved under another number type and picks
 * the reader from the type number in the tag.
 */
#pragma once
// Numeric member kinds. The template holds the runtime's own behaviour for a number of type T;
// the byte, 32-bit int, float and unsigned 32-bit kinds replace what their operations define,
// one source each.
#include <cstring>
#include <limits>
#include <type_traits>

#include "runtime/reflect/ArchiveNumbers.h"
#include "runtime/reflect/NumberConversion.h"
#include "runtime/reflect/PropertyDescriptor.h"
#include "runtime/reflect/PropertyFlags.h"
#include "runtime/reflect/PropertyTag.h"
#include "runtime/reflect/ReadStoredNumber.h"
#include "runtime/reflect/StoredTypeNumber.h"
#include "runtime/reflect/ValueKindDescriptor.h"

// Left undefined on purpose of the language rule: a T without a specialization below, such as
// double, fails to compile instead of getting a wrong kind.
template <class T>
struct NumberKindTraits;
template <> struct NumberKindTraits<int8_t> { static constexpr PropertyKind kind = PropertyKind::Int8; static constexpr StoredTypeNumber stored = StoredTypeNumber::Int8; static constexpr const char16_t* typeName = u"int8"; };
template <> struct NumberKindTraits<int16_t> { static constexpr PropertyKind kind = PropertyKind::Int16; static constexpr StoredTypeNumber stored = StoredTypeNumber::Int16; static constexpr const char16_t* typeName = u"int16"; };
template <> struct NumberKindTraits<uint16_t> { static constexpr PropertyKind kind = PropertyKind::UInt16; static constexpr StoredTypeNumber stored = StoredTypeNumber::UInt16; static constexpr const char16_t* typeName = u"uint16"; };
template <> struct NumberKindTraits<int64_t> { static constexpr PropertyKind kind = PropertyKind::Int64; static constexpr StoredTypeNumber stored = StoredTypeNumber::Int64; static constexpr const char16_t* typeName = u"int64"; };
template <> struct NumberKindTraits<uint64_t> { static constexpr PropertyKind kind = PropertyKind::UInt64; static constexpr StoredTypeNumber stored = StoredTypeNumber::UInt64; static constexpr const char16_t* typeName = u"uint64"; };
// Eight unsigned bits use the Byte kind and stored number, which enum values kept in a byte may
// also use; that is why ConvertLoadedNumber looks for an enum name in the tag.
template <> struct NumberKindTraits<uint8_t> { static constexpr PropertyKind kind = PropertyKind::Byte; static constexpr StoredTypeNumber stored = StoredTypeNumber::Byte; static constexpr const char16_t* typeName = u"uint8"; };
template <> struct NumberKindTraits<int32_t> { static constexpr PropertyKind kind = PropertyKind::Int32; static constexpr StoredTypeNumber stored = StoredTypeNumber::Int32; static constexpr const char16_t* typeName = u"int32"; };
template <> struct NumberKindTraits<uint32_t> { static constexpr PropertyKind kind = PropertyKind::UInt32; static constexpr StoredTypeNumber stored = StoredTypeNumber::UInt32; static constexpr const char16_t* typeName = u"uint32"; };
template <> struct NumberKindTraits<float> { static constexpr PropertyKind kind = PropertyKind::Float; static constexpr StoredTypeNumber stored = StoredTypeNumber::Float; static constexpr const char16_t* typeName = u"float"; };

// Adds no fields of its own: the value lives in the memory passed to each operation, so one
// descriptor serves all objects that have the member. T fixes the kind, the stored type number and
// the size at compile time.
template <class T>
class NumberPropertyDescriptor
    : public KindDescriptor<KindInfo{NumberKindTraits<T>::kind, NumberKindTraits<T>::stored, kNumericKindFlags,
                                     static_cast<int32_t>(sizeof(T))},
                            static_cast<int32_t>(sizeof(T))> {
 public:
  using ValueType = T;
  using PropertyDescriptor::elementCount;
  using PropertyDescriptor::ValuePtr;

  // The runtime-owned integer kinds (8-, 16- and 64-bit); the module's kinds have their own.
  static NumberPropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset, uint64_t memberFlags) {
    // The base class depends on T, so Build must be qualified to be looked up there, and the
    // template keyword makes the following angle bracket open an argument list.
    return NumberPropertyDescriptor::template Build<NumberPropertyDescriptor>(memory, memberOffset, memberFlags);
  }

  static T Load(const void* value) {
    // Copying bytes into a local puts no alignment or aliasing demand on the pointer, which a cast
    // and dereference would.
    T v;
    std::memcpy(&v, value, sizeof(T));
    return v;
  }
  static void Store(void* value, T v) { std::memcpy(value, &v, sizeof(T)); }

  void InitializeValue(void* value) const override {
    // Covers the whole fixed array, elements packed sizeof(T) apart, whereas ClearValue resets
    // just the one value it is given.
    for (int32_t i = 0; i < elementCount; ++i) Store(static_cast<uint8_t*>(value) + i * sizeof(T), T{});
  }
  void ClearValue(void* value) const override { Store(value, T{}); }
  void CopyValues(void* dst, const void* src, int32_t count) const override {
    // Runs forward over the caller's count, not elementCount. The ranges must not overlap with dst
    // ahead of src, or elements already overwritten would be copied on.
    for (int32_t i = 0; i < count; ++i) {
      Store(static_cast<uint8_t*>(dst) + i * sizeof(T), Load(static_cast<const uint8_t*>(src) + i * sizeof(T)));
    }
  }
  bool Identical(const void* value, const void* other) const override {
    // A null other stands for the default value, so a zero member is identical to it.
    return Load(value) == (other ? Load(other) : T{});
  }
  int64_t GetSigned(const void* value) const override {
    // A plain cast of NaN or an out-of-range float to an integer is undefined, hence the
    // saturating call. Integers are cast directly: a uint64 of 2^64 - 1 comes back as -1.
    if constexpr (std::is_floating_point_v<T>) return SaturatingTruncToInt64(Load(value));
    else return static_cast<int64_t>(Load(value));
  }
  uint64_t GetUnsigned(const void* value) const override {
    if constexpr (std::is_floating_point_v<T>) return SaturatingTruncToUInt64(Load(value));
    else return static_cast<uint64_t>(Load(value));
  }
  double GetDouble(const void* value) const override { return static_cast<double>(Load(value)); }
  void SetSigned(void* value, int64_t v) const override { Store(value, static_cast<T>(v)); }
  void SetUnsigned(void* value, uint64_t v) const override { Store(value, static_cast<T>(v)); }
  void SetDouble(void* value, double v) const override {
    // Integer kinds saturate at 64 bits first and then keep the low bits: 300.0 set on an int8
    // becomes 300, then 44. uint64 has its own branch because the signed route would stop at 2^63
    // - 1.
    if constexpr (std::is_floating_point_v<T>) Store(value, ClampToFloat(v));
    else if constexpr (std::is_same_v<T, uint64_t>) Store(value, SaturatingTruncToUInt64(v));
    else Store(value, static_cast<T>(SaturatingTruncToInt64(v)));
  }
  void SetFromText(void* value, const WideText& text) const override {
    // Out-of-range text clamps to the kind's range.
    if constexpr (std::is_floating_point_v<T>) {
      Store(value, ClampToFloat(ParseDecimalDouble(text.View())));
    } else if constexpr (std::is_same_v<T, uint64_t>) {
      // The upper half of the uint64 range does not fit the signed parser's bounds. Here "-1"
      // wraps to 2^64 - 1.
      Store(value, ParseDecimalUnsigned(text.View(), std::numeric_limits<uint64_t>::max()));
    } else {
      // The limits are applied before the cast, so "300" on an int8 gives 127, and "-5" on a
      // uint16 gives 0.
      Store(value, static_cast<T>(ParseDecimalInteger(text.View(), std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max())));
    }
  }
  bool CanHoldDouble(double v) const override {
    // Converts there and back and compares: 3.5 returns as 3 and fails, -1.0 on a uint16 returns
    // as 65535 and fails, and NaN fails because it equals nothing.
    if constexpr (std::is_floating_point_v<T>) return static_cast<double>(ClampToFloat(v)) == v;
    else if constexpr (std::is_same_v<T, uint64_t>) return static_cast<double>(SaturatingTruncToUInt64(v)) == v;
    else return static_cast<double>(static_cast<T>(SaturatingTruncToInt64(v))) == v;
  }
  bool CanHoldSigned(int64_t v) const override { return static_cast<int64_t>(static_cast<T>(v)) == v && (v >= 0 || std::is_signed_v<T>); }
  bool CanHoldUnsigned(uint64_t v) const override { return static_cast<uint64_t>(static_cast<T>(v)) == v && (std::is_unsigned_v<T> || static_cast<T>(v) >= 0); }
  void ExportText(const void* value, WideText& out) const override {
    // The split by sign lets a uint64 above 2^63 - 1 print as a positive number. An int8 widens to
    // 64 bits on the way, so it prints as digits and not as a character.
    if constexpr (std::is_signed_v<T>) out = SignedToText(Load(value));
    else out = UnsignedToText(Load(value));
  }
  void TypeName(WideText& out) const override { out = NumberKindTraits<T>::typeName; }
  int32_t ValueAlignment() const override { return alignof(T); }

  bool SerializeValue(Archive& archive, void* value) const override {
    if (archive.IsLoading()) ReadStoredBytes(archive, value, sizeof(T));
    else SerializeNumberBytes(archive, value, sizeof(T));
    return !archive.HasError();
  }

  // Any stored number, converted as the value type converts (an integer kind keeps the low bits).
  bool ConvertLoadedNumber(const PropertyTag& tag, Archive& archive, void* data, const void* defaults) const override {
    // An index past the member's array, such as 3 when the member now has two elements, is refused
    // before the archive or the data is touched.
    if (tag.index >= elementCount) return false;
    // True means the stored type was recognised and handed to a reader; it says nothing about the
    // archive's error state.
    switch (static_cast<StoredTypeNumber>(tag.type)) {
      case StoredTypeNumber::Int8: ReadStoredNumber<int8_t, T>(*this, archive, data, tag); return true;
      case StoredTypeNumber::Int16: ReadStoredNumber<int16_t, T>(*this, archive, data, tag); return true;
      case StoredTypeNumber::Int32: ReadStoredNumber<int32_t, T>(*this, archive, data, tag); return true;
      case StoredTypeNumber::Int64: ReadStoredNumber<int64_t, T>(*this, archive, data, tag); return true;
      case StoredTypeNumber::UInt16: ReadStoredNumber<uint16_t, T>(*this, archive, data, tag); return true;
      case StoredTypeNumber::UInt32: ReadStoredNumber<uint32_t, T>(*this, archive, data, tag); return true;
      case StoredTypeNumber::UInt64: ReadStoredNumber<uint64_t, T>(*this, archive, data, tag); return true;
      case StoredTypeNumber::Byte:
        // A plain stored byte is read as a signed 8-bit value, as the module's kinds do.
        if (!tag.HasEnumName()) { ReadStoredNumber<int8_t, T>(*this, archive, data, tag); return true; }
        // A byte saved with an enum name holds an enum value, so it shares the enum path.
        [[fallthrough]];
      case StoredTypeNumber::Enum: {
        const T v = static_cast<T>(ReadEnumValueAsByte(archive, defaults, tag));
        Store(ValuePtr(data, tag.index), v);
        return true;
      }
      // Stored types without a case, Float among them, are refused with nothing read.
      default:
        return false;
    }
  }

};

using Int8PropertyDescriptor = NumberPropertyDescriptor<int8_t>;
using Int16PropertyDescriptor = NumberPropertyDescriptor<int16_t>;
using UInt16PropertyDescriptor = NumberPropertyDescriptor<uint16_t>;
using Int64PropertyDescriptor = NumberPropertyDescriptor<int64_t>;
using UInt64PropertyDescriptor = NumberPropertyDescriptor<uint64_t>;
