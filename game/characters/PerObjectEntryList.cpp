#include "game/characters/PerObjectEntryList.h"

#include <algorithm>

#include "game/central/CentralAccess.h"
#include "runtime/world/Actor.h"
#include "runtime/world/Character.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"

PerObjectEntryList::PerObjectEntryList() {
  componentTick.canEverTick = true;
  // After the frame's movement, so a placement lands where the movement would have put it.
  componentTick.group = TickGroup::PostPhysics;
}

void PerObjectEntryList::MarkAllEntries() {
  changed = 0;
  for (int32_t i = entries.Num() - 1; i >= 0; --i) entries[i].ended = 1;
}

void PerObjectEntryList::MarkEntriesOfObject(const ObjectBase* object) {
  if (!object) return;
  for (int32_t i = entries.Num() - 1; i >= 0; --i)
    if (entries[i].ownerObject.GetEvenIfDestroying() == object) entries[i].ended = 1;
}

int32_t PerObjectEntryList::CountLiveEntries() const {
  int32_t live = 0;
  for (const PerObjectEntry& entry : entries) live += entry.ended ? 0 : 1;
  return live;
}

float PerObjectEntryList::ShapeProgress(uint8_t curveKind, float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  if (curveKind == kCurveEaseInOut) return alpha * alpha * (3.0f - 2.0f * alpha);
  return alpha;
}

namespace {

// Whether the entry's target went away (a reference that was set and resolves no more).
bool TargetGone(const PerObjectEntry& entry) {
  auto gone = [](const WeakObjectRef& ref) { return !ref.IsEmpty() && ref.Get() == nullptr; };
  return gone(entry.ownerObject) || gone(entry.placedObject) || entry.valueCallback.IsGone();
}

}  // namespace

void PerObjectEntryList::Advance(float deltaSeconds) {
  // Callbacks may add entries (the storage may move), so entries are read by index each time.
  const int32_t count = entries.Num();
  for (int32_t i = 0; i < count; ++i) {
    if (entries[i].ended || !entries[i].active) continue;
    if (TargetGone(entries[i])) {
      entries[i].ended = 1;
      continue;
    }
    // Moving an object or calling back may add entries: nothing is kept by reference across it.
    float value = 0.0f;
    float alpha = 0.0f;
    {
      PerObjectEntry& entry = entries[i];
      entry.elapsed += deltaSeconds;
      alpha = entry.duration > 0.0f ? std::min(entry.elapsed / entry.duration, 1.0f) : 1.0f;
      const float shaped = ShapeProgress(entry.curveKind, alpha);
      value = entry.startValue + (entry.targetValue - entry.startValue) * shaped;
      entry.currentValue = value;
      if (entry.drivenFloat) *entry.drivenFloat = value;
      if (Actor* placed = entry.placedObject.GetAs<Actor>()) {
        const Transform placement = Transform::Blend(entry.startPlacement, entry.targetPlacement, shaped);
        placed->SetTransform(placement);
      }
    }
    if (entries[i].valueCallback.IsBound()) {
      const EntryCallable<float> callback = entries[i].valueCallback;
      callback.ExecuteIfBound(value);
    }
    if (alpha >= 1.0f && !entries[i].ended) {
      entries[i].ended = 1;
      const EntryCallable<> finished = entries[i].finishedCallback;
      finished.ExecuteIfBound();
    }
  }
  for (int32_t i = entries.Num() - 1; i >= 0; --i)
    if (entries[i].ended) entries.RemoveAt(i);
}

void PerObjectEntryList::TickComponent(float deltaSeconds) {
  Super::TickComponent(deltaSeconds);
  Advance(deltaSeconds);
}

PerObjectEntryList* GetPerObjectEntryList(ObjectBase* context) {
  World* world = context ? context->GetWorld() : nullptr;
  return GetControlEntryList(AsLocalPlayerControl(world ? world->GetFirstLocalPlayerControl() : nullptr));
}

namespace {

void Append(PerObjectEntryList& list, PerObjectEntry&& entry) {
  list.entries.Add(std::move(entry));
  list.changed = 1;
}

PerObjectEntry FloatEntry(float start, float target, float duration, uint8_t curveKind, uint8_t optionA) {
  PerObjectEntry entry;
  entry.targetValue = target;
  entry.startValue = start;
  entry.duration = duration;
  entry.currentValue = start;
  entry.curveKind = curveKind;
  entry.optionA = optionA;
  return entry;
}

// A placement entry from the placed object's root transform; a player-controlled character
// starts from its view rotation when asked.
PerObjectEntry PlacementEntry(Actor* placed, float duration, uint8_t curveKind, uint8_t optionA, bool useViewRotation) {
  PerObjectEntry entry = FloatEntry(0.0f, 1.0f, duration, curveKind, optionA);
  entry.placedObject.Set(placed);
  if (PlacedComponent* root = placed->GetRootComponent()) entry.startPlacement = root->GetWorldTransform();
  if (auto* character = CastObject<Character>(placed); character && useViewRotation && character->IsPlayerControlled())
    entry.startPlacement.rotation = character->GetViewRotation().ToQuaternion();
  return entry;
}

void SupersedePlacements(PerObjectEntryList& list, const Actor* placed) {
  for (PerObjectEntry& old : list.entries)
    if (!old.placedObject.IsEmpty() && old.placedObject.GetEvenIfDestroying() == placed) old.ended = 1;
}

}  // namespace

void SetObjectEntry(PerObjectEntryList* list, ObjectBase* owner, float* drivenFloat, float start, float target,
                    float duration, uint8_t curveKind, uint8_t optionA) {
  if (!list) return;
  PerObjectEntry entry = FloatEntry(start, target, duration, curveKind, optionA);
  entry.drivenFloat = drivenFloat;
  entry.ownerObject.Set(owner);
  if (drivenFloat)
    for (PerObjectEntry& old : list->entries)
      if (old.drivenFloat == drivenFloat) old.ended = 1;
  Append(*list, std::move(entry));
}

void AddValueCallbackEntryBound(PerObjectEntryList* list, ObjectBase* object, EntryCallable<float> callback,
                                NameValue name, float start, float target, float duration, uint8_t curveKind,
                                uint8_t optionA) {
  if (!list) return;
  PerObjectEntry entry = FloatEntry(start, target, duration, curveKind, optionA);
  entry.callbackName = name;
  entry.valueCallback = std::move(callback);
  entry.ownerObject.Set(object);
  if (entry.valueCallback.IsBound())
    for (PerObjectEntry& old : list->entries)
      if (old.valueCallback.IsBound() && old.callbackName == name && old.valueCallback.IsBoundTo(object))
        old.ended = 1;
  Append(*list, std::move(entry));
}

void AddObjectEntryAtPlace(PerObjectEntryList* list, Actor* placed, const Transform& target, const Vector3& offset,
                           float duration, uint8_t curveKind, uint8_t useViewRotation, uint8_t optionA,
                           uint8_t optionB, uint8_t optionC) {
  if (!list || !placed) return;
  PerObjectEntry entry = PlacementEntry(placed, duration, curveKind, optionA, useViewRotation != 0);
  entry.optionB = optionB;
  entry.optionC = optionC;
  entry.ownerObject.Set(placed);
  entry.targetPlacement.rotation = target.rotation;
  entry.targetPlacement.translation = target.translation + target.rotation.RotateVector(offset);
  entry.targetPlacement.scale = entry.startPlacement.scale;
  SupersedePlacements(*list, placed);
  Append(*list, std::move(entry));
}

void AddPlacementWithCallbackBound(PerObjectEntryList* list, ObjectBase* callbackObject, EntryCallable<> callback,
                                   Actor* placed, const Transform& target, float duration, uint8_t curveKind,
                                   uint8_t optionA) {
  if (!list || !placed) return;
  PerObjectEntry entry = PlacementEntry(placed, duration, curveKind, optionA, true);
  entry.finishedCallback = std::move(callback);
  entry.ownerObject.Set(callbackObject ? callbackObject : placed);
  entry.targetPlacement.rotation = target.rotation;
  entry.targetPlacement.translation = target.translation;
  entry.targetPlacement.scale = entry.startPlacement.scale;
  SupersedePlacements(*list, placed);
  Append(*list, std::move(entry));
}
