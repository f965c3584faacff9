#pragma once
// ActionRecord: what the local player's character knows of an object it collected (a whole actor
// or one component): the object, a message to show, where it stands (collected, held, cleared),
// where it goes back to when used up, and a copy of its tags from the time it was collected.
// Records are values: copies take their own message and tags, a move takes them over and leaves
// the source empty. The objects are held weakly: a record whose object has gone reads it as null,
// and records still compare their objects by identity. The object fields are not reflected (a
// weak reference has no reflected kind); the rest of the record is.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/math/Transform.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"

class Actor;
class ActorComponent;
class PlacedComponent;

struct ActionRecord {
  enum : uint8_t { StateCleared = 0, StateCollected = 1, StateHeld = 2 };

  WeakObjectPtr<Actor> RecordActor;
  WeakObjectPtr<ActorComponent> RecordComponent;
  uint8_t IsActor = 0;
  WideText Message;
  uint8_t State = StateCleared;
  WeakObjectPtr<PlacedComponent> Home;
  Transform Placement;
  float Delay = -1.0f;  // none; at 0 or more a timer starts for the object when it is used up
  uint64_t ValueA = 0;
  uint64_t ValueB = 0;
  // The object handed over when the record is taken out, in place of ValueB.
  WeakObjectPtr<ObjectBase> ExtraObject;
  DynamicArray<NameValue> Tags;

  ActionRecord() = default;  // no object, cleared, identity placement, no delay
  // A record of a collected object: the tags are the actor's, else the component's (when the
  // object is usable), else none.
  ActionRecord(Actor* actor, ActorComponent* component, WideText message, uint64_t valueA, uint64_t valueB);

  // The record as the animation logic holds it when nothing is in hand (nothing of the object
  // left; the placement, values and tags are kept).
  void Reset();
  // The record's own tags first; then the tag test of its object when that is still usable.
  bool HasTag(NameValue tag) const;
  // The object goes back to Home (nothing without one, or when the object has gone): an actor
  // that is not a character is attached there; a component is detached, attached and registered
  // again.
  void ReturnToHome() const;
  // The collected actor or component; null when it has gone.
  ObjectBase* GetObject() const;
};
