#include "runtime/reflect/NumberConversion.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The range of a signed integer type T is [-2^(n-1), 2^(n-1)): a double at or beyond either end
// saturates. Just below the lowest value still truncates into range, hence the "- 1".
template <class T>
T SaturatingTruncToSigned(double v) {
  constexpr double kLimit = -static_cast<double>(std::numeric_limits<T>::lowest());
  if (std::isnan(v)) return 0;
  if (v >= kLimit) return std::numeric_limits<T>::max();
  if (v <= -kLimit - 1.0) return std::numeric_limits<T>::lowest();
  return static_cast<T>(v);
}

}  // namespace

int64_t SaturatingTruncToInt64(double v) { return SaturatingTruncToSigned<int64_t>(v); }
int32_t SaturatingTruncToInt32(double v) { return SaturatingTruncToSigned<int32_t>(v); }

uint64_t SaturatingTruncToUInt64(double v) {
  if (std::isnan(v) || v <= 0.0) return 0;
  if (v >= 18446744073709551616.0) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(v);
}

float ClampToFloat(double v) {
  if (std::isfinite(v)) {
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
  }
  return static_cast<float>(v);
}

namespace {

// The text as 7-bit characters up to the first unit that is not; parsing stops there anyway.
std::string NarrowPrefix(std::u16string_view text) {
  std::string narrow;
  for (char16_t unit : text) {
    if (unit == 0 || unit > 0x7F) break;
    narrow.push_back(static_cast<char>(unit));
  }
  return narrow;
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The index of the first digit after leading white space and an optional sign.
size_t SkipSpaceAndSign(const std::string& narrow, bool& negative) {
  size_t i = 0;
  while (i < narrow.size() && IsSpace(narrow[i])) ++i;
  if (i < narrow.size() && (narrow[i] == '+' || narrow[i] == '-')) negative = narrow[i++] == '-';
  return i;
}

}  // namespace

int64_t ParseDecimalInteger(std::u16string_view text, int64_t lowest, int64_t highest, bool* overflowed) {
  const std::string narrow = NarrowPrefix(text);
  bool negative = false;
  size_t i = SkipSpaceAndSign(narrow, negative);
  // The magnitude saturates, so very long digit runs never overflow the accumulator.
  uint64_t magnitude = 0;
  for (; i < narrow.size() && narrow[i] >= '0' && narrow[i] <= '9'; ++i) {
    const uint64_t digit = static_cast<uint64_t>(narrow[i] - '0');
    magnitude = magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10
                    ? std::numeric_limits<uint64_t>::max()
                    : magnitude * 10 + digit;
  }
  const uint64_t limit = negative ? (lowest < 0 ? uint64_t(0) - static_cast<uint64_t>(lowest) : 0)
                                  : (highest > 0 ? static_cast<uint64_t>(highest) : 0);
  const bool over = magnitude > limit;
  if (overflowed) *overflowed = over;
  if (over) return negative ? lowest : highest;
  return negative ? static_cast<int64_t>(uint64_t(0) - magnitude) : static_cast<int64_t>(magnitude);
}

uint64_t ParseDecimalUnsigned(std::u16string_view text, uint64_t highest, bool* overflowed) {
  const std::string narrow = NarrowPrefix(text);
  bool negative = false;
  size_t i = SkipSpaceAndSign(narrow, negative);
  uint64_t value = 0;
  bool over = false;
  for (; i < narrow.size() && narrow[i] >= '0' && narrow[i] <= '9'; ++i) {
    const uint64_t digit = static_cast<uint64_t>(narrow[i] - '0');
    if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) over = true;
    else value = value * 10 + digit;
  }
  if (overflowed) *overflowed = over;
  if (over) return highest;
  return negative ? uint64_t(0) - value : value;
}

double ParseDecimalDouble(std::u16string_view text) {
  const std::string narrow = NarrowPrefix(text);
  errno = 0;
  const double v = std::strtod(narrow.c_str(), nullptr);
  // An overflowing text is the largest finite value of its sign, not an infinity.
  if (errno == ERANGE && std::isinf(v)) return v > 0 ? DBL_MAX : -DBL_MAX;
  return v;
}

WideText WidenAscii(const std::string& text) { return WideText(std::u16string(text.begin(), text.end())); }

WideText SignedToText(int64_t v) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%lld", static_cast<long long>(v));
  return WidenAscii(buffer);
}

WideText UnsignedToText(uint64_t v) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%llu", static_cast<unsigned long long>(v));
  return WidenAscii(buffer);
}

WideText DoubleToText(double v) {
  char buffer[512];
  std::snprintf(buffer, sizeof(buffer), "%f", v);
  return WidenAscii(buffer);
}
