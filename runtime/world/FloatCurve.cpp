/*
 * Loads curves of time and value from JSON files and evaluates them. A loader registered at
 * program start takes object paths under the curve folder, reads the file into keys and creates a
 * FloatCurve inside a package named after the path. SetKeys sorts the keys, and Evaluate depends
 * on that order for its search. CheckFloatCurveFile runs the same reader just to list the
 * problems, without creating an object.
 */
#include "runtime/world/FloatCurve.h"

#include <algorithm>

#include "runtime/assets/AssetRegistry.h"
#include "runtime/assets/DataFileRead.h"
#include "runtime/assets/JsonFile.h"
#include "runtime/assets/JsonValue.h"
#include "runtime/log/Log.h"
#include "runtime/object/Objects.h"
#include "runtime/object/Package.h"

namespace {

inline constexpr std::u16string_view kCurveFolderPath = u"/Data/curves/";

// Reads a curve file into keys; false (with problems) when nothing usable is in it.
bool ReadCurveFile(const std::filesystem::path& file, std::vector<FloatCurve::Key>& keys,
                   FloatCurve::Interpolation& interpolation, std::vector<std::string>& problems) {
  const std::string where = file.string();
  std::string problem;
  const JsonValue root = ReadJsonFile(file, problem, DataFileKind::Json, &problems);
  if (!root.IsObject()) {
    // A discarded root has its reason in problem; a root that parsed as something else, such as a
    // list, gets a line of its own.
    problems.push_back(root.IsDiscarded() ? problem : where + ": is not a JSON object");
    return false;
  }
  // An unknown field is reported but does not stop the load.
  for (const JsonMember& field : root.Members())
    if (field.key != "keys" && field.key != "interpolation")
      problems.push_back(where + ": field '" + field.key + "': unknown field");
  // A wrong value is reported and leaves the caller's setting, which both callers here start as
  // linear.
  if (const JsonValue* it = root.Find("interpolation")) {
    const std::string kind = it->IsString() ? it->AsString() : std::string();
    if (kind == "linear") interpolation = FloatCurve::Interpolation::Linear;
    else if (kind == "constant") interpolation = FloatCurve::Interpolation::Constant;
    else problems.push_back(where + ": field 'interpolation': expects \"linear\" or \"constant\"");
  }
  const JsonValue* it = root.Find("keys");
  if (!it || !it->IsArray()) {
    problems.push_back(where + ": field 'keys': expects a list of [time, value] pairs");
    return false;
  }
  // Counting from here keeps problems found earlier in the file from using up the limit for bad
  // keys.
  const size_t from = problems.size();
  size_t unlisted = 0;  // a file of many bad keys lists the first few
  for (size_t i = 0; i < it->Items().size(); ++i) {
    const JsonValue& key = it->Items()[i];
    const std::vector<JsonValue>& pair = key.Items();
    if (!key.IsArray() || pair.size() != 2 || !pair[0].IsNumber() || !pair[1].IsNumber()) {
      if (problems.size() - from < kMaxProblemsPerFile)
        problems.push_back(where + ": key " + std::to_string(i) + ": field 'keys': expects [time, value]");
      else
        ++unlisted;
      // A bad key is skipped and the good ones are kept. The read still succeeds when none are
      // left, and such a curve evaluates to 0.
      continue;
    }
    keys.push_back({pair[0].AsFloat(), pair[1].AsFloat()});
  }
  if (unlisted > 0) CapFileProblems(problems, where, from, unlisted);
  return true;
}

ObjectBase* LoadCurveAsset(const WideText& objectPath, const std::filesystem::path& file) {
  const std::u16string_view path = objectPath.View();
  // Paths outside the curve folder are declined before the file is read.
  if (!path.starts_with(kCurveFolderPath)) return nullptr;
  std::vector<FloatCurve::Key> keys;
  FloatCurve::Interpolation interpolation = FloatCurve::Interpolation::Linear;
  std::vector<std::string> problems;
  const bool read = ReadCurveFile(file, keys, interpolation, problems);
  // Logged before the result is looked at, so a curve that loads with problems shows them too.
  for (const std::string& line : problems) GW_LOG(LogData, Error, "%s", line.c_str());
  if (!read) return nullptr;
  // The package "/Data/curves/<Name>" holds the curve "<Name>".
  const std::u16string_view packageName = path.substr(0, path.find(u'.'));
  // For /Data/curves/Fall.Fall the package is /Data/curves/Fall and the curve is Fall. Without a
  // dot, find gives npos and the whole path is the package name.
  const std::u16string_view curveName = packageName.substr(packageName.rfind(u'/') + 1);
  ObjectBase* package = FindObjectByName(packageName, nullptr, Package::StaticClass());
  if (!package) package = CreateObject(Package::StaticClass(), nullptr, NameValue(packageName));
  auto* curve = CastObject<FloatCurve>(CreateObject(FloatCurve::StaticClass(), package, NameValue(curveName)));
  if (!curve) return nullptr;
  curve->interpolation = interpolation;
  curve->SetKeys(std::move(keys));
  return curve;
}

// The comma expression registers the loader while the program's static data is set up and gives
// the constant a value.
const bool gCurveLoader = (RegisterAssetLoader(&LoadCurveAsset), true);

}  // namespace

void FloatCurve::SetKeys(std::vector<Key> keys) {
  // Stable, so keys of equal time stay in the order given, and the later one supplies the value
  // from that time on when they lie between the first and last times.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
  keys_ = std::move(keys);
}

float FloatCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // A number that gets this far lies strictly between the first and last times, so the search
  // finds a later key and there is one before it.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  if (interpolation == Interpolation::Constant || b.time <= a.time) return a.value;
  // Keys (1, 10) and (3, 20) at time 1.5 give 10 + 10 * 0.5 / 2 = 12.5.
  return a.value + (b.value - a.value) * (time - a.time) / (b.time - a.time);
}

void FloatCurve::GetTimeRange(float& minTime, float& maxTime) const {
  minTime = keys_.empty() ? 0.0f : keys_.front().time;
  maxTime = GetEndTime();
}

std::vector<std::string> CheckFloatCurveFile(const std::filesystem::path& file) {
  std::vector<FloatCurve::Key> keys;
  FloatCurve::Interpolation interpolation = FloatCurve::Interpolation::Linear;
  std::vector<std::string> problems;
  ReadCurveFile(file, keys, interpolation, problems);
  return problems;
}
