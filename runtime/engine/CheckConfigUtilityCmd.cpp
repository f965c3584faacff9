/*
 * Checks the INI files of the data and user configuration folders against the schema and the
 * registered settings, and logs what does not fit. Run picks the folders, CheckFolders lists their
 * files and adds up the counts CheckFile returns, and PrintResult prints the total. No value is
 * applied: files are parsed into throwaway documents, and settings are only asked whether they
 * could take a text. Settings and schema rules must be registered before Run, or valid entries are
 * reported as unknown.
 */
#include "runtime/engine/CheckConfigUtilityCmd.h"

#include "runtime/config/ConfigSchema.h"
#include "runtime/config/ConfigStore.h"
#include "runtime/config/IniDocument.h"
#include "runtime/config/SettingsRegistry.h"
#include "runtime/log/Log.h"
#include "runtime/platform/Paths.h"
#include "runtime/platform/QuoteForDisplay.h"
#include "core/TextEncoding.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A folder that does not exist gives an empty list. The extension test is exact, so "engine.INI"
// is passed over.
std::vector<std::filesystem::path> IniFilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return files;
  // Anything named *.ini but a folder is checked: a pipe or device there is a problem to report,
  // not a file to pass over.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (!entry.is_directory(error) && entry.path().extension() == ".ini") files.push_back(entry.path());
  // Directory order is unspecified; sorting keeps the report in the same order from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

int CheckFile(const std::filesystem::path& path) {
  const ConfigSchema& schema = ConfigSchema::Get();
  // The schema is asked by file name without extension: "engine.ini" is looked up as "engine".
  const std::string file = path.stem().string();
  const std::string where = path.string();
  IniDocument document;
  std::vector<IniParseError> errors;
  std::string whyNot;
  // mustExist is true because the file was just listed: one that has gone by now is a problem, not
  // an empty document.
  if (!document.Load(path, errors, true, &whyNot)) {
    GW_LOG(LogConfigCheck, Error, "%s: cannot be read: %s", where.c_str(), whyNot.c_str());
    return 1;
  }
  int problems = 0;
  // Bad lines do not stop the check; the sections and entries that did parse are still examined
  // below.
  for (const IniParseError& error : errors) {
    GW_LOG(LogConfigCheck, Error, "%s:%d: %s", where.c_str(), error.line, error.message.c_str());
    ++problems;
  }
  if (!schema.KnowsFile(file)) {
    GW_LOG(LogConfigCheck, Error, "%s: unknown configuration file", where.c_str());
    // The sections are not looked at without a known file, so two bad lines in an unknown file
    // give 3 problems.
    return problems + 1;
  }
  for (const IniSection& section : document.Sections()) {
    const ConfigSectionRule* rule = schema.FindSection(file, section.name);
    if (!rule) {
      GW_LOG(LogConfigCheck, Error, "%s:%d: unknown section %s", where.c_str(), section.line,
             QuoteForDisplayUtf8(section.name).c_str());
      ++problems;
      // An unknown section counts once, however many keys it holds.
      continue;
    }
    // Names from the file are echoed like its values: always quoted, so a name never reads as
    // part of the message and one with control characters cannot forge or drive a line.
    const std::string sectionName = QuoteForDisplayUtf8(section.name);
    // Each entry is checked, including an earlier duplicate whose value a later one overrides.
    for (const IniEntry& entry : section.entries) {
      const std::string quotedKey = QuoteForDisplayUtf8(entry.key);
      const char* key = quotedKey.c_str();
      // The key itself is not checked here, and the value only when the rule has a valueCheck.
      if (rule->kind == ConfigSectionKind::AnyKey) {
        std::string whyNot;
        if (rule->valueCheck && !rule->valueCheck(entry.value, whyNot)) {
          GW_LOG(LogConfigCheck, Error, "%s:%d: %s: %s", where.c_str(), entry.line, key, whyNot.c_str());
          ++problems;
        }
        continue;
      }
      if (rule->kind == ConfigSectionKind::Settings) {
        // CanParse applies the same parsing as a real set, minimum included, but takes no account
        // of source tags.
        const Setting* setting = SettingsRegistry::Get().Find(entry.key);
        if (!setting) {
          GW_LOG(LogConfigCheck, Error, "%s:%d: unknown setting %s in section %s", where.c_str(), entry.line, key,
                 sectionName.c_str());
          ++problems;
        } else if (!setting->CanParse(Utf8ToUtf16(entry.value))) {
          GW_LOG(LogConfigCheck, Error, "%s:%d: setting %s cannot take the value %s", where.c_str(), entry.line,
                 key, QuoteForDisplayUtf8(entry.value).c_str());
          ++problems;
        }
        continue;
      }
      const ConfigKeyRule* keyRule = schema.FindKey(*rule, entry.key);
      if (!keyRule) {
        GW_LOG(LogConfigCheck, Error, "%s:%d: unknown setting %s in section %s", where.c_str(), entry.line, key,
               sectionName.c_str());
        ++problems;
      } else if (!ConfigSchema::ValueFits(keyRule->kind, entry.value)) {
        GW_LOG(LogConfigCheck, Error, "%s:%d: %s cannot take the value %s", where.c_str(), entry.line, key,
               QuoteForDisplayUtf8(entry.value).c_str());
        ++problems;
      }
    }
  }
  return problems;
}

}  // namespace

int CheckConfigUtilityCmd::CheckFolders(const std::filesystem::path& dataConfigFolder,
                                        const std::filesystem::path& userFolder) {
  int problems = 0;
  int files = 0;
  std::error_code error;
  // A missing data folder is a problem by itself; a missing user folder just adds no files.
  if (!std::filesystem::is_directory(dataConfigFolder, error)) {
    GW_LOG(LogConfigCheck, Error, "%s: no configuration folder", dataConfigFolder.c_str());
    ++problems;
  }
  for (const auto& folder : {dataConfigFolder, userFolder})
    for (const auto& path : IniFilesIn(folder)) {
      problems += CheckFile(path);
      ++files;
    }
  GW_LOG(LogConfigCheck, Display, "check-config: %d file(s) read, %d problem(s)", files, problems);
  return problems;
}

namespace {
void PrintResult(int problems) {
  // The command's own answer on standard output, whatever the log shows.
  std::printf("check-config: %s\n", problems == 0 ? "no problems" : (std::to_string(problems) + " problem(s)").c_str());
  std::fflush(stdout);
}
}

int CheckConfigUtilityCmd::Run(std::u16string_view) {
  // With a store, its own two folders are checked; without one, the default locations are used, so
  // the command does not depend on a store being set up.
  const ConfigStore* store = GetConfigStore();
  const auto data = store ? store->DataFolder() : GetDataDirectory() / "config";
  const auto user = store ? store->UserFolder() : GetUserConfigDirectory();
  PrintResult(CheckFolders(data, user));
  // The problems are collected errors; the fail-on-errors flag turns them into exit code 1.
  return 0;
}
