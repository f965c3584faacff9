/*
 * Keeps one table of collision profiles for the whole program, searched linearly by name. Code and
 * JSON both add to it through RegisterCollisionProfile, so a later profile overwrites an earlier
 * one of the same name, presets included. The JSON loader checks and collects the entire list
 * before it registers the first entry.
 */
#include "runtime/world/CollisionProfile.h"

#include <charconv>
#include <vector>

#include "runtime/assets/JsonValue.h"

namespace {

CollisionProfile Preset(const char* name, CollisionMode mode, uint8_t type, CollisionResponse all) {
  CollisionProfile profile;
  profile.name = NameValue(name);
  profile.mode = mode;
  profile.objectType = type;
  profile.responses = CollisionResponseSet::All(all);
  return profile;
}

// The table is built on the first call, so the presets are in place before a lookup or
// registration reads it.
std::vector<CollisionProfile>& Profiles() {
  static std::vector<CollisionProfile> profiles = {
      Preset("NoCollision", CollisionMode::None, CollisionChannel_Dynamic, CollisionResponse::Ignore),
      Preset("BlockAll", CollisionMode::QueryAndBody, CollisionChannel_StaticGeometry, CollisionResponse::Block),
      Preset("BlockAllDynamic", CollisionMode::QueryAndBody, CollisionChannel_Dynamic, CollisionResponse::Block),
      Preset("OverlapAll", CollisionMode::QueryOnly, CollisionChannel_Dynamic, CollisionResponse::Overlap),
      Preset("Trigger", CollisionMode::QueryOnly, CollisionChannel_Dynamic, CollisionResponse::Overlap),
      Preset("Character", CollisionMode::QueryAndBody, CollisionChannel_Character, CollisionResponse::Block),
  };
  return profiles;
}

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// limit is exclusive: 4 admits 0 to 3. The range is tested on the 64-bit number before narrowing,
// so 4294967296 is refused instead of becoming 0. On failure out keeps its old value.
bool ReadByte(const JsonValue& value, int limit, int& out) {
  if (!value.IsInteger()) return false;
  const int64_t number = value.AsInt64();
  if (number < 0 || number >= limit) return false;
  out = static_cast<int>(number);
  return true;
}

}  // namespace

// The result points into the table's vector. Registering a new name can reallocate the vector and
// invalidate the pointer, and registering the same name changes the profile behind it, so copy
// what must outlast a registration.
const CollisionProfile* FindCollisionProfile(NameValue name) {
  if (name.IsNone()) return nullptr;
  for (const CollisionProfile& profile : Profiles())
    if (profile.name == name) return &profile;
  return nullptr;
}

bool RegisterCollisionProfile(const CollisionProfile& profile) {
  if (profile.name.IsNone()) return false;
  for (CollisionProfile& existing : Profiles()) {
    if (existing.name == profile.name) {
      existing = profile;
      return true;
    }
  }
  Profiles().push_back(profile);
  return true;
}

bool LoadCollisionProfilesFromJson(std::string_view text, std::string* error) {
  const JsonValue document = ParseJson(text);
  if (document.IsDiscarded() || !document.IsObject()) return Fail(error, "not a JSON object");
  const JsonValue* list = document.Find("profiles");
  if (!list || !list->IsArray()) return Fail(error, "no \"profiles\" array");

  std::vector<CollisionProfile> read;
  for (const JsonValue& entry : list->Items()) {
    if (!entry.IsObject()) return Fail(error, "a profile is not an object");
    const JsonValue* name = entry.Find("name");
    if (!name || !name->IsString() || name->AsString().empty()) return Fail(error, "a profile has no name");
    CollisionProfile profile;
    profile.name = NameValue(name->AsString().c_str());
    const std::string label = "profile \"" + name->AsString() + "\": ";
    int number = 0;
    if (const JsonValue* mode = entry.Find("mode")) {
      if (!ReadByte(*mode, 4, number)) return Fail(error, label + "mode must be 0 to 3");
      profile.mode = static_cast<CollisionMode>(number);
    }
    if (const JsonValue* objectType = entry.Find("objectType")) {
      if (!ReadByte(*objectType, CollisionChannel_Count, number)) return Fail(error, label + "objectType must be 0 to 63");
      profile.objectType = static_cast<uint8_t>(number);
    }
    // Must run before the responses are read, because SetAll overwrites every channel. With
    // default 2 and "4": 0, all channels first become Block, then channel 4 alone becomes Ignore.
    // The order of the keys in the JSON does not matter.
    if (const JsonValue* all = entry.Find("default")) {
      if (!ReadByte(*all, 3, number)) return Fail(error, label + "default must be 0 to 2");
      profile.responses.SetAll(static_cast<CollisionResponse>(number));
    }
    if (const JsonValue* responses = entry.Find("responses")) {
      if (!responses->IsObject()) return Fail(error, label + "responses must be an object");
      for (const JsonMember& response : responses->Members()) {
        int channel = -1;
        const std::string& key = response.key;
        const auto [end, failure] = std::from_chars(key.data(), key.data() + key.size(), channel);
        // from_chars stops at the first character that is not part of the number, so "4x" yields 4
        // with end short of the key's end. Such keys, empty ones and numbers too big for int
        // become -1 and fail the range check below.
        if (failure != std::errc() || end != key.data() + key.size()) channel = -1;
        if (channel < 0 || channel >= CollisionChannel_Count) return Fail(error, label + "bad channel " + key);
        if (!ReadByte(response.value, 3, number)) return Fail(error, label + "a response must be 0 to 2");
        profile.responses.Set(channel, static_cast<CollisionResponse>(number));
      }
    }
    read.push_back(profile);
  }
  // Registers in list order, so when two entries share a name the last one stays.
  for (const CollisionProfile& profile : read) RegisterCollisionProfile(profile);
  return true;
}
