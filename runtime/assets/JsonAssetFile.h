#pragma once
// Assets kept as one JSON object per file in a folder of their kind (data/fonts, data/textures,
// data/materials): every key of the file sets the reflected member of that name; a key the kind
// takes by itself (not a member) goes to its extra handler. A kind registers once for its folder;
// loading by path and tool=check-data then find it. Any fault is one line naming the file; a
// faulty file loads nothing (null).
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/WideText.h"

class JsonValue;
class ObjectBase;
struct ClassRecord;

// The file's JSON object; false with error set when it cannot be read or is not an object.
bool ReadJsonObjectFile(const std::filesystem::path& file, JsonValue& root, std::string& error);

// The object of the path "/Data/<folder>/<Name>.<Name>" made of class cls inside its package.
ObjectBase* CreateObjectForPath(const WideText& objectPath, ClassRecord* cls);

// Extra keys: answers false with error set for a key it does not take either.
using JsonAssetExtraKey = std::function<bool(ObjectBase* object, const std::string& key, const JsonValue& value,
                                             std::string& error)>;
// A check of a loaded asset for tool=check-data (a font file that does not load, ...): false with
// error set.
using JsonAssetCheck = std::function<bool(ObjectBase* object, std::string& error)>;

// Registers the kind of data/<folder>/ (before loading; a second registration replaces the first).
bool RegisterJsonAssetKind(std::string_view folder, ClassRecord* cls, JsonAssetExtraKey extra = {},
                           JsonAssetCheck check = {});
bool IsJsonAssetFolder(std::string_view folder);
// The problems of one file of a registered kind (its object is made aside and dropped).
std::vector<std::string> CheckJsonAssetFile(const std::filesystem::path& file, std::string_view folder);
