#pragma once
// Things placed in a level that act once play starts: a trigger that hands the player's tuning
// component a value or an object to show, a hint component that shows a hosted widget once the
// player's view can host it, and a level-data component that picks its object and value pair by
// the saved level. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"
#include "runtime/world/ActorComponent.h"

class BoxVolume;
class ShapeComponent;
struct ClassRecord;

class DisplayTriggerActor : public Actor {
  GW_CLASS(DisplayTriggerActor, Actor)

 public:
  // Our choice: the trigger volume's half size.
  static constexpr float kTriggerExtent = 100.0f;

  DisplayTriggerActor();
  void OnStartPlay() override;
  void OnEnter(ShapeComponent* own, Actor* other, ShapeComponent* otherShape);

  BoxVolume* Volume = nullptr;  // owned sub-object
  uint8_t HandsValue = 0;     // first flag: the tuning component takes StoredValue
  uint8_t HandsObject = 0;    // second flag: the tuning view shows StoredObject
  uint64_t StoredValue = 0;
  WeakObjectPtr<ObjectBase> StoredObject;
};

class HintTriggerComponent : public ActorComponent {
  GW_CLASS(HintTriggerComponent, ActorComponent)

 public:
  HintTriggerComponent();
  void TickComponent(float deltaSeconds) override;

  uint8_t Done = 0;
  uint8_t SkipWhenDisabled = 0;
  uint8_t SkipWhenMainActive = 0;
  ClassRecord* HostedClass = nullptr;  // class records live for the process
  uint8_t HostedByteA = 0;
  uint64_t HostedValue = 0;
  uint8_t HostedByteB = 0;
};

class LevelDataComponent : public ActorComponent {
  GW_CLASS(LevelDataComponent, ActorComponent)

 public:
  // Our choice: the five level names, matched in this order, ignoring case.
  static inline const char16_t* const kLevelNames[5] = {u"FrontEnd", u"ActorYard", u"ItemYard", u"GateYard", u"PropYard"};

  struct FloatPair {
    float First = 0.0f;
    float Second = 0.0f;
  };

  void OnStartPlay() override;

  WeakObjectPtr<ObjectBase> LevelObjects[5];
  DynamicArray<FloatPair> PairTable;  // read at count + k x TableStride for the k-th name
  int32_t TableStride = 1;
  WeakObjectPtr<ObjectBase> CurrentObject;
  FloatPair CurrentPair;
};
