/*
 * Turns a typed command line into a function call on a command-set object. The text is split into
 * words, the first word is looked up as a function of the set's class, and the rest are test-read
 * against the parameter kinds. Only when all of them pass does the run step read them again, this
 * time into a parameter block that goes to ProcessEvent. Parsing needs just the class, so a text
 * can be checked without a set object. Both passes use the same word readers, so a word accepted
 * by the first gives the second its value.
 */
#include "runtime/world/DebugCommandSet.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/TextEncoding.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/object/NameValue.h"
#include "runtime/platform/QuoteForDisplay.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/FunctionDescriptor.h"
#include "runtime/reflect/ProcessEvent.h"
#include "runtime/world/PlayerControl.h"

GW_DESCRIBE_CLASS(DebugCommandSet, d) { (void)d; }

// The class test comes before the cast, so a set created inside another kind of object gives null
// and not a wrongly typed pointer.
PlayerControl* DebugCommandSet::GetOwnerControl() const {
  ObjectBase* owner = GetOwner();
  return ClassChainTest(owner, PlayerControl::StaticClass()) ? static_cast<PlayerControl*>(owner) : nullptr;
}

World* DebugCommandSet::GetWorld() const {
  ObjectBase* owner = GetOwner();
  return owner ? owner->GetWorld() : nullptr;
}

namespace {

// Holds a getter and not the class itself, so the class is asked for at each
// GetDebugCommandSetClass call, not at registration.
ClassRecord* (*gSetClassGetter)() = nullptr;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Words of the command text; false for a quote that does not close.
bool SplitWords(std::u16string_view text, std::vector<std::u16string>& words) {
  // A quote opens a quoted word only where a word starts: "a b" is one word, while x"a b" splits
  // into x"a and b". An empty pair of quotes still adds an empty word, which counts as an
  // argument.
  size_t i = 0;
  while (i < text.size()) {
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    std::u16string word;
    if (text[i] == u'"') {
      const size_t end = text.find(u'"', i + 1);
      if (end == std::u16string_view::npos) return false;
      word.assign(text.substr(i + 1, end - i - 1));
      // Goes past the closing quote. What follows starts a new word even without a blank, so "a"b
      // gives a and b.
      i = end + 1;
    } else {
      while (i < text.size() && !IsBlank(text[i])) word.push_back(text[i++]);
    }
    words.push_back(std::move(word));
  }
  return true;
}

bool IsAsciiDigits(std::u16string_view text) {
  if (text.empty()) return false;
  for (char16_t c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// A whole decimal word with an optional sign, within [low, high].
bool ReadInteger(std::u16string_view word, int64_t low, int64_t high, int64_t& value) {
  bool negative = false;
  if (!word.empty() && (word[0] == u'-' || word[0] == u'+')) {
    negative = word[0] == u'-';
    word.remove_prefix(1);
  }
  // At most 12 digits keeps the sum below 10^12, well inside int64, so the loop cannot overflow
  // and the range test sees the true number. A lone sign fails here, as no digits are left.
  if (!IsAsciiDigits(word) || word.size() > 12) return false;
  int64_t v = 0;
  for (char16_t c : word) v = v * 10 + (c - u'0');
  // The sign goes on before the range test, so -2147483648 passes for an int32 while 2147483648 is
  // refused.
  if (negative) v = -v;
  if (v < low || v > high) return false;
  value = v;
  return true;
}

bool ReadFloat(std::u16string_view word, float& value) {
  if (word.empty() || word.size() > 40) return false;
  std::string narrow;
  for (char16_t c : word) {
    // Keeps out spellings that strtod itself would take, such as inf, nan, hexadecimal numbers and
    // leading blanks.
    if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E')) return false;
    narrow.push_back(static_cast<char>(c));
  }
  char* end = nullptr;
  errno = 0;
  const double d = std::strtod(narrow.c_str(), &end);
  // The whole word must be used up, so 1.5e and 1-2 fail. The size is tested as a double, because
  // 1e39 is finite there but too large for a float.
  if (end != narrow.c_str() + narrow.size() || errno == ERANGE || !std::isfinite(d) ||
      std::fabs(d) > std::numeric_limits<float>::max())
    return false;
  value = static_cast<float>(d);
  return true;
}

bool ReadBool(std::u16string_view word, bool& value) {
  std::u16string lower(word);
  for (char16_t& c : lower)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  // The comma stores the value and then returns true for "it reads", so the word false also counts
  // as read.
  if (lower == u"1" || lower == u"true") return value = true, true;
  if (lower == u"0" || lower == u"false") return value = false, true;
  return false;
}

// A text argument: bounded, printable characters only (no control characters, no lone halves of
// a surrogate pair), so nothing odd reaches the save data or a report line.
bool IsPlainText(std::u16string_view word) {
  if (word.size() > kMaxDebugArgumentLength) return false;
  for (char16_t c : word)
    if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF)) return false;
  return true;
}

const char* KindWord(PropertyKind kind) {
  switch (kind) {
    case PropertyKind::Int32: return "a whole number";
    case PropertyKind::Float: return "a finite number";
    case PropertyKind::Bool: return "0, 1, true or false";
    case PropertyKind::Byte: return "a number from 0 to 255";
    default: return "a plain text of at most 64 printable characters";
  }
}

// A trial read whose values are thrown away. Each kind must use the same reader and bounds here as
// in WriteArgument, or a word could pass here and fail there.
bool ArgumentReads(const PropertyDescriptor& parameter, std::u16string_view word) {
  int64_t number = 0;
  float f = 0.0f;
  bool b = false;
  switch (parameter.Kind()) {
    case PropertyKind::Int32:
      return ReadInteger(word, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), number);
    case PropertyKind::Byte: return ReadInteger(word, 0, 255, number);
    case PropertyKind::Float: return ReadFloat(word, f);
    case PropertyKind::Bool: return ReadBool(word, b);
    // A name needs at least one character, while a text may be empty, typed as a pair of quotes.
    case PropertyKind::Name: return !word.empty() && IsPlainText(word);
    case PropertyKind::Text: return IsPlainText(word);
    default: return false;  // a command with another kind of parameter cannot be typed
  }
}

// Relies on ArgumentReads having passed for this word: the readers' results are ignored, and a
// whole number that did not read would be written as 0.
void WriteArgument(ParameterBlock& block, const PropertyDescriptor& parameter, std::u16string_view word) {
  int64_t number = 0;
  switch (parameter.Kind()) {
    case PropertyKind::Int32:
      ReadInteger(word, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), number);
      block.At<int32_t>(parameter.offset) = static_cast<int32_t>(number);
      break;
    case PropertyKind::Byte:
      ReadInteger(word, 0, 255, number);
      block.At<uint8_t>(parameter.offset) = static_cast<uint8_t>(number);
      break;
    case PropertyKind::Float: ReadFloat(word, block.At<float>(parameter.offset)); break;
    case PropertyKind::Bool: ReadBool(word, block.At<bool>(parameter.offset)); break;
    case PropertyKind::Name: block.At<NameValue>(parameter.offset) = NameValue(word); break;
    case PropertyKind::Text: block.At<WideText>(parameter.offset) = WideText(word); break;
    default: break;
  }
}

}  // namespace

std::string QuoteDebugCommandText(std::u16string_view text) {
  if (text.size() <= kMaxDebugArgumentLength) return QuoteForDisplay(text);
  // A text of 100 characters shows its first 64 and then the note of 100 characters; when the 64th
  // is the first half of a pair, 63 are shown.
  std::size_t cut = kMaxDebugArgumentLength;
  if (text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) --cut;  // never half a pair
  return QuoteForDisplay(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " characters)";
}

bool ParseDebugCommand(ClassRecord* setClass, std::u16string_view text, DebugCommandCall& out, std::string& error) {
  // Cleared first, so a failed parse leaves a call without a function, which RunDebugCommand
  // ignores.
  out = DebugCommandCall();
  std::vector<std::u16string> words;
  if (!SplitWords(text, words)) {
    error = "command " + QuoteDebugCommandText(text) + " has a quote that does not close";
    return false;
  }
  if (words.empty()) {
    error = "empty command";
    return false;
  }
  const std::u16string& name = words.front();
  const FunctionDescriptor* function = nullptr;
  // Only a plain word can name a command: looking it up must not make new names from odd input.
  if (setClass && IsPlainText(name) && !name.empty()) function = FindFunctionByName(setClass, NameValue(name));
  // A function that has no native code, returns a value or is an event gets the same answer as a
  // name that does not exist.
  if (!function || !function->HasNativeImplementation() || function->returnValue ||
      (function->functionFlags & FunctionFlag_Event)) {
    error = "unknown debug command " + QuoteDebugCommandText(name);
    return false;
  }
  const int32_t count = function->NumParameters();
  // The command's name is one of the words, hence the minus one: three words fit a function of two
  // parameters.
  if (static_cast<int32_t>(words.size()) - 1 != count) {
    error = "debug command " + QuoteDebugCommandText(name) + " takes " + std::to_string(count) + " argument(s), not " +
            std::to_string(words.size() - 1);
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    const PropertyDescriptor& parameter = *function->Parameter(i);
    const std::u16string& word = words[static_cast<size_t>(i) + 1];
    if (!ArgumentReads(parameter, word)) {
      error = "debug command " + QuoteDebugCommandText(name) + ": argument " + std::to_string(i + 1) + " " +
              QuoteDebugCommandText(word) + " is not " + KindWord(parameter.Kind());
      return false;
    }
  }
  // Filled in only after the last argument has read. The words are copies, so the call does not
  // need the text to stay alive.
  out.function = function;
  out.arguments.assign(words.begin() + 1, words.end());
  return true;
}

// Takes one word per parameter by index, so the call must come from a ParseDebugCommand that
// succeeded.
void RunDebugCommand(DebugCommandSet* set, const DebugCommandCall& call) {
  if (!set || !call.function) return;
  ParameterBlock block(*call.function);
  for (int32_t i = 0; i < call.function->NumParameters(); ++i)
    WriteArgument(block, *call.function->Parameter(i), call.arguments[static_cast<size_t>(i)]);
  ProcessEvent(set, call.function, block.Data());
}

bool RunDebugCommandText(DebugCommandSet* set, std::u16string_view text, std::string& error) {
  if (!set) {
    error = "no debug command set";
    return false;
  }
  DebugCommandCall call;
  if (!ParseDebugCommand(set->GetClass(), text, call, error)) return false;
  RunDebugCommand(set, call);
  return true;
}

void RegisterDebugCommandSetClass(ClassRecord* (*getter)()) { gSetClassGetter = getter; }
ClassRecord* GetDebugCommandSetClass() { return gSetClassGetter ? gSetClassGetter() : nullptr; }
