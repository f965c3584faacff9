#include "runtime/engine/CheckDataUtilityCmd.h"

#include <algorithm>
#include <cstdio>

#include "core/TextEncoding.h"
#include "core/WideText.h"
#include "runtime/assets/DataClassLoader.h"
#include "runtime/assets/JsonAssetFile.h"
#include "runtime/assets/DataTable.h"
#include "runtime/assets/DataTableRowStructs.h"
#include "runtime/assets/JsonFile.h"
#include "runtime/assets/JsonValue.h"
#include "runtime/log/Log.h"
#include "runtime/platform/Paths.h"
#include "runtime/world/FloatCurve.h"
#include "runtime/world/LevelFile.h"

namespace {

// "/Data/<folder>/<Name>.<Name>" for data/<folder>/<Name>.json; empty for a file deeper down.
std::u16string ObjectPathOf(const std::filesystem::path& dataFolder, const std::filesystem::path& file) {
  const std::filesystem::path relative = std::filesystem::relative(file, dataFolder);
  auto part = relative.begin();
  if (part == relative.end()) return {};
  const std::string folder = part->string();
  if (++part == relative.end() || std::next(part) != relative.end()) return {};
  const std::string name = file.stem().string();
  return Utf8ToUtf16("/Data/" + folder + "/" + name + "." + name);
}

std::vector<std::string> CheckFile(const std::filesystem::path& dataFolder, const std::filesystem::path& file,
                                   std::vector<std::string>& notes) {
  const std::string where = file.string();
  const std::u16string objectPath = ObjectPathOf(dataFolder, file);
  const std::string folder = std::filesystem::relative(file, dataFolder).begin()->string();
  // Level pieces (data/tiles) are level files too, streamed in as sub-level instances.
  if (folder == "levels" || folder == "tiles") return CheckLevelFile(file);
  if (folder == "curves") return CheckFloatCurveFile(file);
  if (IsJsonAssetFolder(folder)) return CheckJsonAssetFile(file, folder);
  std::string problem;
  const JsonValue root = ReadJsonFile(file, problem);
  if (root.IsDiscarded()) return {problem};
  if (root.IsObject() && root.Contains("parent")) {
    if (objectPath.empty()) return {where + ": a class file belongs in data/<folder>/"};
    return CheckDataClassFile(objectPath);
  }
  if (root.IsArray()) {
    const StructDescriptor* rowStruct = objectPath.empty() ? nullptr : FindDataTableRowStruct(objectPath);
    if (!rowStruct) {
      notes.push_back(where + ": not checked (no row struct is registered for this data table)");
      return {};
    }
    std::vector<std::string> problems;
    LoadDataTable(WideText(objectPath), rowStruct, &problems);
    return problems;
  }
  notes.push_back(where + ": not checked (not a level, curve, class or data table)");
  return {};
}

}  // namespace

std::vector<std::string> CheckDataUtilityCmd::CheckFolder(const std::filesystem::path& dataFolder,
                                                          std::vector<std::string>* notes, int* files) {
  std::vector<std::string> problems;
  std::vector<std::string> localNotes;
  std::vector<std::filesystem::path> paths;
  std::error_code error;
  if (!std::filesystem::is_directory(dataFolder, error)) return {dataFolder.string() + ": no data folder"};
  for (auto it = std::filesystem::recursive_directory_iterator(dataFolder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (it->is_regular_file(error) && it->path().extension() == ".json") paths.push_back(it->path());
  std::sort(paths.begin(), paths.end());
  for (const auto& path : paths) {
    std::vector<std::string> found = CheckFile(dataFolder, path, notes ? *notes : localNotes);
    problems.insert(problems.end(), found.begin(), found.end());
  }
  if (files) *files = static_cast<int>(paths.size());
  return problems;
}

int CheckDataUtilityCmd::Run(std::u16string_view) {
  std::vector<std::string> notes;
  int files = 0;
  const std::vector<std::string> problems = CheckFolder(GetDataDirectory(), &notes, &files);
  for (const std::string& line : problems) std::printf("%s\n", line.c_str());
  for (const std::string& line : notes) std::printf("%s\n", line.c_str());
  std::printf("check-data: %d file(s), %s\n", files,
              problems.empty() ? "no problems" : (std::to_string(problems.size()) + " problem(s)").c_str());
  std::fflush(stdout);
  return problems.empty() ? 0 : 1;
}
