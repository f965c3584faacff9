#include "runtime/engine/CheckDataUtilityCmd.h"

#include <algorithm>
#include <cstdio>

#include "core/TextEncoding.h"
#include "core/WideText.h"
#include "runtime/assets/DataAssetFile.h"
#include "runtime/assets/DataClassLoader.h"
#include "runtime/assets/JsonAssetFile.h"
#include "runtime/assets/DataTable.h"
#include "runtime/assets/DataTableRowStructs.h"
#include "runtime/assets/JsonFile.h"
#include "runtime/assets/JsonValue.h"
#include "runtime/audio/MediaPlayer.h"
#include "runtime/audio/SoundAsset.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/FileDescriptor.h"
#include "runtime/platform/Paths.h"
#include "runtime/platform/QuoteForDisplay.h"
#include "runtime/platform/RegularFile.h"
#include "runtime/world/FloatCurve.h"
#include "runtime/world/LevelFile.h"
#include "runtime/world/SkeletalMeshAsset.h"

namespace {

GameDataCheck gGameDataCheck = nullptr;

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

// A small data asset (DataAssetFile.h) of class T, read as the game reads it and dropped.
template <class T>
std::vector<std::string> CheckDataAsset(const std::filesystem::path& file, const std::u16string& objectPath) {
  if (objectPath.empty()) return {file.string() + ": an asset file belongs in data/<folder>/"};
  JsonValue json;
  std::string whyNot;
  if (!ReadDataAssetObject(WideText(objectPath), json, whyNot)) return {whyNot};
  T* asset = CreateObject<T>(GetTemporaryPackage(), NameValue());
  const bool read = asset->ReadFromJson(json, whyNot);
  Destroy(asset);
  CollectDestroyedObjects();
  if (read) return {};
  return {whyNot.rfind(file.string(), 0) == 0 ? whyNot : file.string() + ": " + whyNot};
}

std::vector<std::string> CheckFile(const std::filesystem::path& dataFolder, const std::filesystem::path& file,
                                   std::vector<std::string>& notes) {
  const std::string where = file.string();
  const std::u16string objectPath = ObjectPathOf(dataFolder, file);
  const std::string folder = std::filesystem::relative(file, dataFolder).begin()->string();
  // Level pieces (data/tiles) are level files too, streamed in as sub-level instances.
  if (folder == "levels" || folder == "tiles") return CheckLevelFile(file);
  if (folder == "curves") return CheckFloatCurveFile(file);
  if (folder == "sounds") return CheckDataAsset<SoundAsset>(file, objectPath);
  if (folder == "meshes") return CheckDataAsset<SkeletalMeshAsset>(file, objectPath);
  if (folder == "media") return CheckDataAsset<MediaSource>(file, objectPath);
  if (IsJsonAssetFolder(folder)) return CheckJsonAssetFile(file, folder);
  std::string problem;
  const JsonValue root = ReadJsonFile(file, problem);
  if (root.IsDiscarded()) return {problem};
  // A table is known by its registered row struct, whatever its content: its root must be a list.
  const StructDescriptor* rowStruct = objectPath.empty() ? nullptr : FindDataTableRowStruct(objectPath);
  if (rowStruct) {
    if (!root.IsArray()) return {where + ": a data table must be a JSON array of rows"};
    std::vector<std::string> problems;
    LoadDataTable(WideText(objectPath), rowStruct, &problems);
    return problems;
  }
  if (root.IsObject() && root.Contains("parent")) {
    if (objectPath.empty()) return {where + ": a class file belongs in data/<folder>/"};
    return CheckDataClassFile(objectPath);
  }
  if (root.IsArray()) {
    notes.push_back(where + ": not checked (no row struct is registered for this data table)");
    return {};
  }
  return {where + ": is neither a class file (a JSON object with a \"parent\") nor a data table (a JSON array)"};
}

// A problem line holds names and texts from the data (LineForDisplay: quoted whole when they
// carry controls); written whole, so a NUL cuts nothing.
void PrintLine(const std::string& line) {
  const std::string shown = LineForDisplayUtf8(line);
  std::fwrite(shown.data(), 1, shown.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace

void SetGameDataCheck(GameDataCheck check) { gGameDataCheck = check; }

std::vector<std::string> CheckDataUtilityCmd::CheckFolder(const std::filesystem::path& dataFolder,
                                                          std::vector<std::string>* notes, int* files,
                                                          int* unreadable) {
  std::vector<std::string> problems;
  std::vector<std::string> localNotes;
  std::vector<std::filesystem::path> paths;
  std::error_code error;
  if (!std::filesystem::is_directory(dataFolder, error)) return {dataFolder.string() + ": no data folder"};
  // Every entry named *.json is checked, whatever it is: only a regular file passes.
  for (auto it = std::filesystem::recursive_directory_iterator(dataFolder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (it->path().extension() == ".json") paths.push_back(it->path());
  // A folder that cannot be listed hides what is in it: that is a problem too.
  if (error) problems.push_back(dataFolder.string() + ": the data folder cannot be listed whole: " + error.message());
  std::sort(paths.begin(), paths.end());
  if (unreadable) *unreadable = 0;
  for (const auto& path : paths) {
    // What the game would refuse to open (a pipe, a device, a folder, a dangling link or a
    // loop) is a problem here, found without blocking on it.
    {
      FileDescriptor fd;
      if (const RegularFileResult opened = OpenRegularFileForReading(path, fd); !opened) {
        problems.push_back(path.string() + ": cannot be read: " + opened.Describe());
        if (unreadable) ++*unreadable;
        continue;
      }
    }
    std::vector<std::string> found = CheckFile(dataFolder, path, notes ? *notes : localNotes);
    problems.insert(problems.end(), found.begin(), found.end());
  }
  if (files) *files = static_cast<int>(paths.size());
  return problems;
}

int CheckDataUtilityCmd::Run(std::u16string_view) {
  std::vector<std::string> notes;
  int files = 0;
  int unreadable = 0;
  std::vector<std::string> problems = CheckFolder(GetDataDirectory(), &notes, &files, &unreadable);
  // The game's own check of how its tables fit together, when the game registered one. It loads
  // the tables again, so it waits for every file to be readable.
  if (gGameDataCheck && unreadable == 0) {
    gGameDataCheck(problems);
  } else if (gGameDataCheck) {
    notes.push_back("check-data: the game's check of its tables did not run (a file cannot be read)");
  }
  for (const std::string& line : problems) PrintLine(line);
  for (const std::string& line : notes) PrintLine(line);
  std::printf("check-data: %d file(s), %s\n", files,
              problems.empty() ? "no problems" : (std::to_string(problems.size()) + " problem(s)").c_str());
  std::fflush(stdout);
  return problems.empty() ? 0 : 1;
}
