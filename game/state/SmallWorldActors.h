#pragma once
// Small placed actors of the game state:
//  - BareFlaggedActor: a mode byte that scripts set, with how long the actor has been in it;
//  - TaggedOutsideActor: a marker found by its tag;
//  - ShapeVolumeActor: a box that counts down once after its start of play, then tells its
//    script, and can freeze the computer-controlled characters inside it;
//  - RootPartActor and ShapePartActorC: part holders with no behaviour of their own.
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"

class BoxVolume;
class PlacedComponent;

class BareFlaggedActor : public Actor {
  GW_CLASS(BareFlaggedActor, Actor)

 public:
  static inline const ScriptEvent<void(uint8_t, uint8_t)> OnModeChanged{"OnModeChanged", {"Mode", "PreviousMode"}};
  static inline const ScriptEvent<void(uint8_t, uint8_t, float)> OnModeTick{
      "OnModeTick", {"Mode", "PreviousMode", "TimeInMode"}};

  BareFlaggedActor();

  uint8_t Mode = 0;
  uint8_t PreviousMode = 0;
  float ModeStartTime = 0.0f;

  void OnStartPlay() override;
  void Tick(float deltaSeconds) override;
  // Setting the current mode again still restarts the time and raises the event.
  void SetMode(uint8_t mode);
  float GetTimeInMode() const;
  bool IsModeNoneOf(DynamicArray<uint8_t> modes) const;
  bool IsNotMode(uint8_t mode) const { return Mode != mode; }
};

class TaggedOutsideActor : public Actor {
  GW_CLASS(TaggedOutsideActor, Actor)

 public:
  // The tag every instance carries (our choice).
  static constexpr const char* kTag = "OutsideMarker";
  TaggedOutsideActor();
};

class ShapeVolumeActor : public Actor {
  GW_CLASS(ShapeVolumeActor, Actor)

 public:
  // The box's half extent across (c; our choice) and its half height.
  static constexpr float kHalfWidth = 200.0f;
  static constexpr float kHalfHeight = 300.0f;
  static inline const ScriptEvent<void(bool)> OnVolumeNotice{"OnVolumeNotice", {"Ended"}};

  ShapeVolumeActor();

  BoxVolume* Volume = nullptr;  // owned sub-object
  float Countdown = 1.0f;

  void OnStartPlay() override;
  void Tick(float deltaSeconds) override;
  // The volume's notice to its script (false when the countdown ran out).
  virtual void Notify(bool value);
  // Every character overlapping the volume that no player controls stops (on) or goes on (off)
  // updating, with its controller.
  virtual void SetFrozen(bool on);
};

class RootPartActor : public Actor {
  GW_CLASS(RootPartActor, Actor)

 public:
  RootPartActor();

  WeakObjectPtr<ObjectBase> PointerA;
  WeakObjectPtr<ObjectBase> PointerB;
  int32_t ValueA = 1;
  float ValueB = -1.0f;
  WeakObjectPtr<ObjectBase> PointerC;
  int32_t ValueC = 2;
  uint8_t ByteA = 0;
  uint8_t ByteB = 1;
  PlacedComponent* RootPart = nullptr;  // owned sub-object
};

class ShapePartActorC : public Actor {
  GW_CLASS(ShapePartActorC, Actor)

 public:
  static constexpr float kHalfExtent = 50.0f;  // our choice
  ShapePartActorC();

  WeakObjectPtr<ObjectBase> PointerA;
  WeakObjectPtr<ObjectBase> PointerB;
  int32_t ValueA = 1;
  BoxVolume* ShapePart = nullptr;  // owned sub-object
  WeakObjectPtr<ObjectBase> PointerC;
};
