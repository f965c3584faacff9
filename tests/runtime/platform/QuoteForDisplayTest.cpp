/*
 * Checks that a line is shown as it is unless it holds a control-like character, which gets the
 * whole line quoted and escaped.
 */
#include "runtime/platform/QuoteForDisplay.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QuoteForDisplayTest, ALineIsQuotedWholeOnlyWhenItCarriesAControl) {
  struct Case {
    std::u16string line;
    std::string shown;
  };
  // Quotes and backslashes alone do not trigger quoting, but a quote inside a quoted line is
  // escaped. The direction override U+202E and a lone surrogate count as controls too.
  const Case cases[] = {
      {u"file.json: actor 0 'Floor': no class \"X\"", "file.json: actor 0 'Floor': no class \"X\""},
      {u"caf\u00e9 \U0001F600 a\\b", "caf\xc3\xa9 \xf0\x9f\x98\x80 a\\b"},
      {u"a 'x\ny'", "\"a 'x\\ny'\""},
      {u"a \"q\" '\x1b[2J'", "\"a \\\"q\\\" '\\u001b[2J'\""},
      {u"a '\u202Etxt.exe'", "\"a '\\u202etxt.exe'\""},
      {std::u16string(u"a '\0b'", 6), "\"a '\\u0000b'\""},
      {u"a\rb", "\"a\\rb\""},
      {u"a \x85 b", "\"a \\u0085 b\""},
      {std::u16string(1, char16_t(0xD800)), "\"\\ud800\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LineForDisplay(c.line), c.shown);
  }
  EXPECT_EQ(LineForDisplayUtf8("x\ny"), "\"x\\ny\"");
  EXPECT_EQ(LineForDisplayUtf8("plain"), "plain");
}

}  // namespace
