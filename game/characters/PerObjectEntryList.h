#pragma once
// PerObjectEntryList: the local player's one list of timed transitions. A float driven from a
// start to a target over a duration (written to a float variable, or handed to a bound callback),
// or an object moved from its placement to a target placement. Gameplay code only builds entries
// and appends them; every add ends the older entries on the same target, so the newest request
// wins. The list is a component of the local player control and advances every frame.
//
// Advancing (ours): each live entry's elapsed time grows by the frame's delta; the progress is
// elapsed / duration (1 for a duration of 0 or less), shaped by the curve kind (0 linear, 2 ease
// in and out (smoothstep), any other kind linear); the current value, the driven float, the value
// callback and the placed object follow it; at progress 1 the finished callback runs once and the
// entry ends. Ended entries are dropped at the end of the frame's advance. An entry whose target
// (its owner object, its callback's object or its placed object) is gone ends without being
// touched: the driven float lives in that object and would be written after it was freed.
#include <cstdint>
#include <functional>

#include "core/DynamicArray.h"
#include "runtime/math/Transform.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/world/ActorComponent.h"

class Actor;

// A member function bound to an object through a weak reference: it is not called once the
// object is gone.
template <class... Args>
struct EntryCallable {
  WeakObjectRef object;
  std::function<void(ObjectBase*, Args...)> call;

  template <class T>
  static EntryCallable Bind(T* target, void (T::*method)(Args...)) {
    EntryCallable callable;
    if (!target || !method) return callable;
    callable.object.Set(target);
    callable.call = [method](ObjectBase* object, Args... args) { (static_cast<T*>(object)->*method)(args...); };
    return callable;
  }
  bool IsBound() const { return !object.IsEmpty() && static_cast<bool>(call); }
  bool IsBoundTo(const ObjectBase* target) const {
    return target != nullptr && IsBound() && object.GetEvenIfDestroying() == target;
  }
  bool IsGone() const { return IsBound() && object.Get() == nullptr; }
  void ExecuteIfBound(Args... args) const {
    if (!IsBound()) return;
    if (ObjectBase* target = object.Get()) call(target, args...);
  }
};

// The record of one transition, fields in the order the list keeps them.
struct PerObjectEntry {
  float targetValue = 0.0f;
  float startValue = 0.0f;
  float duration = 0.0f;
  float elapsed = 0.0f;
  float currentValue = 0.0f;
  uint8_t ended = 0;
  uint8_t optionA = 0;
  uint8_t optionB = 0;
  uint8_t active = 1;
  float* drivenFloat = nullptr;
  NameValue callbackName;
  uint8_t optionC = 0;
  uint8_t curveKind = 0;
  WeakObjectRef placedObject;
  Vector3 reservedVector;
  Transform startPlacement;
  Transform targetPlacement;
  void* reservedReference = nullptr;
  EntryCallable<float> valueCallback;
  EntryCallable<> finishedCallback;
  WeakObjectRef ownerObject;
};

class PerObjectEntryList : public ActorComponent {
  GW_CLASS(PerObjectEntryList, ActorComponent)

 public:
  // Curve kinds (see the header comment).
  static constexpr uint8_t kCurveLinear = 0;
  static constexpr uint8_t kCurveEaseInOut = 2;

  PerObjectEntryList();

  uint8_t changed = 0;
  DynamicArray<PerObjectEntry> entries;

  // Ends every entry; the changed byte goes back to 0.
  void MarkAllEntries();
  // Ends every entry owned by the object; nothing for null.
  void MarkEntriesOfObject(const ObjectBase* object);
  // The entries not ended yet.
  int32_t CountLiveEntries() const;

  // Builds nothing itself: the adds below append. The frame's advance (see the header comment).
  void Advance(float deltaSeconds);
  void TickComponent(float deltaSeconds) override;

  static float ShapeProgress(uint8_t curveKind, float alpha);
};

// The list kept by the world's first local player control, made on first use as a component of
// that control; null without a world or when that control is no LocalPlayerControl.
PerObjectEntryList* GetPerObjectEntryList(ObjectBase* context);

// --- The four add shapes. Each ends the older entries on the same target, appends, and sets
// the changed byte. A null list adds nothing.

// Drives the float at drivenFloat (a member of owner) from start to target.
void SetObjectEntry(PerObjectEntryList* list, ObjectBase* owner, float* drivenFloat, float start, float target,
                    float duration, uint8_t curveKind, uint8_t optionA);

// Hands the value to object->method every frame; name tells the transitions of one object apart.
void AddValueCallbackEntryBound(PerObjectEntryList* list, ObjectBase* object, EntryCallable<float> callback,
                                NameValue name, float start, float target, float duration, uint8_t curveKind,
                                uint8_t optionA);
template <class T>
void AddValueCallbackEntry(PerObjectEntryList* list, T* object, void (T::*method)(float), NameValue name, float start,
                           float target, float duration, uint8_t curveKind, uint8_t optionA) {
  AddValueCallbackEntryBound(list, object, EntryCallable<float>::Bind(object, method), name, start, target, duration,
                             curveKind, optionA);
}

// Moves placed to the target transform, the offset turned by the target's rotation. With
// useViewRotation a player-controlled character starts from its view rotation.
void AddObjectEntryAtPlace(PerObjectEntryList* list, Actor* placed, const Transform& target, const Vector3& offset,
                           float duration, uint8_t curveKind, uint8_t useViewRotation, uint8_t optionA,
                           uint8_t optionB, uint8_t optionC);

// Moves placed to the target and then calls callbackObject->method once.
void AddPlacementWithCallbackBound(PerObjectEntryList* list, ObjectBase* callbackObject, EntryCallable<> callback,
                                   Actor* placed, const Transform& target, float duration, uint8_t curveKind,
                                   uint8_t optionA);
template <class T>
void AddPlacementWithCallback(PerObjectEntryList* list, T* callbackObject, void (T::*method)(), Actor* placed,
                              const Transform& target, float duration, uint8_t curveKind, uint8_t optionA) {
  AddPlacementWithCallbackBound(list, callbackObject, EntryCallable<>::Bind(callbackObject, method), placed, target,
                                duration, curveKind, optionA);
}
