/*
 * Compares text with list entries and engine names without regard to letter case. The narrow test
 * widens its bytes and hands them to the wide one, which checks the number before the base text; a
 * null text counts as empty in both.
 */
#include "game/base/TextTests.h"

#include <string>
#include <string_view>

bool ListHasText(const DynamicArray<WideText>& list, const WideText& text) {
  for (const WideText& entry : list) {
    if (CompareWideTextNoCase(entry.CStr(), text.CStr()) == 0) return true;
  }
  return false;
}

bool WideTextEqualsNameW(NameValue name, const char16_t* text) {
  std::u16string_view base(text ? text : u"");
  int32_t parsed = 0;
  int32_t expectedNumber = 0;
  std::u16string_view split;
  if (NameValue::SplitTrailingNumber(base, split, parsed)) {
    base = split;
    // A name holds its number one higher than written: a parsed 0 must meet a stored 1, while 0
    // stands for no number.
    expectedNumber = parsed + 1;
  }
  if (expectedNumber != name.GetNumber()) return false;
  const std::u16string_view stored = name.GetBaseText();
  if (stored.size() != base.size()) return false;
  for (size_t i = 0; i < base.size(); ++i) {
    if (FoldWideTextUnit(stored[i]) != FoldWideTextUnit(base[i])) return false;
  }
  return true;
}

bool WideTextEqualsName(NameValue name, const char* narrowText) {
  std::u16string wide;
  for (const char* at = narrowText ? narrowText : ""; *at != '\0'; ++at) {
    const auto unit = static_cast<unsigned char>(*at);
    wide.push_back(unit >= 0x80 ? u'?' : static_cast<char16_t>(unit));
  }
  return WideTextEqualsNameW(name, wide.c_str());
}
