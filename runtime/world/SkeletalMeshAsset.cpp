#include "runtime/world/SkeletalMeshAsset.h"

#include <cmath>

#include "runtime/assets/DataAssetFile.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(SkeletalMeshAsset, d) { d.Member("Animated", &SkeletalMeshAsset::animated); }

namespace {

bool ReadTriple(const nlohmann::json& entry, const char* member, float out[3], std::string& whyNot) {
  const auto found = entry.find(member);
  if (found == entry.end()) return true;
  if (!found->is_array() || found->size() != 3) {
    whyNot = std::string(member) + " is not three numbers";
    return false;
  }
  for (size_t i = 0; i < 3; ++i) {
    if (!(*found)[i].is_number() || !std::isfinite((*found)[i].get<double>())) {
      whyNot = std::string(member) + " is not three numbers";
      return false;
    }
    out[i] = (*found)[i].get<float>();
  }
  return true;
}

}  // namespace

SkeletalMeshAsset* SkeletalMeshAsset::Load(const WideText& path) { return LoadDataAsset<SkeletalMeshAsset>(path); }

int32_t SkeletalMeshAsset::FindSocket(NameValue name) const {
  for (size_t i = 0; i < sockets.size(); ++i)
    if (sockets[i].first == name) return static_cast<int32_t>(i);
  return -1;
}

bool SkeletalMeshAsset::ReadFromJson(const nlohmann::json& json, std::string& whyNot) {
  if (const auto found = json.find("Sockets"); found != json.end()) {
    if (!found->is_array()) {
      whyNot = "Sockets is not a list";
      return false;
    }
    for (const nlohmann::json& entry : *found) {
      const auto name = entry.is_object() ? entry.find("Name") : entry.end();
      if (!entry.is_object() || name == entry.end() || !name->is_string() || name->get<std::string>().empty()) {
        whyNot = "a socket without a Name";
        return false;
      }
      float location[3] = {0, 0, 0}, rotation[3] = {0, 0, 0}, scale[3] = {1, 1, 1};
      if (!ReadTriple(entry, "Location", location, whyNot) || !ReadTriple(entry, "Rotation", rotation, whyNot) ||
          !ReadTriple(entry, "Scale", scale, whyNot))
        return false;
      const NameValue socket(std::string_view(name->get<std::string>()));
      if (FindSocket(socket) >= 0) {
        whyNot = "socket " + name->get<std::string>() + " is given twice";
        return false;
      }
      sockets.emplace_back(socket, Transform(Rotation(rotation[0], rotation[1], rotation[2]),
                                             Vector3(location[0], location[1], location[2]),
                                             Vector3(scale[0], scale[1], scale[2])));
    }
  }
  if (const auto found = json.find("AnimationLogicClass"); found != json.end()) {
    if (!found->is_string()) {
      whyNot = "AnimationLogicClass is not a class name";
      return false;
    }
    animationLogicClass = NameValue(std::string_view(found->get<std::string>()));
  }
  if (const auto found = json.find("Animated"); found != json.end()) {
    if (!found->is_boolean()) {
      whyNot = "Animated is not true or false";
      return false;
    }
    animated = found->get<bool>();
  }
  return true;
}
