#pragma once
// Small data assets (sounds, animations, meshes, media sources): one JSON object per file under
// an object path (AssetRegistry.h), kept in memory once loaded. The asset class reads its own
// members from the object in ReadFromJson(json, source) and answers false for values it cannot
// take (the asset is then not made). A path that failed once is answered null from memory.
// The files are read as DataFileKind::SmallAsset (DataFileRead.h states the bound).
#include <cstddef>
#include <string>
#include <unordered_map>

#include "core/WideText.h"
#include "runtime/assets/JsonValue.h"
#include "runtime/object/Objects.h"
#include "runtime/object/WeakObjectRef.h"

// The JSON object of the path's file; false (whyNot filled, with the file) when the path maps to no
// file, the file cannot be read, or it does not hold a JSON object.
bool ReadDataAssetObject(const WideText& path, JsonValue& out, std::string& whyNot);
// Logs a data asset that could not be loaded (once per path) and remembers the failure.
void ReportDataAssetFailure(const WideText& path, const std::string& whyNot);
// Whether the path's load failed before (it is not tried again).
bool HasDataAssetFailed(const WideText& path);
// The text after the last '.' or '/' of the path (the asset's name).
NameValue DataAssetName(const WideText& path);

// The asset of class T under the path, loaded on first request; null (reported once) when it
// cannot be.
template <class T>
T* LoadDataAsset(const WideText& path) {
  static std::unordered_map<std::u16string, WeakObjectRef>* cache = new std::unordered_map<std::u16string, WeakObjectRef>;
  const std::u16string key(path.View());
  if (auto found = cache->find(key); found != cache->end())
    if (T* asset = found->second.template GetAs<T>()) return asset;
  if (HasDataAssetFailed(path)) return nullptr;
  JsonValue json;
  std::string whyNot;
  if (!ReadDataAssetObject(path, json, whyNot)) {
    ReportDataAssetFailure(path, whyNot);
    return nullptr;
  }
  T* asset = CreateObject<T>(GetTemporaryPackage(), DataAssetName(path));
  if (!asset->ReadFromJson(json, whyNot)) {
    Destroy(asset);
    ReportDataAssetFailure(path, whyNot);
    return nullptr;
  }
  (*cache)[key].Set(asset);
  return asset;
}

// Reads an optional number member: true when absent (value kept) or a finite number at or above
// minimum; false with whyNot otherwise.
bool ReadJsonNumber(const JsonValue& json, const char* member, float minimum, float& value, std::string& whyNot);
// Reads an optional true-or-false member: true when absent (value kept) or a boolean; false with
// whyNot ("<member> is not true or false") otherwise.
bool ReadJsonBool(const JsonValue& json, const char* member, bool& value, std::string& whyNot);
