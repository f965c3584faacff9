/*
 * Escapes text in one pass over its UTF-16 units, gathering printable runs and converting each run
 * to UTF-8 at once. Line display first scans the text and takes the quoting path only when a unit
 * needs escaping. The UTF-8 entry points convert to UTF-16 and then follow the same path.
 */
#include "runtime/platform/QuoteForDisplay.h"

#include "core/TextEncoding.h"

namespace {

bool MustEscape(char16_t unit) {
  // Surrogates are listed because the callers step over valid pairs first, so one that reaches
  // this test stands alone.
  return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) || unit == 0x2028 || unit == 0x2029 ||
         (unit >= 0x202A && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069) ||
         (unit >= 0xD800 && unit <= 0xDFFF);
}

}  // namespace

std::string QuoteForDisplay(std::u16string_view text) {
  std::string out = "\"";
  std::u16string plain;  // a run of units printed as they are
  auto flush = [&] {
    out += Utf16ToUtf8(plain);
    plain.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // A valid pair is one character and must stay whole in the run; converted apart, each half
    // would become U+FFFD.
    const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                      text[i + 1] <= 0xDFFF;
    if (pair) {
      plain += unit;
      plain += text[++i];
      continue;
    }
    if (!MustEscape(unit) && unit != u'"' && unit != u'\\') {
      plain += unit;
      continue;
    }
    // The pending run must go out before the escape, or the characters would change order.
    flush();
    switch (unit) {
      case u'"': out += "\\\""; break;
      case u'\\': out += "\\\\"; break;
      case u'\n': out += "\\n"; break;
      case u'\r': out += "\\r"; break;
      case u'\t': out += "\\t"; break;
      default: {
        static const char* hex = "0123456789abcdef";
        out += "\\u";
        // Takes four bits at a time from the top: 0x1B gives the digits 001b.
        for (int shift = 12; shift >= 0; shift -= 4) out += hex[(unit >> shift) & 0xF];
      }
    }
  }
  flush();
  return out + "\"";
}

std::string QuoteForDisplayUtf8(std::string_view utf8) { return QuoteForDisplay(Utf8ToUtf16(utf8)); }

namespace {

// Quotes and backslashes do not count here, so a line with only those is printed unchanged.
bool NeedsQuoting(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      ++i;
      continue;
    }
    if (MustEscape(unit)) return true;
  }
  return false;
}

}  // namespace

std::string LineForDisplay(std::u16string_view text) {
  return NeedsQuoting(text) ? QuoteForDisplay(text) : Utf16ToUtf8(text);
}

std::string LineForDisplayUtf8(std::string_view utf8) { return LineForDisplay(Utf8ToUtf16(utf8)); }
