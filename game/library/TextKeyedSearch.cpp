/*
 * Finds data objects by short name within a folder. FindKeysMatchingText checks the folder path,
 * lists its files, narrows them with FilterTextsMatching and returns the first match that resolves
 * to an object of the wanted class. ComparisonFormOf supplies the short name on which the filter
 * compares.
 */
#include "game/library/TextKeyedSearch.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/library/ObjectPaths.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/object/ObjectPathValue.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/object/ObjectBase.h"

namespace {

constexpr std::u16string_view kDataFolderRoot = u"/Data/";

// The object paths "/Data/<folder>/<Name>" of the folder's data files, sorted by file name so that
// the search order does not follow the file system's.
DynamicArray<WideText> ListDataFolder(std::u16string_view folder) {
  DynamicArray<WideText> entries;
  std::filesystem::path file;
  // A probe name maps the folder through the registry's own checks.
  WideText probe(folder);
  probe.Append(u"/Probe");
  if (!MapObjectPathToDataFile(probe.View(), file)) return entries;
  std::error_code error;
  std::vector<std::string> names;
  // With the error code a folder that cannot be opened yields no entries instead of throwing.
  for (const auto& item : std::filesystem::directory_iterator(file.parent_path(), error)) {
    if (item.path().extension() == ".json") names.push_back(item.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    WideText path(folder);
    path.Append(u"/");
    path.Append(WideText::FromUtf8(name).View());
    entries.Add(std::move(path));
  }
  return entries;
}

}  // namespace

WideText ComparisonFormOf(const WideText& text) {
  std::u16string_view units = text.View();
  const size_t slash = units.rfind(u'/');
  if (slash != std::u16string_view::npos) units = units.substr(slash + 1);
  // The dot is sought only after the last slash, so "/Data/v1.2/Lamp.Lamp" gives "Lamp". Without a
  // dot find returns npos and the whole rest is kept.
  return WideText(units.substr(0, units.find(u'.')));
}

void FilterTextsMatching(const DynamicArray<WideText>& texts, DynamicArray<WideText>& out, const WideText& text) {
  for (const WideText& entry : texts) {
    // Only the entry is shortened; the text must already be a bare name, since one with a slash or
    // a dot can match nothing.
    if (CompareWideTextNoCase(ComparisonFormOf(entry).CStr(), text.CStr()) == 0) out.Add(entry);
  }
}

ObjectBase* FindKeysMatchingText(const WideText& folder, const WideText& name, const ClassRecord* expectedClass) {
  if (folder.IsEmpty() || name.IsEmpty()) return nullptr;
  const std::u16string_view units = folder.View();
  // The prefix test is case-sensitive, unlike the name comparison, and runs before the disk is
  // touched.
  if (units.substr(0, kDataFolderRoot.size()) != kDataFolderRoot || !IsSafeObjectPath(units)) return nullptr;
  DynamicArray<WideText> matching;
  FilterTextsMatching(ListDataFolder(units), matching, name);
  for (const WideText& entry : matching) {
    const WideText path = MainObjectPathOf(entry.View());
    ObjectBase* object = ObjectPathValue::FromText(path).FindObject();
    if (!object) object = LoadMainObjectByPath(path, nullptr);
    // An object of the wrong class does not end the search; the next match is tried. A null
    // expectedClass accepts the first object found.
    if (object && (!expectedClass || ClassRecordChainTest(object->GetClass(), expectedClass))) return object;
  }
  return nullptr;
}
