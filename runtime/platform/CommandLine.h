#pragma once
// The process command line as one UTF-16 text: the program path, then the arguments, separated
// by spaces. An argument that is empty or holds a space, tab, quote or backslash is written in
// double quotes, with " and \ escaped by a backslash; the tokenizer undoes exactly that, so
// BuildCommandLine -> tokens gives back every argument unchanged.
// Tokenizer rules: blanks separate tokens; a double quote toggles quoting (and is dropped);
// a backslash before " or \ makes that character literal; any other backslash is literal.
// An argument that is not valid UTF-8 keeps each stray byte as the lone surrogate U+DC00 + byte
// (never U+FFFD), so it cannot pass for another, valid argument: a check of names refuses lone
// surrogates, and converted back to UTF-8 they show as U+FFFD.
#include <string>
#include <string_view>
#include <vector>

std::u16string BuildCommandLine(const std::vector<std::string>& utf8Arguments);
std::u16string BuildCommandLine(int argc, const char* const* argv);
// The same from arguments already in UTF-16 (tokens of another command line).
std::u16string BuildCommandLine(const std::vector<std::u16string>& arguments);

// The process's own command line (program path first), as the entry received it.
void SetProcessCommandLine(std::u16string text);
const std::u16string& GetProcessCommandLine();

// Where the arguments after the program path begin, inside the same text (leading blanks
// skipped). A text that is only the program path gives its terminator.
const char16_t* SkipProgramPath(const char16_t* commandLine);

// Reads the next token at cursor and moves the cursor past it; false at the end of the text.
bool NextCommandLineToken(const char16_t*& cursor, std::u16string& token);
std::vector<std::u16string> TokenizeCommandLine(std::u16string_view text);

// Switches: tokens that begin with "-". Names compare without case (ASCII).
bool HasSwitch(std::u16string_view commandLine, std::u16string_view name);
// "-name=value": true with the value (which may be empty) for the first such token.
bool GetSwitchValue(std::u16string_view commandLine, std::u16string_view name, std::u16string& value);

// The runtime's command-line store (arguments only, after the project handling). Set refuses a
// text longer than kMaxRuntimeCommandLine units or holding a NUL unit, and keeps the old one.
constexpr size_t kMaxRuntimeCommandLine = 32767;  // our bound; the same as the usual system limit
bool SetRuntimeCommandLine(std::u16string_view text);
const std::u16string& GetRuntimeCommandLine();

// ASCII case fold used for switch names and prefixes.
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix);
