#pragma once
// JsonValue: a JSON document as our own records, so that the JSON library stays inside
// JsonValue.cpp. ParseJson is the one place where text becomes records (a bound on size or depth
// belongs there). The records keep what the library's parser makes of the text: an object's
// members sorted by key (byte order), a key given twice holding its later value; an integer
// written with a minus sign Signed, one without Unsigned, a number with a fraction or an
// exponent, or an integer too large for 64 bits, Float.
//
// A value owns its children. Copying copies the whole tree and destroying one takes a few calls,
// however deep the tree is nested. Reading a value as a kind it does not hold
// answers the neutral value (false, 0, an empty text or list).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct JsonMember;

class JsonValue {
 public:
  // In the order of the kinds' alternatives below. Discarded is the answer to text that does not
  // parse.
  enum class Type : uint8_t { Null, Boolean, Signed, Unsigned, Float, String, Array, Object, Discarded };

  JsonValue() = default;  // null
  JsonValue(const JsonValue& other);
  JsonValue(JsonValue&&) noexcept = default;
  JsonValue& operator=(const JsonValue& other);
  JsonValue& operator=(JsonValue&&) noexcept = default;
  ~JsonValue();

  static JsonValue MakeBoolean(bool value);
  static JsonValue MakeSigned(int64_t value);
  static JsonValue MakeUnsigned(uint64_t value);
  static JsonValue MakeFloat(double value);
  static JsonValue MakeString(std::string value);
  static JsonValue MakeArray(std::vector<JsonValue> items);
  // Members in any order; sorted here, and of a key given twice the later value stays.
  static JsonValue MakeObject(std::vector<JsonMember> members);
  static JsonValue MakeDiscarded();

  Type GetType() const { return static_cast<Type>(value_.index()); }
  bool IsNull() const { return GetType() == Type::Null; }
  bool IsBoolean() const { return GetType() == Type::Boolean; }
  bool IsNumber() const { return IsInteger() || IsFloat(); }
  bool IsInteger() const { return GetType() == Type::Signed || GetType() == Type::Unsigned; }  // either sign
  bool IsUnsigned() const { return GetType() == Type::Unsigned; }
  bool IsFloat() const { return GetType() == Type::Float; }
  bool IsString() const { return GetType() == Type::String; }
  bool IsArray() const { return GetType() == Type::Array; }
  bool IsObject() const { return GetType() == Type::Object; }
  bool IsDiscarded() const { return GetType() == Type::Discarded; }
  // "null", "boolean", "number", "string", "array", "object" or "discarded" (problem texts use it).
  const char* TypeName() const;

  bool AsBool() const;
  // A number converted from the kind it holds, as a C++ conversion does (a Float read as an integer
  // is cut towards zero); 0 for anything that is not a number.
  int64_t AsInt64() const;
  uint64_t AsUInt64() const;
  double AsDouble() const;
  float AsFloat() const;
  const std::string& AsString() const;

  // An array's elements; empty for anything else.
  const std::vector<JsonValue>& Items() const;
  // An object's members in key order; empty for anything else.
  const std::vector<JsonMember>& Members() const;
  // The member of that key; null when there is none or this is not an object.
  const JsonValue* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }

  // Editing, for tools and tests that change a document and write it back. The element of an
  // array (this must be one, and index within it).
  JsonValue& operator[](size_t index);
  // Adds or replaces an object's member (a null becomes an empty object first).
  void Set(std::string_view key, JsonValue value);

  // The text the JSON library writes for the value: compact for indent -1, else one element a
  // line, indented by that many spaces a level.
  std::string Dump(int indent = -1) const;

 private:
  struct DiscardedMark {};
  using Value = std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, std::vector<JsonValue>,
                             std::vector<JsonMember>, DiscardedMark>;
  explicit JsonValue(Value value) : value_(std::move(value)) {}
  bool HasChildren() const;
  // Moves the children that have children themselves to pending and drops the rest.
  void MoveChildrenTo(std::vector<JsonValue>& pending);

  Value value_;
};

struct JsonMember {
  std::string key;
  JsonValue value;
};

// Data files nest arrays and objects no deeper than this: hand-written data nests a few dozen
// levels at most (our bound).
inline constexpr size_t kMaxJsonNesting = 1000;

// What a parse is asked to bound, and what it saw besides the value.
struct JsonParseNotes {
  size_t maxNesting = 0;                    // 0: any depth
  bool tooDeep = false;                     // nested deeper than maxNesting (the value is Discarded)
  std::vector<std::string> duplicateKeys;  // keys given twice in one object (the later value stays)
};

// The one entry from text to records. Discarded when the text is not one JSON value (also for
// text after the value) or nests deeper than the notes allow.
JsonValue ParseJson(std::string_view text, JsonParseNotes* notes = nullptr);
