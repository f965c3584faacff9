#pragma once
// Assets kept as one JSON object per file (fonts, textures, materials): the loader of a kind
// registers for its folder, and every key of the file sets the reflected member of that name.
// A key the kind takes by itself (not a member) goes to its extra handler. Any fault is one
// error line naming the file; the asset then does not load (null).
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/WideText.h"

class ObjectBase;
struct ClassRecord;

// The file's JSON object; false with error set when it cannot be read or is not an object.
bool ReadJsonObjectFile(const std::filesystem::path& file, nlohmann::json& root, std::string& error);

// The object of the path "/Data/<folder>/<Name>.<Name>" made of class cls inside its package.
ObjectBase* CreateObjectForPath(const WideText& objectPath, ClassRecord* cls);

// Extra keys: answers false with error set for a key it does not take either.
using JsonAssetExtraKey = std::function<bool(ObjectBase* object, const std::string& key, const nlohmann::json& value,
                                             std::string& error)>;

// Loads the file as an object of cls when it lies in data/<folder>/; null (nothing made) when it
// lies elsewhere, null with one error line when it is faulty.
ObjectBase* LoadJsonAsset(const WideText& objectPath, const std::filesystem::path& file, const char* folder,
                          ClassRecord* cls, const JsonAssetExtraKey& extra = {});
