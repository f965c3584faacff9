/*
 * Builds objects from JSON files, with the folder name choosing the class and handlers. One loader
 * serves the registered kinds: it creates the object inside its package, then sets members key by
 * key, and drops the object at the first fault. CheckJsonAssetFile runs the same filling on a
 * scratch object, so a check and a load judge the file's keys alike. Kinds have to be registered
 * before their files are requested.
 */
#include "runtime/assets/JsonAssetFile.h"

#include <map>
#include <set>

#include "runtime/assets/AssetRegistry.h"
#include "runtime/assets/JsonFile.h"
#include "runtime/assets/JsonValue.h"
#include "runtime/assets/JsonValueReader.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/object/Package.h"
#include "runtime/reflect/ClassReflection.h"

namespace {

struct JsonAssetKind {
  ClassRecord* cls = nullptr;
  JsonAssetExtraKey extra;
  JsonAssetCheck check;
};

// std::less<> lets FindKind search with a string_view without building a string.
std::map<std::string, JsonAssetKind, std::less<>>& Kinds() {
  static std::map<std::string, JsonAssetKind, std::less<>> kinds;
  return kinds;
}

// The pointer stays valid while other kinds are added, since map nodes do not move; registering
// the same folder again changes the record it points to.
const JsonAssetKind* FindKind(std::string_view folder) {
  auto found = Kinds().find(folder);
  return found == Kinds().end() ? nullptr : &found->second;
}

// Sets the object's members from the file; the first fault as "<file>: ...".
bool FillFromFile(ObjectBase* object, const std::filesystem::path& file, const JsonAssetKind& kind, std::string& error) {
  // Members set before a fault stay set, so after false the object is half filled and the caller
  // has to discard it.
  JsonValue root;
  if (!ReadJsonObjectFile(file, root, error)) return false;
  ClassReflection* reflection = GetClassReflection(kind.cls);
  for (const JsonMember& field : root.Members()) {
    std::string fieldError;
    const bool member = reflection->FindMember(field.key.c_str()) != nullptr;
    // A reflected member wins over the extra handler. A key that is no member goes to the handler
    // if there is one; otherwise it still goes to the member setter, whose refusal supplies the
    // error text.
    if (member || !kind.extra) {
      if (SetMemberFromJsonByName(reflection->AllMembers(), object, field.key, field.value, fieldError)) continue;
    } else if (kind.extra(object, field.key, field.value, fieldError)) {
      continue;
    }
    error = file.string() + ": " + fieldError;
    return false;
  }
  return true;
}

// Object paths whose file did not make an object: a later request is answered null from here
// (the first one logged why).
std::set<std::u16string>& FailedAssets() {
  static auto* failed = new std::set<std::u16string>;
  return *failed;
}

// The one loader of every registered kind, chosen by the file's folder.
ObjectBase* LoadJsonAsset(const WideText& objectPath, const std::filesystem::path& file) {
  const JsonAssetKind* kind = FindKind(file.parent_path().filename().string());
  // An unregistered folder gives null without a log line and is not remembered as a failure.
  if (!kind || FailedAssets().count(std::u16string(objectPath.View()))) return nullptr;
  std::string error;
  ObjectBase* object = CreateObjectForPath(objectPath, kind->cls);
  if (object && FillFromFile(object, file, *kind, error)) return object;
  // FillFromFile sets an error whenever it fails, so an empty one means that the object was never
  // created.
  GW_LOG(LogAssets, Error, "%s", error.empty() ? (file.string() + ": the object cannot be made").c_str() : error.c_str());
  FailedAssets().insert(std::u16string(objectPath.View()));
  Destroy(object);
  return nullptr;
}

const bool gLoaderRegistered = (RegisterAssetLoader(&LoadJsonAsset), true);

}  // namespace

bool ReadJsonObjectFile(const std::filesystem::path& file, JsonValue& root, std::string& error) {
  root = ReadJsonFile(file, error);
  if (root.IsDiscarded()) return false;
  if (!root.IsObject()) {
    error = file.string() + ": is not a JSON object";
    return false;
  }
  return true;
}

// Takes "/Data/fonts/Main.Main" apart into the package "/Data/fonts/Main" and the name "Main". The
// name comes from the package's last part; the text after the dot is not used. Without a dot the
// whole path is the package.
ObjectBase* CreateObjectForPath(const WideText& objectPath, ClassRecord* cls) {
  const std::u16string_view path = objectPath.View();
  const std::u16string_view packageName = path.substr(0, path.find(u'.'));
  const std::u16string_view name = packageName.substr(packageName.rfind(u'/') + 1);
  // An existing package of that name is reused, so a second one is not made for the same path.
  ObjectBase* package = FindObjectByName(packageName, nullptr, Package::StaticClass());
  if (!package) package = CreateObject(Package::StaticClass(), nullptr, NameValue(packageName));
  return CreateObject(cls, package, NameValue(name));
}

bool RegisterJsonAssetKind(std::string_view folder, ClassRecord* cls, JsonAssetExtraKey extra, JsonAssetCheck check) {
  Kinds()[std::string(folder)] = JsonAssetKind{cls, std::move(extra), std::move(check)};
  return true;
}

bool IsJsonAssetFolder(std::string_view folder) { return FindKind(folder) != nullptr; }

std::vector<std::string> CheckJsonAssetFile(const std::filesystem::path& file, std::string_view folder) {
  const JsonAssetKind* kind = FindKind(folder);
  if (!kind) return {};
  ObjectBase* scratch = CreateObject(kind->cls);  // aside, in the temporary package
  std::string error;
  std::vector<std::string> problems;
  // The kind's own check runs only on an object that was filled without a fault. Its error may
  // lack the file name, so the name is put in front unless the text already starts with it.
  if (!FillFromFile(scratch, file, *kind, error) || (kind->check && !kind->check(scratch, error)))
    problems.push_back(error.rfind(file.string(), 0) == 0 ? error : file.string() + ": " + error);
  // Must follow FillFromFile: that read is what brings the remembered warnings for this file up to
  // date.
  for (const std::string& line : JsonFileWarnings(file)) problems.push_back(line);
  Destroy(scratch);
  CollectDestroyedObjects();
  return problems;
}
