#pragma once
// SkeletalMeshAsset: a character mesh from data (/Data/meshes/<Name>.<Name>):
//   {"Sockets": [{"Name": "BodyPoint1", "Location": [x, y, z], "Rotation": [pitch, yaw, roll],
//                 "Scale": [x, y, z]}, ...],
//    "AnimationLogicClass": "ClassName", "Animated": true}
// Sockets are transforms relative to the mesh part (rotation and scale may be left out);
// the animation-logic class is made per mesh part (AnimationLogic.h). No geometry, no bones.
#include <string>
#include <utility>
#include <vector>

#include "core/WideText.h"
#include "runtime/math/Transform.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/ObjectBase.h"

class JsonValue;

class SkeletalMeshAsset : public ObjectBase {
  GW_CLASS(SkeletalMeshAsset, ObjectBase)

 public:
  static SkeletalMeshAsset* Load(const WideText& path);

  std::vector<std::pair<NameValue, Transform>> sockets;  // in file order
  NameValue animationLogicClass;                           // none: no animation logic
  bool animated = false;

  // The socket's index, or -1.
  int32_t FindSocket(NameValue name) const;
  bool ReadFromJson(const JsonValue& json, std::string& whyNot);
};
