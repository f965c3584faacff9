#pragma once
// The decimal text of an integer, for the game's composed texts.
#include <cstdint>
#include <string>

inline std::u16string DecimalText(int32_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}
