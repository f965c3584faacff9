/*
 * Reads, edits and writes INI text while keeping the lines it cannot use. Parse turns the text
 * into sections of entries and stores the other lines with the index of the entry they stand
 * before. Serialize merges the two lists back by that index, so code that adds or removes entries
 * must adjust the indices too. Load and Save wrap these two for files on disk. Sections are found
 * by case-folded name, so repeated headers share one section.
 */
#include "runtime/config/IniDocument.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <unistd.h>

#include "runtime/platform/RegularFile.h"

namespace {

// Strips '\r' too, so lines of a CRLF file parse like LF ones. The result is a view into the
// caller's text, and is empty when the text is all blanks.
std::string_view Trim(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Folds ASCII letters only, whatever the locale; the bytes of UTF-8 sequences compare exactly.
char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool IniNameEquals(std::string_view a, std::string_view b) {
  // The size test must come first: std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Fold(x) == Fold(y); });
}

std::optional<bool> ParseIniBool(std::string_view text) {
  text = Trim(text);
  for (const char* word : {"true", "yes", "on", "1"})
    if (IniNameEquals(text, word)) return true;
  for (const char* word : {"false", "no", "off", "0"})
    if (IniNameEquals(text, word)) return false;
  return std::nullopt;
}

std::vector<IniParseError> IniDocument::Parse(std::string_view text) {
  sections_.clear();
  preamble_.clear();
  std::vector<IniParseError> errors;
  std::size_t unlisted = 0;
  int firstUnlisted = 0;
  // With 103 bad lines, 100 are listed and one last error carries the line of the 101st and the
  // count 3.
  auto fail = [&](int line, const char* message) {
    if (errors.size() < kMaxIniParseErrors) {
      errors.push_back({line, message});
    } else if (unlisted++ == 0) {
      firstUnlisted = line;
    }
  };
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // Indices, not pointers: a new section may move the others.
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t current = kNone;
  std::size_t keepInto = kNone;  // the section the lines after a bad header stay with
  auto keep = [&](std::string_view raw) {
    if (keepInto == kNone) {
      preamble_.emplace_back(raw);
      return;
    }
    IniSection& section = sections_[keepInto];
    section.kept.push_back({section.entries.size(), std::string(raw)});
  };
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    std::string_view line = Trim(raw);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    if (line.empty() || line.front() == ';' || line.front() == '#') {
      keep(raw);
      continue;
    }
    if (line.front() == '[') {
      const std::string_view name = line.back() == ']' ? Trim(line.substr(1, line.size() - 2)) : std::string_view();
      if (line.back() != ']' || name.empty()) {
        fail(lineNumber, "malformed section header");
        // keepInto still names the previous section, so the bad header and the keys below it are
        // kept there as raw lines and written back in place.
        current = kNone;  // keys below it have no section to belong to
        keep(raw);
        continue;
      }
      IniSection& section = SectionFor(name);
      current = keepInto = static_cast<std::size_t>(&section - sections_.data());
      // A header repeated later in the file adds to the first one, whose line number stays.
      if (section.line == 0) section.line = lineNumber;
      continue;
    }
    // Only the first '=' splits: "a=b=c" gives key "a" and value "b=c", while "=c" has no key and
    // is refused.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || Trim(line.substr(0, equals)).empty()) {
      fail(lineNumber, "expected key=value");
      keep(raw);
      continue;
    }
    if (current == kNone) {
      fail(lineNumber, "key outside any section");
      keep(raw);
      continue;
    }
    sections_[current].entries.push_back(
        {std::string(Trim(line.substr(0, equals))), std::string(Trim(line.substr(equals + 1))), lineNumber});
  }
  if (unlisted > 0) {
    errors.push_back({firstUnlisted, std::to_string(unlisted) + " more line(s) with errors, not listed one by one"});
  }
  return errors;
}

bool IniDocument::Load(const std::filesystem::path& file, std::vector<IniParseError>& errors, bool mustExist,
                       std::string* whyNot) {
  sections_.clear();
  preamble_.clear();
  errors.clear();
  std::string content;
  const RegularFileResult read = ReadRegularFile(file, kMaxIniFileBytes, content);
  // The content is already cleared, so a missing optional file gives an empty document.
  if (read.error == RegularFileError::Missing && !mustExist) return true;
  if (!read) {
    if (whyNot) {
      *whyNot = read.error == RegularFileError::TooLarge
                    ? "larger than " + std::to_string(kMaxIniFileBytes) + " bytes"
                    : read.Describe();
    }
    return false;
  }
  errors = Parse(content);
  return true;
}

std::string IniDocument::Serialize() const {
  std::string out;
  for (const std::string& line : preamble_) out += line + '\n';
  for (const IniSection& section : sections_) {
    // A section made in memory gets a blank line before it; read ones keep their own lines.
    if (section.line == 0 && !out.empty() && !out.ends_with("\n\n")) out += '\n';
    out += '[' + section.name + "]\n";
    std::size_t kept = 0;
    // Runs one step past the last entry so that lines kept after it are written too. With two
    // entries and a comment whose before is 1, the order is first entry, comment, second entry.
    for (std::size_t i = 0; i <= section.entries.size(); ++i) {
      while (kept < section.kept.size() && section.kept[kept].before <= i) out += section.kept[kept++].text + '\n';
      if (i < section.entries.size()) out += section.entries[i].key + '=' + section.entries[i].value + '\n';
    }
  }
  return out;
}

bool IniDocument::Save(const std::filesystem::path& file) const {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  // The process id keeps two processes that save the same file off each other's temporary. It sits
  // in the target's folder because a rename cannot cross file systems.
  const auto temporary = file.string() + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << Serialize();
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(temporary, error);
      return false;
    }
  }
  std::filesystem::rename(temporary, file, error);
  if (error) std::filesystem::remove(temporary, error);
  return !error;
}

const IniSection* IniDocument::FindSection(std::string_view name) const {
  for (const IniSection& section : sections_)
    if (IniNameEquals(section.name, name)) return &section;
  return nullptr;
}

const std::string* IniDocument::FindValue(std::string_view section, std::string_view key) const {
  const IniSection* found = FindSection(section);
  if (!found) return nullptr;
  for (auto it = found->entries.rbegin(); it != found->entries.rend(); ++it)
    if (IniNameEquals(it->key, key)) return &it->value;
  return nullptr;
}

void IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  IniSection& target = SectionFor(section);
  auto& entries = target.entries;
  const auto matches = [&](const IniEntry& e) { return IniNameEquals(e.key, key); };
  const auto first = std::find_if(entries.begin(), entries.end(), matches);
  // With two entries and a trailing comment at 2, the comment moves to 3 and the new entry takes
  // index 2, ahead of it.
  if (first == entries.end()) {
    // A new key goes right after the section's last entry, ahead of the lines kept after it
    // (which may belong to what follows).
    for (IniKeptLine& line : target.kept)
      if (line.before == entries.size()) ++line.before;
    entries.push_back({std::string(key), std::string(value), 0});
    return;
  }
  first->value = value;
  // FindValue takes the last duplicate, so one left behind would hide the value just set. After an
  // erase i stays put, since the next entry slides into its place. With keys A, B, A and a comment
  // at 3, erasing index 2 moves the comment to 2, still after the last entry.
  for (std::size_t i = static_cast<std::size_t>(first - entries.begin()) + 1; i < entries.size();) {
    if (!matches(entries[i])) {
      ++i;
      continue;
    }
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
    for (IniKeptLine& line : target.kept)
      if (line.before > i) --line.before;
  }
}

// The returned reference holds only until another section is added, as sections_ may reallocate.
IniSection& IniDocument::SectionFor(std::string_view name) {
  for (IniSection& section : sections_)
    if (IniNameEquals(section.name, name)) return section;
  sections_.push_back({std::string(name), {}, 0, {}});
  return sections_.back();
}
