/*
 * Turns the parsed entries configuration into one list of records per table index. Parsing is
 * layered: a whole number, a byte range on top of it, the four-field value, then key and value
 * together. The configuration check, registered during static initialization, and the reader share
 * the value parser, so they agree on what a value may be. A bad section or line is reported and
 * skipped while the rest still loads.
 */
#include "game/central/ProgramEntryTables.h"

#include <charconv>
#include <string_view>

#include "runtime/config/ConfigSchema.h"
#include "runtime/config/IniDocument.h"

namespace {

bool ReadWhole(std::string_view text, int& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed: ec catches missing digits and overflow, and the end pointer catches
  // leftovers, as in "12x", where parsing stops at the x.
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool ReadByte(std::string_view text, uint8_t& out) {
  int value = 0;
  if (!ReadWhole(text, value) || value < 0 || value > 255) return false;
  out = static_cast<uint8_t>(value);
  return true;
}

// CLASS,CLASS,CLASS,COUNT.
bool ReadEntryValue(std::string_view value, OptionEntryRecord& out) {
  std::string_view rest(value);
  std::string_view fields[4];
  for (int i = 0; i < 4; ++i) {
    const size_t comma = rest.find(',');
    // The first three fields need a comma after them and the fourth must have none: "1,2,3" fails
    // at i = 2, "1,2,3,4,5" at i = 3.
    if ((i < 3) != (comma != std::string_view::npos)) return false;
    fields[i] = rest.substr(0, comma);
    rest = i < 3 ? rest.substr(comma + 1) : std::string_view();
  }
  for (int i = 0; i < 3; ++i)
    if (!ReadByte(fields[i], out.ClassBytes[i])) return false;
  int count = 0;
  if (!ReadWhole(fields[3], count) || count < 0) return false;
  out.Count = count;
  return true;
}

bool ReadEntry(const std::string& key, const std::string& value, OptionEntryRecord& out) {
  return ReadByte(key, out.Key) && ReadEntryValue(value, out);
}

std::string SectionName(int index) { return kEntryTableSectionPrefix + std::to_string(index); }

// The configuration check knows every table section; it checks the values (the keys it passes).
const bool gEntryTableSections = [] {
  for (int i = 0; i < kMaxEntryTables; ++i)
    ConfigSchema::Get().DeclareSection(kEntryTablesConfigFile, SectionName(i), ConfigSectionKind::AnyKey,
                                       [](std::string_view value, std::string& whyNot) {
                                         OptionEntryRecord record;
                                         if (ReadEntryValue(value, record)) return true;
                                         whyNot = "an entry is CLASS,CLASS,CLASS,COUNT: three whole numbers 0 to 255 and a count of 0 or more";
                                         return false;
                                       });
  return true;
}();

}  // namespace

void ReadEntryTables(const IniDocument& document, EntryTableList& out, std::vector<std::string>& errors) {
  out.Empty();
  const std::string_view prefix(kEntryTableSectionPrefix);
  for (const IniSection& section : document.Sections()) {
    int index = -1;
    const std::string_view name(section.name);
    // The prefix test must come first: substr throws when its start lies past the end of a shorter
    // name.
    if (name.substr(0, prefix.size()) != prefix || !ReadWhole(name.substr(prefix.size()), index) || index < 0 ||
        index >= kMaxEntryTables) {
      errors.push_back("section [" + section.name + "] skipped: no table " + std::string(prefix) + "0 to " +
                       std::string(prefix) + std::to_string(kMaxEntryTables - 1));
      continue;
    }
    while (out.Num() <= index) out.Add(DynamicArray<OptionEntryRecord>());
    // By here out has at least index + 1 lists; a document with only Table2 gives three, the first
    // two empty.
    for (const IniEntry& entry : section.entries) {
      OptionEntryRecord record;
      if (ReadEntry(entry.key, entry.value, record))
        out[index].Add(record);
      else
        errors.push_back("line " + std::to_string(entry.line) + " skipped: not KEY=CLASS,CLASS,CLASS,COUNT");
    }
  }
}
