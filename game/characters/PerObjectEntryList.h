#pragma once
// PerObjectEntryList: the local player's one list of timed transitions. A float driven from a
// start to a target over a duration (written to a float variable, or handed to a bound callback),
// or an object moved from its placement to a target placement. Gameplay code only builds entries
// and appends them; every add ends the older entries on the same target, so the newest request
// wins. The list is a component of the local player control and advances every frame.
//
// Updating: the list does nothing while its active byte is clear. Entries are walked from the
// last to the first; an entry whose owner (or callback object, or moved actor) is gone, or that
// finished on an earlier update, is removed now. While the game is paused only entries with the
// runs-while-paused byte advance. Elapsed time grows by the delta, clamped to the duration; the
// progress t = elapsed / duration (1 for a duration that is not a positive finite number, so such
// an entry ends at its to-value on its first update) is eased by the kind (0 linear, 1 ease-out,
// 2 ease-in-out, 3 ease-in; any other kind keeps the current value); the driven float, the
// turned actor, the moved actor and the value callback follow; at the end the finished callback
// runs once and the entry is marked finished, to be removed on the next update.
#include <cstdint>
#include <functional>

#include "core/DynamicArray.h"
#include "runtime/math/Rotation.h"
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
  uint8_t ended = 0;            // finished: removed on the next update
  uint8_t runsWhilePaused = 0;
  uint8_t yawOnly = 0;          // turns keep the actor's own pitch and roll
  uint8_t turnsController = 1;  // the moved or turned actor's controller turns with it
  float* drivenFloat = nullptr;  // a member of ownerObject
  NameValue callbackName;
  uint8_t locationOnly = 0;  // a moved actor keeps its rotation and scale; no controller turn
  uint8_t curveKind = 0;
  WeakObjectRef placedObject;  // the actor moved to targetPlacement
  Vector3 reservedVector;
  Transform startPlacement;
  Transform targetPlacement;
  WeakObjectRef turnedActor;  // the actor turned to endRotation
  Rotation startRotation;
  Rotation endRotation;
  EntryCallable<float> valueCallback;
  EntryCallable<> finishedCallback;
  WeakObjectRef ownerObject;
};

class PerObjectEntryList : public ActorComponent {
  GW_CLASS(PerObjectEntryList, ActorComponent)

 public:
  // Curve kinds (see the header comment).
  static constexpr uint8_t kCurveLinear = 0;
  static constexpr uint8_t kCurveEaseOut = 1;
  static constexpr uint8_t kCurveEaseInOut = 2;
  static constexpr uint8_t kCurveEaseIn = 3;

  PerObjectEntryList();

  uint8_t changed = 0;  // the active byte: set by every add, cleared by an update that empties the list
  DynamicArray<PerObjectEntry> entries;

  // Ends every entry; the changed byte goes back to 0.
  void MarkAllEntries();
  // Ends every entry owned by the object; nothing for null.
  void MarkEntriesOfObject(const ObjectBase* object);
  // The entries not ended yet.
  int32_t CountLiveEntries() const;

  // The frame's update (see the header comment); the adds below append.
  void Update(float deltaSeconds);
  void TickComponent(float deltaSeconds) override;
  // Removes count entries from first, keeping the order; with shrink, ShrinkStorage follows.
  void RemoveEntries(int32_t first, int32_t count, bool shrink);
  // Lowers the capacity to the count when much of it is unused (see the source for the rule);
  // an empty list frees its storage.
  void ShrinkStorage();

  // The value between from and to at progress t for the curve kind; any other kind gives current.
  static float Ease(uint8_t curveKind, float from, float to, float t, float current);
  // The eased fraction of the way at progress alpha (the value from 0 to 1).
  static float ShapeProgress(uint8_t curveKind, float alpha) { return Ease(curveKind, 0.0f, 1.0f, alpha, alpha); }
};

// The list kept by the world's first local player control, made on first use as a component of
// that control; null without a world or when that control is no LocalPlayerControl.
PerObjectEntryList* GetPerObjectEntryList(ObjectBase* context);

// --- The four add shapes. Each ends the older entries on the same target, appends, and sets
// the changed byte. A null list adds nothing.

// Drives the float at drivenFloat (a member of owner) from start to target.
void SetObjectEntry(PerObjectEntryList* list, ObjectBase* owner, float* drivenFloat, float start, float target,
                    float duration, uint8_t curveKind, uint8_t runsWhilePaused);

// Hands the value to object->method every frame; name tells the transitions of one object apart.
void AddValueCallbackEntryBound(PerObjectEntryList* list, ObjectBase* object, EntryCallable<float> callback,
                                NameValue name, float start, float target, float duration, uint8_t curveKind,
                                uint8_t runsWhilePaused);
template <class T>
void AddValueCallbackEntry(PerObjectEntryList* list, T* object, void (T::*method)(float), NameValue name, float start,
                           float target, float duration, uint8_t curveKind, uint8_t runsWhilePaused) {
  AddValueCallbackEntryBound(list, object, EntryCallable<float>::Bind(object, method), name, start, target, duration,
                             curveKind, runsWhilePaused);
}
// The same with a member function of the object, or a native function taking the object.
template <class T>
void AddEntryWithMember(PerObjectEntryList* list, T* object, void (T::*method)(float), NameValue name, float start,
                        float target, float duration, uint8_t curveKind, uint8_t runsWhilePaused) {
  AddValueCallbackEntry(list, object, method, name, start, target, duration, curveKind, runsWhilePaused);
}
void AddEntryWithFunction(PerObjectEntryList* list, ObjectBase* object, void (*function)(ObjectBase*, float),
                          NameValue name, float start, float target, float duration, uint8_t curveKind,
                          uint8_t runsWhilePaused);

// Moves placed to the target transform, the offset turned by the target's rotation. With
// useViewRotation a player-controlled character starts from its view rotation.
void AddObjectEntryAtPlace(PerObjectEntryList* list, Actor* placed, const Transform& target, const Vector3& offset,
                           float duration, uint8_t curveKind, uint8_t useViewRotation, uint8_t runsWhilePaused,
                           uint8_t yawOnly, uint8_t locationOnly);

// Turns the actor from its rotation (with startFromView, a player-controlled character's view
// rotation) to target; yawOnly keeps its pitch and roll, turnsController turns its controller.
void AddRotationEntry(PerObjectEntryList* list, Actor* actor, const Rotation& target, float duration,
                      uint8_t curveKind, uint8_t startFromView, uint8_t yawOnly, uint8_t runsWhilePaused,
                      uint8_t turnsController);

// Moves the actor to the rotation and location (its scale kept) and then calls the function of
// that name on callableObject. The actor owns the entry; nothing without an actor.
void AddTransformEntryByName(PerObjectEntryList* list, ObjectBase* callableObject, NameValue functionName,
                             Actor* actor, const Quaternion& rotation, const Vector3& location, float duration,
                             uint8_t curveKind, uint8_t runsWhilePaused);

// Moves placed to the target and then calls callbackObject->method once.
void AddPlacementWithCallbackBound(PerObjectEntryList* list, ObjectBase* callbackObject, EntryCallable<> callback,
                                   Actor* placed, const Transform& target, float duration, uint8_t curveKind,
                                   uint8_t runsWhilePaused);
template <class T>
void AddPlacementWithCallback(PerObjectEntryList* list, T* callbackObject, void (T::*method)(), Actor* placed,
                              const Transform& target, float duration, uint8_t curveKind, uint8_t runsWhilePaused) {
  AddPlacementWithCallbackBound(list, callbackObject, EntryCallable<>::Bind(callbackObject, method), placed, target,
                                duration, curveKind, runsWhilePaused);
}
