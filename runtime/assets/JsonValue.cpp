/*
 * Turns JSON text into a tree of values that own their children, and writes such a tree back as
 * text. ParseJson feeds the library's parser events to RecordBuilder, which gathers children on a
 * stack and hands each closed container to MakeObject or MakeArray. MakeObject and Set keep an
 * object's members strictly ascending by key, and Find and Set depend on that for their binary
 * search. Copying and destroying walk the tree with a list of pending values instead of recursion.
 * Dump first rebuilds the tree as a library value.
 */
#include "runtime/assets/JsonValue.h"

#include <algorithm>
#include <cassert>
#include <functional>

// The one unit that sees the JSON library: it parses, and it writes (Dump).
#include <nlohmann/json.hpp>

namespace {

using Library = nlohmann::json;

// std::string compares its characters as unsigned bytes, the same order the string_view searches
// in Find and Set use. A change of order here has to be made in both of them too.
bool KeyLess(const JsonMember& a, const JsonMember& b) { return a.key < b.key; }

// Builds the records from the parser's events with a stack of the open containers, so nesting
// costs no call depth.
class RecordBuilder final : public nlohmann::json_sax<Library> {
 public:
  // notes may be null: then no depth is refused and no duplicate key is recorded.
  explicit RecordBuilder(JsonParseNotes* notes) : notes_(notes) {}
  // Moves the root out, so it gives the value once, after a parse that succeeded.
  JsonValue TakeRoot() { return std::move(root_); }

  // In this and the handlers below, true lets the parser go on and false ends the parse.
  bool null() override { return Add(JsonValue()); }
  bool boolean(bool value) override { return Add(JsonValue::MakeBoolean(value)); }
  bool number_integer(number_integer_t value) override { return Add(JsonValue::MakeSigned(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Add(JsonValue::MakeUnsigned(value)); }
  bool number_float(number_float_t value, const string_t&) override { return Add(JsonValue::MakeFloat(value)); }
  bool string(string_t& value) override { return Add(JsonValue::MakeString(std::move(value))); }
  bool binary(binary_t&) override { return false; }  // not in JSON text
  bool start_object(std::size_t) override {
    // Tested before the push, so open_.size() is the depth outside the new container: with
    // maxNesting 2 the third opening bracket is refused.
    if (TooDeep()) return false;
    open_.push_back(Open{true, {}, {}});
    return true;
  }
  // The member waits with a null value for the value that comes next.
  bool key(string_t& value) override {
    // Add fills the last member, also for a nested container: that one is popped before its value
    // is added, which leaves this member last again.
    open_.back().members.push_back(JsonMember{std::move(value), JsonValue()});
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override {
    if (TooDeep()) return false;
    open_.push_back(Open{false, {}, {}});
    return true;
  }
  bool end_array() override { return Close(); }
  // False makes sax_parse fail; the position and message of the error are dropped, and ParseJson
  // answers Discarded.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // A container not yet closed. Either items or members is filled, as object tells.
  struct Open {
    bool object = false;
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;
  };

  // Puts a finished value where it belongs. For {"a":[1]} the 1 goes to the array's items, the
  // closed array to the waiting member a, and the closed object, with the stack now empty, to
  // root_.
  bool Add(JsonValue value) {
    if (open_.empty()) root_ = std::move(value);
    else if (open_.back().object) open_.back().members.back().value = std::move(value);
    else open_.back().items.push_back(std::move(value));
    return true;
  }
  bool TooDeep() {
    if (!notes_ || notes_->maxNesting == 0 || open_.size() < notes_->maxNesting) return false;
    notes_->tooDeep = true;
    return true;
  }
  // The keys given twice in an object that is not already in key order (the parse keeps them all).
  void NoteDuplicates(const std::vector<JsonMember>& members) {
    if (!notes_ || members.size() < 2) return;
    // The views point into the members' keys, so this has to run before the members are moved
    // away.
    std::vector<std::string_view> keys;
    keys.reserve(members.size());
    for (const JsonMember& member : members) keys.push_back(member.key);
    // Strictly ascending keys cannot repeat, so a, b, c returns here without a sort; b, a and a, a
    // both go on.
    if (std::adjacent_find(keys.begin(), keys.end(), std::greater_equal<>()) == keys.end()) return;
    std::sort(keys.begin(), keys.end());
    for (auto at = keys.begin(); (at = std::adjacent_find(at, keys.end())) != keys.end();) {
      notes_->duplicateKeys.emplace_back(*at);
      // Jumps past the whole run, so a key given three times is noted once.
      at = std::upper_bound(at, keys.end(), *at);
    }
  }
  bool Close() {
    // Taken off the stack before Add, which would otherwise put the container into itself instead
    // of its parent.
    Open done = std::move(open_.back());
    open_.pop_back();
    if (done.object) NoteDuplicates(done.members);
    return Add(done.object ? JsonValue::MakeObject(std::move(done.members)) : JsonValue::MakeArray(std::move(done.items)));
  }

  JsonParseNotes* notes_;
  std::vector<Open> open_;
  JsonValue root_;
};

// Each number kind maps to the library's matching kind, so an Unsigned above the int64_t range is
// written unchanged.
Library ToLibrary(const JsonValue& value) {
  switch (value.GetType()) {
    case JsonValue::Type::Null: return Library();
    case JsonValue::Type::Boolean: return Library(value.AsBool());
    case JsonValue::Type::Signed: return Library(value.AsInt64());
    case JsonValue::Type::Unsigned: return Library(value.AsUInt64());
    case JsonValue::Type::Float: return Library(value.AsDouble());
    case JsonValue::Type::String: return Library(value.AsString());
    case JsonValue::Type::Array: {
      Library array = Library::array();
      for (const JsonValue& item : value.Items()) array.push_back(ToLibrary(item));
      return array;
    }
    case JsonValue::Type::Object: {
      Library object = Library::object();
      for (const JsonMember& member : value.Members()) object[member.key] = ToLibrary(member.value);
      return object;
    }
    case JsonValue::Type::Discarded: break;
  }
  return Library(Library::value_t::discarded);
}

}  // namespace

JsonValue::JsonValue(const JsonValue& other) {
  // Level by level with a list of the copies still to fill: the children of each are sized once,
  // so the addresses on the list stay good.
  std::vector<std::pair<const JsonValue*, JsonValue*>> pending{{&other, this}};
  while (!pending.empty()) {
    // A copy of the pair, since pending drops it next and may reallocate as children are added.
    const auto [from, to] = pending.back();
    pending.pop_back();
    if (const auto* items = std::get_if<std::vector<JsonValue>>(&from->value_)) {
      auto& copies = to->value_.emplace<std::vector<JsonValue>>(items->size());
      for (size_t i = 0; i < items->size(); ++i) pending.emplace_back(&(*items)[i], &copies[i]);
    } else if (const auto* members = std::get_if<std::vector<JsonMember>>(&from->value_)) {
      auto& copies = to->value_.emplace<std::vector<JsonMember>>(members->size());
      for (size_t i = 0; i < members->size(); ++i) {
        copies[i].key = (*members)[i].key;
        pending.emplace_back(&(*members)[i].value, &copies[i].value);
      }
    } else {
      to->value_ = from->value_;  // no children
    }
  }
}

JsonValue& JsonValue::operator=(const JsonValue& other) {
  // The copy is complete before the old tree goes, so other may be a value inside this tree, and a
  // copy that throws leaves this one as it was.
  if (this != &other) *this = JsonValue(other);
  return *this;
}

JsonValue::~JsonValue() {
  if (!HasChildren()) return;
  // Flattened one level at a time: each value taken from pending has lost its children when it
  // goes, so no destructor below this one has any to destroy.
  std::vector<JsonValue> pending;
  MoveChildrenTo(pending);
  while (!pending.empty()) {
    // Moved out of the list first, because MoveChildrenTo pushes to the same list. For [[[1]]] the
    // root hands over [[1]], that hands over [1], and the 1 is dropped with its array's clear.
    JsonValue last = std::move(pending.back());
    pending.pop_back();
    last.MoveChildrenTo(pending);
  }
}

// An empty array or object counts as childless; this is what ends the destructor's work.
bool JsonValue::HasChildren() const {
  if (const auto* items = std::get_if<std::vector<JsonValue>>(&value_)) return !items->empty();
  if (const auto* members = std::get_if<std::vector<JsonMember>>(&value_)) return !members->empty();
  return false;
}

void JsonValue::MoveChildrenTo(std::vector<JsonValue>& pending) {
  if (auto* items = std::get_if<std::vector<JsonValue>>(&value_)) {
    for (JsonValue& item : *items)
      if (item.HasChildren()) pending.push_back(std::move(item));
    // The elements moved to pending are empty by now, so destroying them here goes no deeper.
    items->clear();
  } else if (auto* members = std::get_if<std::vector<JsonMember>>(&value_)) {
    for (JsonMember& member : *members)
      if (member.value.HasChildren()) pending.push_back(std::move(member.value));
    members->clear();
  }
}

// Naming the alternative in these makers fixes the kind, where a plain conversion would leave the
// variant to choose one.
JsonValue JsonValue::MakeBoolean(bool value) { return JsonValue(Value(std::in_place_type<bool>, value)); }
JsonValue JsonValue::MakeSigned(int64_t value) { return JsonValue(Value(std::in_place_type<int64_t>, value)); }
JsonValue JsonValue::MakeUnsigned(uint64_t value) { return JsonValue(Value(std::in_place_type<uint64_t>, value)); }
JsonValue JsonValue::MakeFloat(double value) { return JsonValue(Value(std::in_place_type<double>, value)); }
JsonValue JsonValue::MakeString(std::string value) {
  return JsonValue(Value(std::in_place_type<std::string>, std::move(value)));
}
JsonValue JsonValue::MakeArray(std::vector<JsonValue> items) {
  return JsonValue(Value(std::in_place_type<std::vector<JsonValue>>, std::move(items)));
}
JsonValue JsonValue::MakeDiscarded() { return JsonValue(Value(std::in_place_type<DiscardedMark>)); }

JsonValue JsonValue::MakeObject(std::vector<JsonMember> members) {
  // Finds the first neighbours that are not strictly ascending, equal keys included; without any,
  // the members are kept as they are and the sort is skipped.
  const bool ordered = std::adjacent_find(members.begin(), members.end(), [](const JsonMember& a, const JsonMember& b) {
                         return !KeyLess(a, b);
                       }) == members.end();
  if (ordered) return JsonValue(Value(std::in_place_type<std::vector<JsonMember>>, std::move(members)));
  // Has to be stable: equal keys keep their given order, so the last of a run is the one given
  // last.
  std::stable_sort(members.begin(), members.end(), &KeyLess);
  // Of a run of equal keys the last stays, as a later assignment to a map's key would leave it.
  size_t kept = 0;
  for (size_t i = 0; i < members.size(); ++i) {
    // Given a:1, b:2, a:3, the sort makes a:1, a:3, b:2. The first is skipped, a:3 moves to place
    // 0 and b:2 to place 1, and the erase cuts the rest.
    if (i + 1 < members.size() && members[i].key == members[i + 1].key) continue;
    // The test avoids moving a member onto itself.
    if (kept != i) members[kept] = std::move(members[i]);
    ++kept;
  }
  members.erase(members.begin() + static_cast<std::ptrdiff_t>(kept), members.end());
  return JsonValue(Value(std::in_place_type<std::vector<JsonMember>>, std::move(members)));
}

const char* JsonValue::TypeName() const {
  switch (GetType()) {
    case Type::Null: return "null";
    case Type::Boolean: return "boolean";
    case Type::Signed:
    case Type::Unsigned:
    case Type::Float: return "number";
    case Type::String: return "string";
    case Type::Array: return "array";
    case Type::Object: return "object";
    case Type::Discarded: break;
  }
  return "discarded";
}

bool JsonValue::AsBool() const {
  const bool* value = std::get_if<bool>(&value_);
  return value && *value;
}

namespace {

// The variant's type is deduced because its name is private to JsonValue and this helper is
// outside the class.
template <class T, class Value>
T NumberAs(const Value& value) {
  if (const auto* v = std::get_if<int64_t>(&value)) return static_cast<T>(*v);
  if (const auto* v = std::get_if<uint64_t>(&value)) return static_cast<T>(*v);
  if (const auto* v = std::get_if<double>(&value)) return static_cast<T>(*v);
  // A boolean ends here as well: true reads as 0, not 1.
  return T{};
}

}  // namespace

int64_t JsonValue::AsInt64() const { return NumberAs<int64_t>(value_); }
uint64_t JsonValue::AsUInt64() const { return NumberAs<uint64_t>(value_); }
double JsonValue::AsDouble() const { return NumberAs<double>(value_); }
float JsonValue::AsFloat() const { return NumberAs<float>(value_); }

const std::string& JsonValue::AsString() const {
  // Static, so the reference stays good after the call; Items and Members do the same.
  static const std::string kNone;
  const std::string* value = std::get_if<std::string>(&value_);
  return value ? *value : kNone;
}

const std::vector<JsonValue>& JsonValue::Items() const {
  static const std::vector<JsonValue> kNone;
  const auto* items = std::get_if<std::vector<JsonValue>>(&value_);
  return items ? *items : kNone;
}

const std::vector<JsonMember>& JsonValue::Members() const {
  static const std::vector<JsonMember> kNone;
  const auto* members = std::get_if<std::vector<JsonMember>>(&value_);
  return members ? *members : kNone;
}

// The pointer leads into the object's own list, so a later Set that inserts a member can leave it
// dangling.
const JsonValue* JsonValue::Find(std::string_view key) const {
  const std::vector<JsonMember>& members = Members();
  const auto found = std::lower_bound(members.begin(), members.end(), key,
                                      [](const JsonMember& member, std::string_view k) { return std::string_view(member.key) < k; });
  // The search stops at the first key not less than the wanted one, which may be a greater one: b
  // looked up among a and c lands on c.
  return found != members.end() && found->key == key ? &found->value : nullptr;
}

JsonValue& JsonValue::operator[](size_t index) {
  auto* items = std::get_if<std::vector<JsonValue>>(&value_);
  assert(items && index < items->size());
  return (*items)[index];
}

void JsonValue::Set(std::string_view key, JsonValue value) {
  if (IsNull()) value_.emplace<std::vector<JsonMember>>();
  auto* members = std::get_if<std::vector<JsonMember>>(&value_);
  assert(members);
  // Where asserts are compiled out, a value that is neither null nor an object stays unchanged.
  if (!members) return;
  const auto at = std::lower_bound(members->begin(), members->end(), key,
                                   [](const JsonMember& member, std::string_view k) { return std::string_view(member.key) < k; });
  // at is the key's sorted place, so inserting there keeps the order Find needs.
  if (at != members->end() && at->key == key) at->value = std::move(value);
  else members->insert(at, JsonMember{std::string(key), std::move(value)});
}

std::string JsonValue::Dump(int indent) const {
  // Strings come from the parser (checked UTF-8); replace keeps a made-up one from throwing.
  return ToLibrary(*this).dump(indent, ' ', false, Library::error_handler_t::replace);
}

// Notes are added to and not reset here, so a fresh set is needed for each parse. After a
// Discarded answer, tooDeep tells a refused depth from text that is not JSON.
JsonValue ParseJson(std::string_view text, JsonParseNotes* notes) {
  RecordBuilder builder(notes);
  if (!Library::sax_parse(text, &builder)) return JsonValue::MakeDiscarded();
  return builder.TakeRoot();
}
