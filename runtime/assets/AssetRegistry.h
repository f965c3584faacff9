#pragma once
// The asset registry: object paths "/Data/<folder>/<Name>.<Name>" map to the data files
// data/<folder>/<Name>.json under the data folder, and nowhere else. Loading by path or class
// name always checks the class the caller asks for before anything is made.
#include <filesystem>
#include <string_view>

#include "core/WideText.h"

class ObjectBase;
struct ClassRecord;

// The data file of an object path; false for a path not of that form, or one that could leave
// the data folder (empty segments, ".", "..", separators or control characters in a segment).
bool MapObjectPathToDataFile(std::u16string_view objectPath, std::filesystem::path& file);

// The object under the path, loaded when it is not in memory yet; null when nothing loads or
// what the path names is not requiredClass (null accepts any class).
ObjectBase* LoadObjectByPath(const WideText& path, const ClassRecord* requiredClass);

// The class of that name when it is requiredBase or derived from it (null accepts any class);
// else null. Never makes or loads anything for a name whose class would not pass.
ClassRecord* LoadClassByName(std::u16string_view className, const ClassRecord* requiredBase);
// The class a class path names, checked the same way: a data path ("/Data/...") loads its class
// file (DataClassLoader.h), any other path names a class by its short name.
ClassRecord* LoadClassByPath(const WideText& path, const ClassRecord* requiredBase);

// A loader for the JSON files of one kind of asset: answers the loaded object or null. Tried in
// registration order until one answers.
using AssetLoader = ObjectBase* (*)(const WideText& objectPath, const std::filesystem::path& file);
void RegisterAssetLoader(AssetLoader loader);
