/*
 * Shared steps for loading small JSON assets: read the file's object, name the asset, read
 * optional members and remember failures. Readers report through whyNot, which the caller passes
 * on to be logged. Failures are keyed by the exact path text and stay for the life of the process.
 */
#include "runtime/assets/DataAssetFile.h"

#include <cmath>
#include <set>

#include "runtime/assets/AssetRegistry.h"
#include "runtime/log/Log.h"
#include "runtime/assets/JsonFile.h"

bool ReadDataAssetObject(const WideText& path, JsonValue& out, std::string& whyNot) {
  std::filesystem::path file;
  if (!MapObjectPathToDataFile(path.View(), file)) {
    whyNot = "not a data path";
    return false;
  }
  out = ReadJsonFile(file, whyNot, DataFileKind::SmallAsset);
  // Leaves here with the reader's own reason, before the object test can replace it.
  if (out.IsDiscarded()) return false;
  if (!out.IsObject()) {
    whyNot = file.string() + ": not a JSON object";
    return false;
  }
  return true;
}

namespace {
std::set<std::u16string>& FailedDataAssets() {
  static std::set<std::u16string>* failed = new std::set<std::u16string>;
  return *failed;
}
}  // namespace

bool HasDataAssetFailed(const WideText& path) { return FailedDataAssets().count(std::u16string(path.View())) != 0; }

void ReportDataAssetFailure(const WideText& path, const std::string& whyNot) {
  // The insert doubles as the once-only test: a path already in the set logs nothing.
  if (!FailedDataAssets().emplace(path.View()).second) return;
  GW_LOG(LogAssets, Warning, "%s: %s", path.ToUtf8().c_str(), whyNot.c_str());
}

NameValue DataAssetName(const WideText& path) {
  const std::u16string_view view = path.View();
  // "/Data/Sounds/Bell.Bell" and "/Data/Sounds/Bell" both give "Bell"; a path with neither
  // separator is used whole.
  const size_t cut = view.find_last_of(u"./");
  return NameValue(cut == std::u16string_view::npos ? view : view.substr(cut + 1));
}

bool ReadJsonNumber(const JsonValue& json, const char* member, float minimum, float& value, std::string& whyNot) {
  const JsonValue* found = json.Find(member);
  if (!found) return true;
  // NaN compares false with any minimum, so the finite test is what rejects it.
  if (!found->IsNumber() || !std::isfinite(found->AsDouble()) || found->AsDouble() < minimum) {
    whyNot = std::string(member) + " is not a number of " + std::to_string(minimum) + " or more";
    return false;
  }
  value = found->AsFloat();
  return true;
}

bool ReadJsonBool(const JsonValue& json, const char* member, bool& value, std::string& whyNot) {
  const JsonValue* found = json.Find(member);
  if (!found) return true;
  if (!found->IsBoolean()) {
    whyNot = std::string(member) + " is not true or false";
    return false;
  }
  value = found->AsBool();
  return true;
}
