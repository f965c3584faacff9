/*
 * Writes JSON values into reflected members in memory. SetValueFromJson chooses by the
 * descriptor's kind how to check and store a value; it calls itself for array elements and map
 * entries, and SetMemberFromJsonByName for struct fields, which calls it back. A failure returns
 * false, and the levels it passes on the way out put an index, key or field name in front of the
 * reason, so the text reads as a path. A separate process-wide list holds number ranges; the
 * setters do not consult it, so a caller that wants them kept calls CheckDataNumberRange itself.
 */
#include "runtime/assets/JsonValueReader.h"

#include <cmath>
#include <limits>

#include "runtime/assets/AssetRegistry.h"
#include "runtime/assets/JsonValue.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/object/LazyObjectReference.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/reflect/ArrayPropertyDescriptor.h"
#include "runtime/reflect/BoolPropertyDescriptor.h"
#include "runtime/reflect/BytePropertyDescriptor.h"
#include "runtime/reflect/ClassRefPropertyDescriptor.h"
#include "runtime/reflect/EnumDescriptor.h"
#include "runtime/reflect/EnumPropertyDescriptor.h"
#include "runtime/reflect/MapPropertyDescriptor.h"
#include "runtime/reflect/ObjectRefPropertyDescriptor.h"
#include "runtime/reflect/PropertyDescriptor.h"
#include "runtime/reflect/PropertyOwner.h"
#include "runtime/reflect/StructDescriptor.h"
#include "runtime/reflect/StructPropertyDescriptor.h"

namespace {

// Replaces whatever error held and returns false, so a check can fail in one return statement.
bool Fail(std::string& error, const std::string& what) {
  error = what;
  return false;
}

// A std::string rather than the plain pointer, so that a literal can be joined to it with +.
std::string TypeOf(const JsonValue& value) { return value.TypeName(); }

// Integers in [lowest, highest] of the integer kinds.
bool SetInteger(const PropertyDescriptor& kind, void* value, const JsonValue& j, int64_t lowest, uint64_t highest,
                std::string& error) {
  // Has to come before the IsInteger test, which holds for Unsigned too: a number above INT64_MAX
  // would otherwise be read as signed.
  if (j.IsUnsigned()) {
    const uint64_t v = j.AsUInt64();
    if (v > highest) return Fail(error, "number " + j.Dump() + " is out of range");
    kind.SetUnsigned(value, v);
    return true;
  }
  if (j.IsInteger()) {
    const int64_t v = j.AsInt64();
    // highest is unsigned so that UInt64 can pass its full range. Only a positive v is compared
    // with it, as a negative one would turn into a huge number: for Int8, -5 passes the lower
    // bound of -128 and skips the upper test.
    if (v < lowest || (v > 0 && static_cast<uint64_t>(v) > highest)) return Fail(error, "number " + j.Dump() + " is out of range");
    kind.SetSigned(value, v);
    return true;
  }
  // A Float is refused even when it is whole, such as 1.0 or 1e3, and the message shows the number
  // because its type name alone would not explain the refusal.
  return Fail(error, "expects an integer, not " + (j.IsNumber() ? "the number " + j.Dump() : TypeOf(j)));
}

bool SetEnumerator(const PropertyDescriptor& kind, void* value, const EnumDescriptor* enumeration, const JsonValue& j,
                   std::string& error) {
  if (!j.IsString()) return Fail(error, "expects an enumerator name, not " + TypeOf(j));
  int64_t v = 0;
  // A descriptor without an enumeration fails like an unknown name.
  if (!enumeration || !enumeration->FindValue(j.AsString(), &v)) return Fail(error, "unknown enumerator " + j.Dump());
  kind.SetSigned(value, v);
  return true;
}

// Passes the text on as it is; unlike the ObjectRef and ClassRef cases, nothing is looked up here
// for the lazy references.
bool SetText(const PropertyDescriptor& kind, void* value, const JsonValue& j, std::string& error) {
  if (!j.IsString()) return Fail(error, "expects a string, not " + TypeOf(j));
  kind.SetFromText(value, WideText::FromUtf8(j.AsString()));
  return true;
}

}  // namespace

bool SetValueFromJson(const PropertyDescriptor& kind, void* value, const JsonValue& j, std::string& error) {
  // The casts in the cases below rely on Kind() matching the descriptor's actual class.
  switch (kind.Kind()) {
    case PropertyKind::Bool:
      if (!j.IsBoolean()) return Fail(error, "expects true or false, not " + TypeOf(j));
      static_cast<const BoolPropertyDescriptor&>(kind).SetBool(value, j.AsBool());
      return true;
    case PropertyKind::Byte: {
      const auto& byteKind = static_cast<const BytePropertyDescriptor&>(kind);
      // A byte with an enumeration takes a name or a plain number from 0 to 255; without one, a
      // string gets the integer error.
      if (byteKind.enumeration && j.IsString()) return SetEnumerator(kind, value, byteKind.enumeration, j, error);
      return SetInteger(kind, value, j, 0, 255, error);
    }
    case PropertyKind::Int8: return SetInteger(kind, value, j, INT8_MIN, INT8_MAX, error);
    case PropertyKind::Int16: return SetInteger(kind, value, j, INT16_MIN, INT16_MAX, error);
    case PropertyKind::UInt16: return SetInteger(kind, value, j, 0, UINT16_MAX, error);
    case PropertyKind::Int32: return SetInteger(kind, value, j, INT32_MIN, INT32_MAX, error);
    case PropertyKind::UInt32: return SetInteger(kind, value, j, 0, UINT32_MAX, error);
    case PropertyKind::Int64: return SetInteger(kind, value, j, INT64_MIN, INT64_MAX, error);
    case PropertyKind::UInt64: return SetInteger(kind, value, j, 0, UINT64_MAX, error);
    case PropertyKind::Float: {
      if (!j.IsNumber()) return Fail(error, "expects a number, not " + TypeOf(j));
      const double v = j.AsDouble();
      // Refuses a finite double that a float cannot hold: 1e39 fails, 3e38 passes. Infinity and
      // NaN are not covered by this test.
      if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) return Fail(error, "number " + j.Dump() + " is out of range");
      kind.SetDouble(value, v);
      return true;
    }
    case PropertyKind::Enum:
      // Unlike Byte, this kind takes names only, no numbers.
      return SetEnumerator(kind, value, static_cast<const EnumPropertyDescriptor&>(kind).enumeration, j, error);
    case PropertyKind::Name:
    case PropertyKind::Text:
    case PropertyKind::DisplayText:
    case PropertyKind::LazyObjectRef:
    case PropertyKind::LazyClassRef:
      return SetText(kind, value, j, error);
    case PropertyKind::ObjectRef:
    case PropertyKind::WeakObjectRef: {
      const auto& objectKind = static_cast<const ObjectRefPropertyDescriptor&>(kind);
      // JSON null is how data clears a reference; a path that yields no object is an error and
      // leaves the reference alone.
      if (j.IsNull()) {
        objectKind.SetObjectValue(value, nullptr);
        return true;
      }
      if (!j.IsString()) return Fail(error, "expects an object path, not " + TypeOf(j));
      ObjectBase* object = LoadObjectByPath(WideText::FromUtf8(j.AsString()), objectKind.referencedClass);
      if (!object) return Fail(error, "no object of the member's class at " + j.Dump());
      objectKind.SetObjectValue(value, object);
      return true;
    }
    case PropertyKind::ClassRef: {
      if (j.IsNull()) {
        *static_cast<ClassRecord**>(value) = nullptr;
        return true;
      }
      if (!j.IsString()) return Fail(error, "expects a class name, not " + TypeOf(j));
      const auto& classKind = static_cast<const ClassRefPropertyDescriptor&>(kind);
      // A class name, or the object path of a class file (loaded on the way).
      ClassRecord* cls = LoadClassByPath(WideText::FromUtf8(j.AsString()), classKind.requiredBase);
      if (!cls) return Fail(error, "no class " + j.Dump() + " of the required base");
      *static_cast<ClassRecord**>(value) = cls;
      return true;
    }
    case PropertyKind::Array: {
      if (!j.IsArray()) return Fail(error, "expects an array, not " + TypeOf(j));
      const auto& arrayKind = static_cast<const ArrayPropertyDescriptor&>(kind);
      const PropertyDescriptor* inner = arrayKind.Inner();
      // Checked before the size is narrowed to the int32_t that setNum takes.
      if (j.Items().size() > static_cast<size_t>(INT32_MAX)) return Fail(error, "array is too long");
      arrayKind.operations->setNum(value, static_cast<int32_t>(j.Items().size()));
      // Fetched after setNum, since resizing can move the elements.
      auto* elements = static_cast<uint8_t*>(arrayKind.operations->data(value));
      for (size_t i = 0; i < j.Items().size(); ++i) {
        // Elements lie elementSize bytes apart. The first failure ends the loop, with the array
        // already resized and the earlier elements written.
        if (!SetValueFromJson(*inner, elements + i * static_cast<size_t>(inner->elementSize), j.Items()[i], error)) {
          error = "[" + std::to_string(i) + "]: " + error;
          return false;
        }
      }
      return true;
    }
    case PropertyKind::Map: {
      if (!j.IsObject()) return Fail(error, "expects an object of key/value pairs, not " + TypeOf(j));
      const auto& mapKind = static_cast<const MapPropertyDescriptor&>(kind);
      // The map is replaced, not merged: entries from before do not survive.
      mapKind.operations->empty(value);
      for (const JsonMember& member : j.Members()) {
        const PropertyDescriptor& key = *mapKind.Key();
        // Scratch room for one key, with 16 spare bytes to align it.
        std::vector<uint8_t> keyStorage(static_cast<size_t>(key.elementSize) + 16);
        // Rounds up to a multiple of 16: an address 8 past one moves by 8, an aligned one by 0.
        // The step is at most 15, so the key still fits.
        void* keyValue = keyStorage.data() + (16 - reinterpret_cast<uintptr_t>(keyStorage.data()) % 16) % 16;
        key.InitializeValue(keyValue);
        // Keys are JSON strings; numeric keys are read from their text.
        const JsonValue keyJson = key.Kind() != PropertyKind::Name && key.Kind() != PropertyKind::Text
                                      ? ParseJson(member.key)
                                      : JsonValue::MakeString(member.key);
        // The entry is added only once its key has been read, and the value is then written
        // straight into the place that add returns.
        const bool ok = SetValueFromJson(key, keyValue, keyJson, error) &&
                        SetValueFromJson(*mapKind.Value(), mapKind.operations->add(value, keyValue), member.value, error);
        // Runs whether or not the entry was read, to match InitializeValue; this is why the result
        // is held in ok instead of returning at once.
        key.DestroyValue(keyValue);
        if (!ok) {
          error = "[" + member.key + "]: " + error;
          return false;
        }
      }
      return true;
    }
    case PropertyKind::Struct: {
      if (!j.IsObject()) return Fail(error, "expects an object, not " + TypeOf(j));
      const StructDescriptor* type = static_cast<const StructPropertyDescriptor&>(kind).structType;
      // Fields the JSON does not mention keep their present values. The first bad or unknown field
      // ends the loop, with those before it in key order already set.
      for (const JsonMember& member : j.Members())
        if (!SetMemberFromJsonByName(type->AllMembers(), value, member.key, member.value, error)) return false;
      return true;
    }
    case PropertyKind::Delegate:
    case PropertyKind::MulticastEvent:
      return Fail(error, "bindings cannot be set from data");
  }
  // A kind without a case above is reported instead of being passed over.
  return Fail(error, "unsupported member kind");
}

bool SetMemberFromJsonByName(const std::vector<PropertyDescriptor*>& members, void* data, std::string_view name,
                             const JsonValue& j, std::string& error) {
  // A string_view need not end in a zero, which the c_str() handed to NamesEqual does.
  const std::string key(name);
  for (PropertyDescriptor* member : members) {
    if (!NamesEqual(member->name, key.c_str())) continue;
    std::string inner;
    bool ok = true;
    // A fixed array may be given fewer values than it has: [1, 2] for three elements sets the
    // first two and leaves the third.
    if (member->elementCount > 1) {
      if (!j.IsArray() || j.Items().size() > static_cast<size_t>(member->elementCount)) {
        ok = false;
        inner = "expects an array of at most " + std::to_string(member->elementCount) + " values";
      }
      for (size_t i = 0; ok && i < j.Items().size(); ++i) {
        ok = SetValueFromJson(*member, member->ValuePtr(data, static_cast<int32_t>(i)), j.Items()[i], inner);
      }
    } else {
      ok = SetValueFromJson(*member, member->ValuePtr(data), j, inner);
    }
    // The nested reason is kept in inner, so the field name goes in front once, as in "field 'A':
    // [2]: expects true or false, not null".
    if (!ok) error = "field '" + key + "': " + inner;
    return ok;
  }
  // A name that matches no member is an error, so a misspelt field does not go unnoticed.
  error = "field '" + key + "': unknown field";
  return false;
}

namespace {

// Both bounds belong to the range.
struct DataNumberRange {
  const ClassRecord* cls;
  std::string member;
  double lowest;
  double highest;
};

std::vector<DataNumberRange>& DataNumberRanges() {
  // Made at the first call, so a registration during static initialization finds it whatever the
  // order of the units, and not destroyed at exit.
  static auto* ranges = new std::vector<DataNumberRange>;
  return *ranges;
}

std::string NumberText(double v) {
  // to_string writes six decimals: 0.5 comes as 0.500000 and is cut to 0.5; 100 comes as
  // 100.000000, is cut to "100." and then loses the point. The point keeps the zeros of 100
  // itself.
  std::string text = std::to_string(v);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

// A second range for the same member is added beside the first, and a value then has to meet both.
// The constant true lets a call initialize a static variable.
bool RegisterDataNumberRange(const ClassRecord* cls, const char* member, double lowest, double highest) {
  DataNumberRanges().push_back({cls, member, lowest, highest});
  return true;
}

bool CheckDataNumberRange(const ClassRecord* cls, std::string_view member, const JsonValue& value, std::string& error) {
  // A value of another type passes, since its type is checked when it is set.
  if (!value.IsNumber()) return true;
  for (const DataNumberRange& range : DataNumberRanges()) {
    const std::string name(member);
    if (!ClassRecordChainTest(cls, range.cls) || !NamesEqual(range.member.c_str(), name.c_str())) continue;
    const double v = value.AsDouble();
    // Goes on to the next range rather than returning, because a base class may have registered
    // one for the same member.
    if (v >= range.lowest && v <= range.highest) continue;
    error = "field '" + name + "': number " + value.Dump() + " is out of range (" + NumberText(range.lowest) + " to " +
            NumberText(range.highest) + ")";
    return false;
  }
  return true;
}
