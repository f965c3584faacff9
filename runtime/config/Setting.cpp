/*
 * Turns text into a setting's int and float forms and stores them beside the text. ParseText
 * converts without changing the setting, and the constructor, CanParse and SetFromText share it.
 * SetFromText checks the source tag, parses, stores, and then runs the callback; numbers are read
 * from atomics without the lock.
 */
#include "runtime/config/Setting.h"

#include "runtime/config/IniDocument.h"
#include "core/TextEncoding.h"

#include <charconv>
#include <cmath>
#include <limits>

Setting::Setting(std::string name, std::string help, SettingKind kind, std::u16string_view defaultText)
    : name_(std::move(name)), help_(std::move(help)), kind_(kind) {
  Parsed parsed;
  // A default that does not parse leaves both numbers at 0, but its text is still kept.
  if (ParseText(defaultText, parsed)) {
    intValue_.store(parsed.intValue);
    floatValue_.store(parsed.floatValue);
  }
  text_ = defaultText;
}

std::u16string Setting::GetText() const {
  std::lock_guard guard(mutex_);
  return text_;
}

bool Setting::ParseText(std::u16string_view text, Parsed& out) const {
  // Text settings take anything, and their numbers stay 0.
  if (kind_ == SettingKind::Text) return true;
  std::string narrow = Utf16ToUtf8(text);
  const auto first = narrow.find_first_not_of(" \t");
  const auto last = narrow.find_last_not_of(" \t");
  narrow = first == std::string::npos ? std::string() : narrow.substr(first, last - first + 1);
  if (narrow.empty()) return false;
  const char* begin = narrow.data();
  const char* end = begin + narrow.size();
  // std::from_chars accepts no leading '+'.
  if (*begin == '+') ++begin;
  if (kind_ == SettingKind::Int) {
    // "1" and "0" are bool words too, but they go on to the numeric path and its range check.
    if (const auto word = ParseIniBool(narrow); word && (narrow[0] < '0' || narrow[0] > '9')) {
      out.intValue = *word ? 1 : 0;
      out.floatValue = static_cast<float>(out.intValue);
      return true;
    }
    int64_t value = 0;
    const auto result = std::from_chars(begin, end, value);
    // Stopping short of the end means trailing text: "12abc" and "1.5" are refused.
    if (result.ec != std::errc() || result.ptr != end) return false;
    if (value < minimum_ || value > std::numeric_limits<int32_t>::max()) return false;
    out.intValue = static_cast<int32_t>(value);
    out.floatValue = static_cast<float>(value);
    return true;
  }
  double value = 0;
  const auto result = std::from_chars(begin, end, value);
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return false;
  if (std::fabs(value) > std::numeric_limits<float>::max()) return false;
  out.floatValue = static_cast<float>(value);
  // Converting an out-of-range double to int is undefined, so it is clamped: 3e9 gives INT32_MAX,
  // while -2.5 truncates to -2.
  out.intValue = std::fabs(value) < 2147483647.0 ? static_cast<int32_t>(value) : (value < 0 ? INT32_MIN : INT32_MAX);
  return true;
}

bool Setting::CanParse(std::u16string_view text) const {
  Parsed ignored;
  return ParseText(text, ignored);
}

SettingSetResult Setting::SetFromText(std::u16string_view text, uint32_t sourceTag) {
  ChangeCallback callback;
  {
    std::lock_guard guard(mutex_);
    // The tag is tested before the text, so a set from a lower source is ignored even when its
    // text would not parse.
    if (sourceTag < sourceTag_.load(std::memory_order_relaxed)) return SettingSetResult::IgnoredLowerSource;
    Parsed parsed;
    if (!ParseText(text, parsed)) return SettingSetResult::Unparsable;
    intValue_.store(parsed.intValue, std::memory_order_relaxed);
    floatValue_.store(parsed.floatValue, std::memory_order_relaxed);
    text_ = text;
    // Stored last, with release, so a reader that sees this tag through SourceTag also sees the
    // numbers stored before it.
    sourceTag_.store(sourceTag, std::memory_order_release);
    callback = callback_;
  }
  // Outside the lock: the callback may read this setting or set another one.
  if (callback) callback(*this);
  return SettingSetResult::Applied;
}

void Setting::SetChangeCallback(ChangeCallback callback) {
  std::lock_guard guard(mutex_);
  callback_ = std::move(callback);
}
