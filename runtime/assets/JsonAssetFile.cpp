#include "runtime/assets/JsonAssetFile.h"

#include <fstream>
#include <sstream>

#include "runtime/assets/JsonValueReader.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/object/Package.h"
#include "runtime/reflect/ClassReflection.h"

bool ReadJsonObjectFile(const std::filesystem::path& file, nlohmann::json& root, std::string& error) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    error = file.string() + ": cannot be read";
    return false;
  }
  std::stringstream contents;
  contents << stream.rdbuf();
  root = nlohmann::json::parse(contents.str(), nullptr, false);
  if (!root.is_object()) {
    error = file.string() + (root.is_discarded() ? ": is not valid JSON" : ": is not a JSON object");
    return false;
  }
  return true;
}

ObjectBase* CreateObjectForPath(const WideText& objectPath, ClassRecord* cls) {
  const std::u16string_view path = objectPath.View();
  const std::u16string_view packageName = path.substr(0, path.find(u'.'));
  const std::u16string_view name = packageName.substr(packageName.rfind(u'/') + 1);
  ObjectBase* package = FindObjectByName(packageName, nullptr, Package::StaticClass());
  if (!package) package = CreateObject(Package::StaticClass(), nullptr, NameValue(packageName));
  return CreateObject(cls, package, NameValue(name));
}

ObjectBase* LoadJsonAsset(const WideText& objectPath, const std::filesystem::path& file, const char* folder,
                          ClassRecord* cls, const JsonAssetExtraKey& extra) {
  if (file.parent_path().filename() != folder) return nullptr;
  nlohmann::json root;
  std::string error;
  ObjectBase* object = nullptr;
  if (ReadJsonObjectFile(file, root, error) && (object = CreateObjectForPath(objectPath, cls)) != nullptr) {
    ClassReflection* reflection = GetClassReflection(cls);
    for (auto field = root.begin(); field != root.end() && error.empty(); ++field) {
      std::string fieldError;
      const bool member = reflection->FindMember(field.key().c_str()) != nullptr;
      if (member || !extra) {
        if (SetMemberFromJsonByName(reflection->AllMembers(), object, field.key(), field.value(), fieldError)) continue;
      } else if (extra(object, field.key(), field.value(), fieldError)) {
        continue;
      }
      error = file.string() + ": " + fieldError;
    }
  }
  if (error.empty() && object) return object;
  if (error.empty()) error = file.string() + ": the object cannot be made";
  GW_LOG(LogAssets, Error, "%s", error.c_str());
  Destroy(object);
  return nullptr;
}
