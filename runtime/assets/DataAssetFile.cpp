#include "runtime/assets/DataAssetFile.h"

#include <cmath>
#include <set>

#include "runtime/assets/AssetRegistry.h"
#include "runtime/log/Log.h"
#include "runtime/platform/RegularFile.h"

bool ReadDataAssetObject(const WideText& path, nlohmann::json& out, std::string& whyNot) {
  std::filesystem::path file;
  if (!MapObjectPathToDataFile(path.View(), file)) {
    whyNot = "not a data path";
    return false;
  }
  std::string text;
  const RegularFileResult read = ReadRegularFile(file, kMaxDataAssetBytes, text);
  if (!read) {
    whyNot = file.string() + ": " + read.Describe();
    return false;
  }
  out = nlohmann::json::parse(text, nullptr, false);
  if (!out.is_object()) {
    whyNot = file.string() + ": not a JSON object";
    return false;
  }
  return true;
}

void ReportDataAssetFailure(const WideText& path, const std::string& whyNot) {
  static std::set<std::u16string>* reported = new std::set<std::u16string>;
  if (!reported->emplace(path.View()).second) return;
  GW_LOG(LogAssets, Warning, "%s: %s", path.ToUtf8().c_str(), whyNot.c_str());
}

NameValue DataAssetName(const WideText& path) {
  const std::u16string_view view = path.View();
  const size_t cut = view.find_last_of(u"./");
  return NameValue(cut == std::u16string_view::npos ? view : view.substr(cut + 1));
}

bool ReadJsonNumber(const nlohmann::json& json, const char* member, float minimum, float& value, std::string& whyNot) {
  const auto found = json.find(member);
  if (found == json.end()) return true;
  if (!found->is_number() || !std::isfinite(found->get<double>()) || found->get<double>() < minimum) {
    whyNot = std::string(member) + " is not a number of " + std::to_string(minimum) + " or more";
    return false;
  }
  value = found->get<float>();
  return true;
}
