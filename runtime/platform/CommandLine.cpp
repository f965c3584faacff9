/*
 * Joins arguments into one UTF-16 command line and splits such a text back into tokens. Byte
 * arguments are converted to UTF-16 first, then quoted and escaped where needed.
 * NextCommandLineToken does the splitting for the program path skip, the token list and, through
 * that list, both switch lookups, so its rules must stay the inverse of AppendArgument's. The
 * process text and the runtime text are stored here and replaced under one lock.
 */
#include "runtime/platform/CommandLine.h"

#include "core/TextEncoding.h"

#include <mutex>

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

bool NeedsQuotes(std::u16string_view argument) {
  // Without quotes an empty argument would vanish among the blanks.
  if (argument.empty()) return true;
  for (char16_t c : argument)
    if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'"' || c == u'\\') return true;
  return false;
}

void AppendArgument(std::u16string& out, std::u16string_view wide) {
  if (!out.empty()) out.push_back(u' ');
  if (!NeedsQuotes(wide)) {
    out += wide;
    return;
  }
  out.push_back(u'"');
  for (char16_t c : wide) {
    if (c == u'"' || c == u'\\') out.push_back(u'\\');
    out.push_back(c);
  }
  out.push_back(u'"');
}

// A malformed byte decodes to U+FFFD, which encodes back to different bytes, so the round trip
// fails; a genuine U+FFFD survives it.
bool IsValidUtf8(std::string_view text) { return Utf16ToUtf8(Utf8ToUtf16(text)) == text; }

// Like Utf8ToUtf16, but a byte that is not part of a valid sequence becomes the lone surrogate
// U+DC00 + byte instead of U+FFFD, so the argument cannot pass for a different valid one.
std::u16string ArgumentToUtf16(std::string_view argument) {
  if (IsValidUtf8(argument)) return Utf8ToUtf16(argument);
  std::u16string out;
  for (std::size_t i = 0; i < argument.size();) {
    std::size_t length = 1;
    while (length <= 4 && i + length <= argument.size() && !IsValidUtf8(argument.substr(i, length))) ++length;
    // The shortest valid prefix of one to four bytes wins; failing that, one byte is taken alone.
    // Bytes 41 FF 42 give A, U+DCFF, B.
    if (length <= 4 && i + length <= argument.size()) {
      out += Utf8ToUtf16(argument.substr(i, length));
      i += length;
    } else {
      // The unsigned cast matters where char is signed: FF would count as -1 and give U+DBFF.
      out.push_back(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(argument[i])));
      ++i;
    }
  }
  return out;
}

char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

std::mutex gLock;
std::u16string gProcessCommandLine;
std::u16string gRuntimeCommandLine;

}  // namespace

std::u16string BuildCommandLine(const std::vector<std::string>& utf8Arguments) {
  std::u16string out;
  for (const auto& argument : utf8Arguments) AppendArgument(out, ArgumentToUtf16(argument));
  return out;
}

std::u16string BuildCommandLine(const std::vector<std::u16string>& arguments) {
  std::u16string out;
  for (const auto& argument : arguments) AppendArgument(out, argument);
  return out;
}

std::u16string BuildCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  // A null entry becomes an empty argument, so later ones keep their positions.
  for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i] ? argv[i] : "");
  return BuildCommandLine(arguments);
}

void SetProcessCommandLine(std::u16string text) {
  std::lock_guard guard(gLock);
  gProcessCommandLine = std::move(text);
}

const std::u16string& GetProcessCommandLine() { return gProcessCommandLine; }

bool NextCommandLineToken(const char16_t*& cursor, std::u16string& token) {
  token.clear();
  while (*cursor && IsBlank(*cursor)) ++cursor;
  if (!*cursor) return false;
  bool quoted = false;
  // Blanks inside quotes belong to the token, and an unclosed quote runs to the end of the text. A
  // bare "" still returns true, with an empty token.
  while (*cursor && (quoted || !IsBlank(*cursor))) {
    const char16_t c = *cursor;
    // Tested before the quote case, so an escaped quote does not toggle quoting.
    if (c == u'\\' && (cursor[1] == u'"' || cursor[1] == u'\\')) {
      token.push_back(cursor[1]);
      cursor += 2;
    } else if (c == u'"') {
      quoted = !quoted;
      ++cursor;
    } else {
      token.push_back(c);
      ++cursor;
    }
  }
  return true;
}

const char16_t* SkipProgramPath(const char16_t* commandLine) {
  const char16_t* cursor = commandLine;
  std::u16string ignored;
  // A quoted path with spaces counts as one token and is skipped whole.
  NextCommandLineToken(cursor, ignored);
  while (*cursor && IsBlank(*cursor)) ++cursor;
  return cursor;
}

std::vector<std::u16string> TokenizeCommandLine(std::u16string_view text) {
  const std::u16string copy(text);  // the tokenizer reads up to a terminator
  std::vector<std::u16string> tokens;
  // A NUL inside the text ends the tokens there.
  const char16_t* cursor = copy.c_str();
  std::u16string token;
  while (NextCommandLineToken(cursor, token)) tokens.push_back(token);
  return tokens;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool HasSwitch(std::u16string_view commandLine, std::u16string_view name) {
  for (const auto& token : TokenizeCommandLine(commandLine))
    if (!token.empty() && token[0] == u'-' && EqualsNoCase(std::u16string_view(token).substr(1), name)) return true;
  return false;
}

bool GetSwitchValue(std::u16string_view commandLine, std::u16string_view name, std::u16string& value) {
  for (const auto& token : TokenizeCommandLine(commandLine)) {
    const std::u16string_view view(token);
    // The 2 covers the dash and the equals sign: for map, "-map=" has exactly 5 units and yields
    // an empty value.
    if (view.size() < name.size() + 2 || view[0] != u'-') continue;
    if (!EqualsNoCase(view.substr(1, name.size()), name) || view[name.size() + 1] != u'=') continue;
    value = view.substr(name.size() + 2);
    return true;
  }
  return false;
}

bool SetRuntimeCommandLine(std::u16string_view text) {
  // Checked before anything is stored, so a refusal leaves the old text.
  if (text.size() > kMaxRuntimeCommandLine || text.find(u'\0') != std::u16string_view::npos) return false;
  std::lock_guard guard(gLock);
  gRuntimeCommandLine = text;
  return true;
}

const std::u16string& GetRuntimeCommandLine() { return gRuntimeCommandLine; }
