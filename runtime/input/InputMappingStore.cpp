/*
 * Keeps which keys drive each named action and axis, read from the input configuration or changed
 * by calls. The first add loads the file, and loading feeds its entries through the same add
 * methods, so both routes get the same key checks. Actions are held in two directions, action to
 * keys and key to actions, and the add and remove methods must change both together. Optional flag
 * bits live in a separate table that holds only nonzero values. A generation number rises with
 * changes, so a reader can tell that what it derived earlier is out of date.
 */
#include "runtime/input/InputMappingStore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <utility>

#include "core/TextEncoding.h"
#include "runtime/config/ConfigSchema.h"
#include "runtime/config/IniDocument.h"
#include "runtime/input/InputKeys.h"
#include "runtime/log/Log.h"
#include "runtime/platform/Paths.h"
#include "runtime/platform/QuoteForDisplay.h"

namespace {

constexpr std::string_view kActionSection = "ActionMappings";
constexpr std::string_view kAxisSection = "AxisMappings";

std::string Trim(std::string_view text) {
  const size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  const size_t end = text.find_last_not_of(" \t");
  return std::string(text.substr(begin, end - begin + 1));
}

// An axis mapping's value "KEY" or "KEY, SCALE": false with whyNot when the scale is not a
// finite number (nan and inf are refused as 1e400 is: no axis value may come out of range).
bool SplitAxisValue(std::string_view value, std::string& keyText, float& scale, std::string& whyNot) {
  // Without a comma, substr takes the whole value as the key and the scale stays 1. "MouseY, -1"
  // gives the key text "MouseY" and the scale -1.
  const size_t comma = value.find(',');
  keyText = std::string(value.substr(0, comma));
  scale = 1.0f;
  if (comma == std::string_view::npos) return true;
  const std::string scaleText = Trim(value.substr(comma + 1));
  const auto parsed = std::from_chars(scaleText.data(), scaleText.data() + scaleText.size(), scale);
  // from_chars stops at the first character it cannot use, so the end pointer is compared too:
  // "2x" would otherwise pass as 2. An empty scale, as in "MouseY,", is refused as well.
  if (parsed.ec != std::errc() || parsed.ptr != scaleText.data() + scaleText.size() || !std::isfinite(scale)) {
    whyNot = "scale " + QuoteForDisplayUtf8(scaleText) + " is not a finite number";
    return false;
  }
  return true;
}

bool CheckMappingValue(bool isAxis, std::string_view value, std::string& whyNot) {
  // An action's value is taken whole as the key name, so "A, 2" is refused there as an unknown
  // key, while an axis accepts it.
  std::string keyText(value);
  float scale = 1.0f;
  if (isAxis && !SplitAxisValue(value, keyText, scale, whyNot)) return false;
  const std::string key = Trim(keyText);
  if (InputKeys::IsKnown(NameValue(std::string_view(key)))) return true;
  whyNot = "key " + QuoteForDisplayUtf8(key) + " is not known";
  return false;
}

const ConfigDeclaration gActionSection("input", kActionSection, ConfigSectionKind::AnyKey,
                                       [](std::string_view value, std::string& whyNot) {
                                         return CheckMappingValue(false, value, whyNot);
                                       });
const ConfigDeclaration gAxisSection("input", kAxisSection, ConfigSectionKind::AnyKey,
                                     [](std::string_view value, std::string& whyNot) {
                                       return CheckMappingValue(true, value, whyNot);
                                     });

std::string LineSource(const std::string& source, int line) { return source + ":" + std::to_string(line); }

}  // namespace

void ReportUnknownInputName(const std::string& source, NameValue name, std::string_view what) {
  static std::set<std::pair<std::string, std::u16string>>* reported = new std::set<std::pair<std::string, std::u16string>>;
  // The set remembers source and name, so a repeated lookup of the same bad name logs once. The
  // kind of name is not part of the entry.
  if (!reported->emplace(source, name.ToString()).second) return;
  GW_LOG(LogInput, Warning, "%s: %.*s %s is not known (ignored)", source.c_str(), static_cast<int>(what.size()),
         what.data(), QuoteForDisplay(name.ToString()).c_str());
}

void InputMappingStore::EnsureLoaded() {
  if (loaded_) return;
  // Set before the file is read, so a file that fails to load is not tried again at the next call.
  loaded_ = true;
  const std::filesystem::path file = GetDataDirectory() / "config" / "input.ini";
  IniDocument document;
  std::vector<IniParseError> errors;
  std::string whyNot;
  if (!document.Load(file, errors, false, &whyNot)) {
    GW_LOG(LogInput, Error, "%s: %s", file.string().c_str(), whyNot.c_str());
    return;
  }
  for (const IniParseError& error : errors)
    GW_LOG(LogInput, Warning, "%s:%d: %s", file.string().c_str(), error.line, error.message.c_str());
  LoadFromText(document.Serialize(), "input.ini");
}

void InputMappingStore::LoadFromText(std::string_view text, const std::string& source) {
  // Replaces what was there rather than merging. It also marks the store as loaded, so the add
  // calls below do not start reading the file in the middle of this loop.
  Clear();
  IniDocument document;
  (void)document.Parse(text);  // lines it cannot read are skipped; EnsureLoaded reported them
  for (const IniSection& section : document.Sections()) {
    const bool isAction = IniNameEquals(section.name, kActionSection);
    const bool isAxis = IniNameEquals(section.name, kAxisSection);
    if (!isAction && !isAxis) continue;
    for (const IniEntry& entry : section.entries) {
      const NameValue name(std::string_view(entry.key));
      std::string keyText = entry.value;
      float scale = 1.0f;
      std::string whyNot;
      if (isAxis && !SplitAxisValue(entry.value, keyText, scale, whyNot)) {
        GW_LOG(LogInput, Warning, "%s: %s of axis %s (ignored)", LineSource(source, entry.line).c_str(), whyNot.c_str(),
               QuoteForDisplayUtf8(entry.key).c_str());
        continue;
      }
      // Trimmed for both kinds, because the axis split leaves blanks around the key text in place.
      const NameValue key(std::string_view(Trim(keyText)));
      const bool added = isAction ? AddActionMapping(name, key) : AddAxisMapping(name, key, scale);
      if (!added) ReportUnknownInputName(LineSource(source, entry.line), key, "key");
    }
  }
}

void InputMappingStore::Clear() {
  loaded_ = true;  // cleared on purpose: the file does not come back behind the caller's back
  // Raised rather than reset, so that a number remembered from before the clearing cannot match
  // again.
  ++generation_;
  actions_.clear();
  axes_.clear();
  actionsOfKey_.clear();
  actionFlags_.clear();
}

void InputMappingStore::RestoreFrom(const InputMappingStore& saved) {
  if (&saved == this) return;
  // Goes past both numbers, so the restored state equals neither side's earlier generation: 7 here
  // and 4 in the saved copy give 8. Copying the saved number could bring back one already seen
  // with other contents.
  const uint64_t next = std::max(generation_, saved.generation_) + 1;
  actions_ = saved.actions_;
  axes_ = saved.axes_;
  actionsOfKey_ = saved.actionsOfKey_;
  actionFlags_ = saved.actionFlags_;
  loaded_ = saved.loaded_;
  generation_ = next;
}

bool InputMappingStore::AddActionMapping(NameValue action, NameValue key, uint8_t flagBits) {
  EnsureLoaded();
  // Checked before the map is indexed, since indexing would leave an empty entry for a refused
  // mapping.
  if (!InputKeys::IsKnown(key) || action.IsNone()) return false;
  std::vector<NameValue>& keys = actions_[action];
  // A key already mapped is not added twice, but the call still goes on to replace its flags.
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
    keys.push_back(key);
    actionsOfKey_[key].push_back(action);
    ++generation_;
  }
  const uint8_t bits = flagBits & kActionFlagMask;
  // Compares with the stored bits, where no entry counts as 0. Repeating an identical mapping
  // therefore leaves the generation alone.
  if (bits == GetActionMappingFlags(action, key)) return true;
  auto& flags = actionFlags_[action];
  // Drops the old entry first, so a key has at most one per action. Changing to 0 stores nothing,
  // and the action's list goes too once it is empty.
  std::erase_if(flags, [key](const std::pair<NameValue, uint8_t>& entry) { return entry.first == key; });
  if (bits != 0) flags.emplace_back(key, bits);
  if (flags.empty()) actionFlags_.erase(action);
  ++generation_;
  return true;
}

uint8_t InputMappingStore::GetActionMappingFlags(NameValue action, NameValue key) const {
  const auto found = actionFlags_.find(action);
  // An unmapped pair and a mapping without flags both answer 0.
  if (found == actionFlags_.end()) return 0;
  for (const auto& [mapped, bits] : found->second)
    if (mapped == key) return bits;
  return 0;
}

bool InputMappingStore::AddAxisMapping(NameValue axis, NameValue key, float scale) {
  EnsureLoaded();
  if (!InputKeys::IsKnown(key) || axis.IsNone()) return false;
  std::vector<AxisKeyMapping>& keys = axes_[axis];
  for (AxisKeyMapping& mapping : keys) {
    if (mapping.key == key) {
      // A key appears once per axis: adding it again overwrites the scale, so the last line in the
      // file wins.
      mapping.scale = scale;
      ++generation_;
      return true;
    }
  }
  keys.push_back({key, scale});
  ++generation_;
  return true;
}

void InputMappingStore::RemoveActionMapping(NameValue action, NameValue key) {
  const auto found = actions_.find(action);
  if (found == actions_.end()) return;
  ++generation_;
  // The flags go with the mapping; otherwise adding the same key later would find the old bits
  // still stored.
  if (const auto flags = actionFlags_.find(action); flags != actionFlags_.end()) {
    std::erase_if(flags->second, [key](const std::pair<NameValue, uint8_t>& entry) { return entry.first == key; });
    if (flags->second.empty()) actionFlags_.erase(flags);
  }
  if (std::erase(found->second, key) != 0) {
    // Keeps the reverse table matched to the forward one, and removes a key's list when its last
    // action leaves.
    std::vector<NameValue>& actions = actionsOfKey_[key];
    std::erase(actions, action);
    if (actions.empty()) actionsOfKey_.erase(key);
  }
  // An action without keys must not stay in the map: its mere presence would stop
  // CollectActionKeys from falling back to a key of the same name.
  if (found->second.empty()) actions_.erase(found);
}

void InputMappingStore::RemoveAxisMapping(NameValue axis, NameValue key) {
  const auto found = axes_.find(axis);
  if (found == axes_.end()) return;
  ++generation_;
  std::erase_if(found->second, [key](const AxisKeyMapping& m) { return m.key == key; });
  // Erased when empty for the same reason as actions: CollectAxisKeys falls back only when the
  // axis has no entry.
  if (found->second.empty()) axes_.erase(found);
}

void InputMappingStore::CollectActionKeys(NameValue action, std::vector<NameValue>& out) const {
  const auto found = actions_.find(action);
  if (found != actions_.end()) {
    // Appends, so keys the caller already collected stay. Without a mapping, a button's own name
    // serves as its action: "SpaceBar" yields that key, while "MouseX" yields nothing because it
    // is an axis.
    out.insert(out.end(), found->second.begin(), found->second.end());
  } else if (const KeyRecord* key = InputKeys::Find(action); key && !key->IsAxis()) {
    out.push_back(key->name);
  }
}

void InputMappingStore::CollectAxisKeys(NameValue axis, std::vector<AxisKeyMapping>& out) const {
  const auto found = axes_.find(axis);
  if (found != axes_.end()) {
    out.insert(out.end(), found->second.begin(), found->second.end());
  } else if (const KeyRecord* key = InputKeys::Find(axis); key && key->IsAxis()) {
    // The mirror case for axes: an unmapped "MouseX" reads its own key at scale 1, and button
    // names yield nothing.
    out.push_back({key->name, 1.0f});
  }
}

std::vector<NameValue> InputMappingStore::ActionNames() const {
  std::vector<NameValue> names;
  for (const auto& entry : actions_) names.push_back(entry.first);
  // Sorted by text, so the result does not depend on the order in which the map holds its entries.
  std::sort(names.begin(), names.end(), [](NameValue a, NameValue b) { return a.ToString() < b.ToString(); });
  return names;
}

const std::vector<NameValue>& InputMappingStore::ActionsOfKey(NameValue key) const {
  static const std::vector<NameValue> kNone;
  const auto found = actionsOfKey_.find(key);
  // Returns a reference into the store, or to a shared empty list. A caller that changes mappings
  // while walking it needs its own copy.
  return found == actionsOfKey_.end() ? kNone : found->second;
}

InputMappingStore& GetInputMappings() {
  // Never deleted, so code running during static destruction can still use it.
  static InputMappingStore* store = new InputMappingStore;
  return *store;
}
