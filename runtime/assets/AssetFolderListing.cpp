#include "runtime/assets/AssetFolderListing.h"

#include <algorithm>
#include <filesystem>

#include "core/WideText.h"
#include "runtime/assets/AssetRegistry.h"

std::vector<std::u16string> ListAssetNamesInFolder(std::u16string_view folderPath) {
  std::vector<std::u16string> names;
  // The folder's files are where a file of any plain name in it would map to.
  std::filesystem::path probe;
  if (!MapObjectPathToDataFile(std::u16string(folderPath) + u"/Probe", probe)) return names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(probe.parent_path(), error)) {
    if (!entry.is_regular_file(error) || entry.path().extension() != ".json") continue;
    names.push_back(std::u16string(WideText::FromUtf8(entry.path().stem().string()).View()));
  }
  std::sort(names.begin(), names.end());
  return names;
}
