#include "runtime/world/CollisionProfile.h"

#include <charconv>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

CollisionProfile Preset(const char* name, CollisionMode mode, uint8_t type, CollisionResponse all) {
  CollisionProfile profile;
  profile.name = NameValue(name);
  profile.mode = mode;
  profile.objectType = type;
  profile.responses = CollisionResponseSet::All(all);
  return profile;
}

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

bool ReadByte(const nlohmann::json& value, int limit, int& out) {
  if (!value.is_number_integer()) return false;
  const int64_t number = value.get<int64_t>();
  if (number < 0 || number >= limit) return false;
  out = static_cast<int>(number);
  return true;
}

}  // namespace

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
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return Fail(error, "not a JSON object");
  const auto list = document.find("profiles");
  if (list == document.end() || !list->is_array()) return Fail(error, "no \"profiles\" array");

  std::vector<CollisionProfile> read;
  for (const nlohmann::json& entry : *list) {
    if (!entry.is_object()) return Fail(error, "a profile is not an object");
    const auto name = entry.find("name");
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty())
      return Fail(error, "a profile has no name");
    CollisionProfile profile;
    profile.name = NameValue(name->get<std::string>().c_str());
    const std::string label = "profile \"" + name->get<std::string>() + "\": ";
    int number = 0;
    if (entry.contains("mode")) {
      if (!ReadByte(entry["mode"], 4, number)) return Fail(error, label + "mode must be 0 to 3");
      profile.mode = static_cast<CollisionMode>(number);
    }
    if (entry.contains("objectType")) {
      if (!ReadByte(entry["objectType"], CollisionChannel_Count, number))
        return Fail(error, label + "objectType must be 0 to 63");
      profile.objectType = static_cast<uint8_t>(number);
    }
    if (entry.contains("default")) {
      if (!ReadByte(entry["default"], 3, number)) return Fail(error, label + "default must be 0 to 2");
      profile.responses.SetAll(static_cast<CollisionResponse>(number));
    }
    if (entry.contains("responses")) {
      const nlohmann::json& responses = entry["responses"];
      if (!responses.is_object()) return Fail(error, label + "responses must be an object");
      for (auto it = responses.begin(); it != responses.end(); ++it) {
        int channel = -1;
        const std::string& key = it.key();
        const auto [end, failure] = std::from_chars(key.data(), key.data() + key.size(), channel);
        if (failure != std::errc() || end != key.data() + key.size()) channel = -1;
        if (channel < 0 || channel >= CollisionChannel_Count) return Fail(error, label + "bad channel " + it.key());
        if (!ReadByte(it.value(), 3, number)) return Fail(error, label + "a response must be 0 to 2");
        profile.responses.Set(channel, static_cast<CollisionResponse>(number));
      }
    }
    read.push_back(profile);
  }
  for (const CollisionProfile& profile : read) RegisterCollisionProfile(profile);
  return true;
}
