#pragma once
// AnimationAsset: an animation or montage from data (/Data/animations/<Name>.<Name>):
//   {"Duration": seconds, "BlendIn": s, "BlendOut": s, "Looping": false,
//    "Sections": [{"Name": "Start", "Time": 0.0}, ...], "Events": [{"Name": "FootDown", "Time": 0.3}, ...]}
// Every member but Duration may be left out (no blends, no sections, no events). Nothing is
// evaluated: the times decide when a play is busy, blends out and ends, and when its events fire.
#include <string>
#include <vector>

#include "core/WideText.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/ObjectBase.h"

class JsonValue;

struct AnimationMark {
  NameValue name;
  float time = 0.0f;
};

class AnimationAsset : public ObjectBase {
  GW_CLASS(AnimationAsset, ObjectBase)

 public:
  static AnimationAsset* Load(const WideText& path);

  float duration = 0.0f;
  float blendIn = 0.0f;
  float blendOut = 0.0f;
  bool looping = false;
  std::vector<AnimationMark> sections;  // in time order
  std::vector<AnimationMark> events;    // in time order

  // The start time of the section, or -1 for a name it does not have.
  float FindSection(NameValue name) const;
  // The section the time lies in (none before the first).
  NameValue SectionAt(float time) const;
  bool ReadFromJson(const JsonValue& json, std::string& whyNot);
};
