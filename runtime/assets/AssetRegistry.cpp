/*
 * Turns object paths and class names into live objects and classes, reading from disk only what is
 * not in memory yet. A path is split into folder and name, both are vetted, and only then is a
 * file path built. An object's file is offered to the registered loaders in turn, while class
 * paths under the data root go to the data class loader. Static initialisation at the end hands
 * the three load functions to the lower object layer.
 */
#include "runtime/assets/AssetRegistry.h"

#include <mutex>
#include <string>
#include <vector>

#include "runtime/assets/DataClassLoader.h"
#include "runtime/object/ObjectPathValue.h"
#include "runtime/object/ObjectSearchSerial.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/ObjectLoaders.h"
#include "runtime/platform/Paths.h"

namespace {

constexpr std::u16string_view kDataRoot = u"/Data/";

bool IsPlainSegment(std::u16string_view segment) {
  if (segment.empty() || segment == u"." || segment == u"..") return false;
  for (char16_t c : segment) {
    // Refusing dots and colons anywhere also keeps out extensions and drive prefixes, so the
    // joined path stays one folder deep.
    if (c < 0x20 || c == 0x7F || c == u'/' || c == u'\\' || c == u':' || c == u'.') return false;
  }
  return true;
}

// Built on first use, so a registration made during another file's static initialisation finds the
// list ready.
std::vector<AssetLoader>& Loaders() {
  static std::vector<AssetLoader> loaders;
  return loaders;
}

}  // namespace

// "/Data/Lamps/Desk.Desk" gives folder "Lamps" and name "Desk", hence Lamps/Desk.json;
// "/Data/Lamps/Old/Desk" is refused because its name "Old/Desk" holds a slash. On false, file is
// left untouched.
bool MapObjectPathToDataFile(std::u16string_view objectPath, std::filesystem::path& file) {
  if (objectPath.substr(0, kDataRoot.size()) != kDataRoot) return false;
  const std::u16string_view rest = objectPath.substr(kDataRoot.size());
  const size_t slash = rest.find(u'/');
  if (slash == std::u16string_view::npos) return false;
  const std::u16string_view folder = rest.substr(0, slash);
  const std::u16string_view object = rest.substr(slash + 1);
  const size_t dot = object.find(u'.');
  const std::u16string_view name = object.substr(0, dot);
  // "<Name>.<Name>": the object inside the package carries the package's name.
  if (dot != std::u16string_view::npos && object.substr(dot + 1) != name) return false;
  if (!IsPlainSegment(folder) || !IsPlainSegment(name)) return false;
  const std::string folderUtf8 = WideText(folder).ToUtf8();
  const std::string nameUtf8 = WideText(name).ToUtf8() + ".json";
  file = GetDataDirectory() / folderUtf8 / nameUtf8;
  return true;
}

void RegisterAssetLoader(AssetLoader loader) { Loaders().push_back(loader); }

ObjectBase* LoadObjectByPath(const WideText& path, const ClassRecord* requiredClass) {
  ObjectBase* object = ObjectPathValue::FromText(path).FindObject();
  if (!object) {
    std::filesystem::path file;
    if (!MapObjectPathToDataFile(path.View(), file)) return nullptr;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return nullptr;
    for (AssetLoader loader : Loaders()) {
      if ((object = loader(path, file)) != nullptr) break;
    }
    if (object) ChangeObjectSearchSerial();
  }
  // Tests found and freshly loaded objects alike; a mismatch answers null but leaves the object
  // loaded.
  if (object && requiredClass && !ClassRecordChainTest(object->GetClass(), requiredClass)) return nullptr;
  return object;
}

ClassRecord* LoadClassByName(std::u16string_view className, const ClassRecord* requiredBase) {
  ClassRecord* cls = FindClassByName(className);
  if (!cls || (requiredBase && !ClassDerivesFrom(cls, requiredBase))) return nullptr;
  return cls;
}

ClassRecord* LoadClassByPath(const WideText& path, const ClassRecord* requiredBase) {
  // A class file under the data folder loads on first request.
  if (path.View().starts_with(kDataRoot)) {
    // The base test follows the load, so a class that fails it stays loaded for later requests.
    ClassRecord* cls = LoadDataClass(path.View());
    return cls && (!requiredBase || ClassDerivesFrom(cls, requiredBase)) ? cls : nullptr;
  }
  return LoadClassByName(ObjectPathValue::FromText(path).GetShortName().View(), requiredBase);
}

namespace {
// Object paths, lazy references and the tagged serialiser sit below this file and load through
// these (ObjectLoaders.h).
const bool gObjectLoadersSet = (SetObjectLoaders({&LoadObjectByPath, &LoadClassByName, &LoadClassByPath}), true);
}  // namespace
