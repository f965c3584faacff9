#pragma once
// One INI file in memory, in file order. Format: "[Section]" lines, "key=value" lines (key and
// value trimmed; the value is the whole rest of the line, "=" and ";" included), blank lines and
// lines starting with ';' or '#'. A UTF-8 byte-order mark is allowed. A line that is none of
// these, or a key before any section, is a parse error: it is reported with its line number and
// skipped, and everything else is kept. Names are ASCII and compare without case.
// Comments, blank lines and lines that are not understood are kept in place, so writing the
// document back loses none of what a person wrote there.
//
// Files come from outside: a file that is not a regular file or is larger than
// kMaxIniFileBytes is not read, and one file reports at most kMaxIniParseErrors errors.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Our bound: real configuration files are a few kilobytes; 1 MiB is far above any of them and
// keeps a hostile file (a million junk lines, a link to /dev/zero) cheap to refuse.
inline constexpr std::size_t kMaxIniFileBytes = 1u << 20;
// Our bound: enough to show what is wrong with a file; the rest is counted in one last error.
inline constexpr std::size_t kMaxIniParseErrors = 100;

struct IniEntry {
  std::string key;
  std::string value;  // UTF-8
  int line = 0;       // 0 for entries set in memory
};

// A line kept as written (a comment, a blank or a line that was not understood); it stands
// before entries[before], or after the last entry when before is entries.size().
struct IniKeptLine {
  std::size_t before = 0;
  std::string text;
};

struct IniSection {
  std::string name;
  std::vector<IniEntry> entries;
  int line = 0;
  std::vector<IniKeptLine> kept;
};

struct IniParseError {
  int line = 0;
  std::string message;
};

class IniDocument {
 public:
  // Replaces the content with the parsed text; returns the errors (empty when clean).
  std::vector<IniParseError> Parse(std::string_view text);
  // False when the file cannot be read (a missing file reads as empty and is not an error
  // unless mustExist is set); whyNot then tells why.
  bool Load(const std::filesystem::path& file, std::vector<IniParseError>& errors, bool mustExist = false,
            std::string* whyNot = nullptr);
  std::string Serialize() const;
  // Writes to a temporary file beside it, then renames it over the old one.
  bool Save(const std::filesystem::path& file) const;

  const std::vector<IniSection>& Sections() const { return sections_; }
  const IniSection* FindSection(std::string_view name) const;
  // The last value of the key (a key given twice takes its last value).
  const std::string* FindValue(std::string_view section, std::string_view key) const;
  // Replaces the key's value (its first entry; later duplicates are removed) or adds it.
  void SetValue(std::string_view section, std::string_view key, std::string_view value);
  bool Empty() const { return sections_.empty(); }

 private:
  IniSection& SectionFor(std::string_view name);
  std::vector<IniSection> sections_;
  std::vector<std::string> preamble_;  // kept lines before the first section
};

bool IniNameEquals(std::string_view a, std::string_view b);
// "true"/"yes"/"on"/"1" and "false"/"no"/"off"/"0", without case; anything else is unparsable.
std::optional<bool> ParseIniBool(std::string_view text);
