#pragma once
// Text from outside (files, save slots, the command line) made safe to print as one value on one
// line of a terminal: in double quotes, with the quote, the backslash and every control character
// escaped (\n, \r, \t, else \u followed by four hex digits), so it can neither start a line of its
// own nor reach the terminal as an escape sequence. Controls are C0, DEL, C1, the line and
// paragraph separators and the bidirectional overrides, which would reorder what is shown.
#include <string>
#include <string_view>

std::string QuoteForDisplay(std::u16string_view text);
std::string QuoteForDisplayUtf8(std::string_view utf8);

// A whole line of the program's own words with outside text inside (a log line, a problem
// report): as it is when nothing in it needs escaping, else QuoteForDisplay of the whole line, so
// it stays one line and drives nothing.
std::string LineForDisplay(std::u16string_view text);
std::string LineForDisplayUtf8(std::string_view utf8);
