/*
 * Turns the JSON of a mesh data asset into named socket transforms, the name of an animation-logic
 * class and an animated flag. Load passes the path to the shared data-asset loader, while
 * ReadFromJson does the parsing and stops at the first bad value with the reason in whyNot.
 * FindSocket serves both the parser's duplicate check and the mesh component's lookups.
 */
#include "runtime/world/SkeletalMeshAsset.h"

#include <cmath>

#include "runtime/assets/DataAssetFile.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(SkeletalMeshAsset, d) { d.Member("Animated", &SkeletalMeshAsset::animated); }

namespace {

// A missing member returns true and leaves out untouched, so the caller's defaults stand. A
// failure can leave out partly written: [1, 2, "x"] stores the first two numbers before it returns
// false.
bool ReadTriple(const JsonValue& entry, const char* member, float out[3], std::string& whyNot) {
  const JsonValue* found = entry.Find(member);
  if (!found) return true;
  if (!found->IsArray() || found->Items().size() != 3) {
    whyNot = std::string(member) + " is not three numbers";
    return false;
  }
  for (size_t i = 0; i < 3; ++i) {
    const JsonValue& number = found->Items()[i];
    if (!number.IsNumber() || !std::isfinite(number.AsDouble())) {
      whyNot = std::string(member) + " is not three numbers";
      return false;
    }
    out[i] = number.AsFloat();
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

bool SkeletalMeshAsset::ReadFromJson(const JsonValue& json, std::string& whyNot) {
  if (const JsonValue* found = json.Find("Sockets")) {
    if (!found->IsArray()) {
      whyNot = "Sockets is not a list";
      return false;
    }
    for (const JsonValue& entry : found->Items()) {
      const JsonValue* name = entry.Find("Name");
      if (!name || !name->IsString() || name->AsString().empty()) {
        whyNot = "a socket without a Name";
        return false;
      }
      // Reset for each entry, so a left-out member means no offset, no turn and scale 1 instead of
      // the previous socket's values.
      float location[3] = {0, 0, 0}, rotation[3] = {0, 0, 0}, scale[3] = {1, 1, 1};
      if (!ReadTriple(entry, "Location", location, whyNot) || !ReadTriple(entry, "Rotation", rotation, whyNot) ||
          !ReadTriple(entry, "Scale", scale, whyNot))
        return false;
      const NameValue socket(std::string_view(name->AsString()));
      // FindSocket answers the first match, so a second socket of the same name could never be
      // reached by name.
      if (FindSocket(socket) >= 0) {
        whyNot = "socket " + name->AsString() + " is given twice";
        return false;
      }
      sockets.emplace_back(socket, Transform(Rotation(rotation[0], rotation[1], rotation[2]),
                                             Vector3(location[0], location[1], location[2]),
                                             Vector3(scale[0], scale[1], scale[2])));
    }
  }
  if (const JsonValue* found = json.Find("AnimationLogicClass")) {
    if (!found->IsString()) {
      whyNot = "AnimationLogicClass is not a class name";
      return false;
    }
    animationLogicClass = NameValue(std::string_view(found->AsString()));
  }
  return ReadJsonBool(json, "Animated", animated, whyNot);
}
