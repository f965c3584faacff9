#pragma once
// A 7-bit literal widened unit by unit into a text of exactly its length (anything above 0x7F
// becomes '?').
#include <cstdint>
#include <string>

#include "core/WideText.h"

inline WideText WidenNarrowLiteral(const char* literal) {
  const int32_t length = static_cast<int32_t>(std::char_traits<char>::length(literal));
  std::u16string units(static_cast<size_t>(length), u'\0');
  CopyNarrowToWideText(units.data(), length, literal, length, u'?');
  return WideText(units.c_str());
}
