#include "runtime/audio/SoundAsset.h"

#include <algorithm>

#include "runtime/assets/AssetRegistry.h"
#include "runtime/assets/DataAssetFile.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(SoundAsset, d) {
  d.Member("Duration", &SoundAsset::duration).Member("Looping", &SoundAsset::looping).Member("Volume", &SoundAsset::volume);
}

SoundAsset* SoundAsset::Load(const WideText& path) { return LoadDataAsset<SoundAsset>(path); }

namespace {

// A sound named by object path (a sound member of a class file) is the same cached asset.
ObjectBase* LoadSoundByObjectPath(const WideText& objectPath, const std::filesystem::path& file) {
  (void)file;
  if (!objectPath.View().starts_with(u"/Data/sounds/")) return nullptr;
  return SoundAsset::Load(objectPath);
}

const bool gSoundLoaderRegistered = (RegisterAssetLoader(&LoadSoundByObjectPath), true);

}  // namespace

bool SoundAsset::ReadFromJson(const JsonValue& json, std::string& whyNot) {
  return ReadJsonNumber(json, "Duration", 0.0f, duration, whyNot) && ReadJsonNumber(json, "Volume", 0.0f, volume, whyNot) &&
         ReadJsonBool(json, "Looping", looping, whyNot);
}

float GetSoundDuration(const SoundAsset* sound, float pitch) {
  if (!sound) return 0.0f;
  // Our floor: a pitch under 0.01 counts as 0.01, so a length is always finite.
  return sound->duration / std::max(pitch, 0.01f);
}
