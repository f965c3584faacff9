#pragma once
// AnimationAsset: an animation or montage from data (/Data/animations/<Name>.<Name>):
//   {"Duration": seconds, "BlendIn": s, "BlendOut": s, "Looping": false,
//    "Sections": [{"Name": "Start", "Time": 0.0}, ...], "Events": [{"Name": "FootDown", "Time": 0.3}, ...]}
// Every member but Duration may be left out (no blends, no sections, no events). Nothing is
// evaluated: the times decide when a play is busy, blends out and ends, and when its events fire.
// An event may name a notification class ("Notify": a class derived from AnimationNotify, with
// optional "Values": up to three integers); the asset keeps one notification object of it,
// which is told each time the event fires.
#include <string>
#include <vector>

#include "core/WideText.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectRef.h"

class JsonValue;
class AnimationAsset;

class SkeletalMeshComponent;

struct AnimationMark {
  NameValue name;
  float time = 0.0f;
  WeakObjectRef notify;  // an AnimationNotify owned by the asset, or empty
};

// A notification an animation event carries. Notify runs when its event fires on a mesh part;
// subclasses call Super's first and answer its result unless they answer their own.
class AnimationNotify : public ObjectBase {
  GW_CLASS(AnimationNotify, ObjectBase)

 public:
  virtual bool Notify(SkeletalMeshComponent* mesh, AnimationAsset* animation, int64_t extra);
  // The values data gave the event, in order (missing ones 0).
  int64_t Values[3] = {0, 0, 0};
  // How often this notification ran (every event, whatever its subclass answers).
  int32_t NotifyCount = 0;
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
