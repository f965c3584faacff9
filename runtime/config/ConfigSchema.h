#pragma once
// What the program reads from its configuration: for each file, the sections it knows and, per
// section, the keys with the kind of value each takes. Code that reads a key declares it once
// (usually with a static ConfigDeclaration beside the reading code); the check-config command
// reports everything in the INI files that no declaration covers. A settings section takes any
// registered setting as key and checks its value with the setting's own parser.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class ConfigValueKind { Text, Bool, Int, Float };

enum class ConfigSectionKind {
  Keys,      // only the declared keys
  AnyKey,    // any key, text values (lists such as input mappings)
  Settings,  // keys are registered settings
};

struct ConfigKeyRule {
  std::string key;
  ConfigValueKind kind = ConfigValueKind::Text;
};

// The check of one value of an any-key section: false with whyNot set when the reader would
// refuse it.
using ConfigValueCheck = std::function<bool(std::string_view value, std::string& whyNot)>;

struct ConfigSectionRule {
  std::string file;
  std::string section;
  ConfigSectionKind kind = ConfigSectionKind::Keys;
  std::vector<ConfigKeyRule> keys;
  ConfigValueCheck valueCheck;  // any-key sections: empty takes every value
};

class ConfigSchema {
 public:
  static ConfigSchema& Get();

  void DeclareKey(std::string_view file, std::string_view section, std::string_view key, ConfigValueKind kind);
  void DeclareSection(std::string_view file, std::string_view section, ConfigSectionKind kind,
                      ConfigValueCheck valueCheck = {});

  // Null when the file or section is not declared.
  const ConfigSectionRule* FindSection(std::string_view file, std::string_view section) const;
  const ConfigKeyRule* FindKey(const ConfigSectionRule& section, std::string_view key) const;
  bool KnowsFile(std::string_view file) const;
  // Checks a value against a kind (bools as ParseIniBool, numbers in the fixed "C" form).
  static bool ValueFits(ConfigValueKind kind, std::string_view value);

 private:
  ConfigSectionRule& SectionFor(std::string_view file, std::string_view section);
  std::vector<ConfigSectionRule> sections_;
};

// Static declaration helpers.
struct ConfigDeclaration {
  ConfigDeclaration(std::string_view file, std::string_view section, std::string_view key, ConfigValueKind kind) {
    ConfigSchema::Get().DeclareKey(file, section, key, kind);
  }
  ConfigDeclaration(std::string_view file, std::string_view section, ConfigSectionKind kind,
                    ConfigValueCheck valueCheck = {}) {
    ConfigSchema::Get().DeclareSection(file, section, kind, std::move(valueCheck));
  }
};
