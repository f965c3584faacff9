/*
 * Holds the table of configuration sections and keys the program declares, and answers lookups
 * against it. Declarations find or create their section through SectionFor, so their order does
 * not matter and repeats merge. Names are compared with IniNameEquals throughout, and ValueFits
 * tests a value's text without storing anything.
 */
#include "runtime/config/ConfigSchema.h"

#include "runtime/config/IniDocument.h"

#include <charconv>
#include <cmath>
#include <cstdint>

ConfigSchema& ConfigSchema::Get() {
  // Filled by static initialisers, hence made on first use.
  static ConfigSchema* schema = new ConfigSchema;
  return *schema;
}

// A new section starts as Keys with no keys. The reference points into a vector, so use it before
// another section is added.
ConfigSectionRule& ConfigSchema::SectionFor(std::string_view file, std::string_view section) {
  for (ConfigSectionRule& rule : sections_)
    if (IniNameEquals(rule.file, file) && IniNameEquals(rule.section, section)) return rule;
  sections_.push_back({std::string(file), std::string(section), ConfigSectionKind::Keys, {}, {}});
  return sections_.back();
}

void ConfigSchema::DeclareKey(std::string_view file, std::string_view section, std::string_view key, ConfigValueKind kind) {
  ConfigSectionRule& rule = SectionFor(file, section);
  for (ConfigKeyRule& existing : rule.keys)
    if (IniNameEquals(existing.key, key)) {
      // A repeated key keeps one rule, and the last declared kind wins.
      existing.kind = kind;
      return;
    }
  rule.keys.push_back({std::string(key), kind});
}

void ConfigSchema::DeclareSection(std::string_view file, std::string_view section, ConfigSectionKind kind,
                                  ConfigValueCheck valueCheck) {
  ConfigSectionRule& rule = SectionFor(file, section);
  // Replaces kind and check but leaves keys declared earlier in place.
  rule.kind = kind;
  rule.valueCheck = std::move(valueCheck);
}

const ConfigSectionRule* ConfigSchema::FindSection(std::string_view file, std::string_view section) const {
  for (const ConfigSectionRule& rule : sections_)
    if (IniNameEquals(rule.file, file) && IniNameEquals(rule.section, section)) return &rule;
  return nullptr;
}

const ConfigKeyRule* ConfigSchema::FindKey(const ConfigSectionRule& section, std::string_view key) const {
  for (const ConfigKeyRule& rule : section.keys)
    if (IniNameEquals(rule.key, key)) return &rule;
  return nullptr;
}

bool ConfigSchema::KnowsFile(std::string_view file) const {
  for (const ConfigSectionRule& rule : sections_)
    if (IniNameEquals(rule.file, file)) return true;
  return false;
}

bool ConfigSchema::ValueFits(ConfigValueKind kind, std::string_view value) {
  // std::from_chars takes no leading plus, so "+5" is checked as "5".
  if (!value.empty() && value.front() == '+') value.remove_prefix(1);
  switch (kind) {
    case ConfigValueKind::Text: return true;
    case ConfigValueKind::Bool: return ParseIniBool(value).has_value();
    case ConfigValueKind::Int: {
      int32_t number = 0;
      const auto result = std::from_chars(value.data(), value.data() + value.size(), number);
      // The whole text must be used: "12px" stops after 12 and fails, and 3000000000 fails as out
      // of range for 32 bits.
      return !value.empty() && result.ec == std::errc() && result.ptr == value.data() + value.size();
    }
    case ConfigValueKind::Float: {
      double number = 0;
      const auto result = std::from_chars(value.data(), value.data() + value.size(), number);
      // from_chars accepts "inf" and "nan", hence the finite test.
      return !value.empty() && result.ec == std::errc() && result.ptr == value.data() + value.size() &&
             std::isfinite(number);
    }
  }
  return false;
}
