#pragma once
// UTF-8 <-> UTF-16 conversion for the edges of the program (console, files, command line, JSON).
// Malformed input never fails: each maximal ill-formed subsequence and each lone surrogate
// becomes U+FFFD.
#include <string>
#include <string_view>

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
