/*
 * Fills an animation asset from JSON and looks up its sections. ReadFromJson takes the duration
 * first because the marks are checked against it, then reads sections and events through the
 * shared ReadMarks, which sorts them by time. Events alone may get notification objects. The first
 * failure ends the read with a reason in whyNot, and marks stored by then stay in their lists.
 */
#include "runtime/world/AnimationAsset.h"

#include <algorithm>

#include "runtime/assets/DataAssetFile.h"
#include "runtime/assets/JsonValue.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(AnimationAsset, d) {
  d.Member("Duration", &AnimationAsset::duration)
      .Member("BlendIn", &AnimationAsset::blendIn)
      .Member("BlendOut", &AnimationAsset::blendOut)
      .Member("Looping", &AnimationAsset::looping);
}

namespace {

// An event without Notify succeeds and leaves mark.notify empty. The class is checked before
// anything is created: it must exist, derive from AnimationNotify and not be abstract.
bool ReadNotify(const JsonValue& entry, AnimationAsset& asset, AnimationMark& mark, std::string& whyNot) {
  const JsonValue* notify = entry.Find("Notify");
  if (!notify) return true;
  ClassRecord* cls = notify->IsString() ? FindClassByName(WideText::FromUtf8(notify->AsString()).View()) : nullptr;
  if (!cls || !ClassDerivesFrom(cls, AnimationNotify::StaticClass()) || cls->IsAbstract()) {
    whyNot = "Events: " + mark.name.ToNarrowString() + ": Notify names no notification class";
    return false;
  }
  // The asset is made the owner, since the mark itself holds no more than a weak reference.
  auto* object = CastObject<AnimationNotify>(CreateObject(cls, &asset));
  if (!object) {
    whyNot = "Events: " + mark.name.ToNarrowString() + ": the notification could not be made";
    return false;
  }
  if (const JsonValue* values = entry.Find("Values")) {
    // The limit matches the size of AnimationNotify::Values and keeps the loop below in bounds. A
    // shorter list leaves the rest at 0: [5, 7] gives 5, 7, 0.
    if (!values->IsArray() || values->Items().size() > 3) {
      whyNot = "Events: " + mark.name.ToNarrowString() + ": Values is not a list of up to three numbers";
      return false;
    }
    for (size_t i = 0; i < values->Items().size(); ++i) {
      const JsonValue& value = values->Items()[i];
      if (!value.IsInteger()) {
        whyNot = "Events: " + mark.name.ToNarrowString() + ": Values holds something other than an integer";
        return false;
      }
      object->Values[i] = value.AsInt64();
    }
  }
  mark.notify.Set(object);
  return true;
}

// A missing list is valid and leaves out empty. With notifyOwner null, as for sections, a Notify
// entry is ignored.
bool ReadMarks(const JsonValue& json, const char* member, float duration, std::vector<AnimationMark>& out,
               std::string& whyNot, AnimationAsset* notifyOwner = nullptr) {
  const JsonValue* found = json.Find(member);
  if (!found) return true;
  if (!found->IsArray()) {
    whyNot = std::string(member) + " is not a list";
    return false;
  }
  for (const JsonValue& entry : found->Items()) {
    const JsonValue* name = entry.Find("Name");
    if (!name || !name->IsString()) {
      whyNot = std::string(member) + ": an entry without a Name";
      return false;
    }
    AnimationMark mark;
    mark.name = NameValue(std::string_view(name->AsString()));
    if (!ReadJsonNumber(entry, "Time", 0.0f, mark.time, whyNot)) return false;
    // A mark exactly at the end is allowed: with a duration of 2, a time of 2.0 passes and 2.1 is
    // refused.
    if (mark.time > duration) {
      whyNot = std::string(member) + ": " + name->AsString() + " lies after the end";
      return false;
    }
    if (notifyOwner && !ReadNotify(entry, *notifyOwner, mark, whyNot)) return false;
    out.push_back(mark);
  }
  // Stable, so marks with equal times keep their order in the data. Events at the same time then
  // fire in that order, and of two sections at the same time SectionAt answers the later one.
  std::stable_sort(out.begin(), out.end(), [](const AnimationMark& a, const AnimationMark& b) { return a.time < b.time; });
  return true;
}

}  // namespace

AnimationAsset* AnimationAsset::Load(const WideText& path) { return LoadDataAsset<AnimationAsset>(path); }

bool AnimationAsset::ReadFromJson(const JsonValue& json, std::string& whyNot) {
  if (!json.Contains("Duration")) {
    whyNot = "no Duration";
    return false;
  }
  if (!ReadJsonNumber(json, "Duration", 0.0f, duration, whyNot) || !ReadJsonNumber(json, "BlendIn", 0.0f, blendIn, whyNot) ||
      !ReadJsonNumber(json, "BlendOut", 0.0f, blendOut, whyNot) || !ReadJsonBool(json, "Looping", looping, whyNot))
    return false;
  return ReadMarks(json, "Sections", duration, sections, whyNot) && ReadMarks(json, "Events", duration, events, whyNot, this);
}

bool AnimationNotify::Notify(SkeletalMeshComponent* mesh, AnimationAsset* animation, int64_t extra) {
  (void)mesh;
  (void)animation;
  (void)extra;
  // The count is kept here, so an override that does not call the base leaves it unchanged.
  ++NotifyCount;
  return true;
}

GW_DESCRIBE_CLASS(AnimationNotify, d) { d.Member("NotifyCount", &AnimationNotify::NotifyCount); }

// The first match wins, which for a repeated name is the earliest section.
float AnimationAsset::FindSection(NameValue name) const {
  for (const AnimationMark& section : sections)
    if (section.name == name) return section.time;
  return -1.0f;
}

// Depends on the time order: the last section starting at or before the time wins. With sections
// at 0 and 1.5, a time of 1.4 gives the first and 1.5 the second.
NameValue AnimationAsset::SectionAt(float time) const {
  NameValue current;
  for (const AnimationMark& section : sections)
    if (section.time <= time) current = section.name;
  return current;
}
