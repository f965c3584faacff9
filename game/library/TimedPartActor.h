#pragma once
// TimedPartActor: a placed prop with a box body and a marker part, whose members the chain-hopping
// effect and its marker reset read (stage, armed byte, event name, interval). Its collision is off.
#include <cstdint>

#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"

class BoxVolume;
class PlacedComponent;

class TimedPartActor : public Actor {
  GW_CLASS(TimedPartActor, Actor)

 public:
  static inline const ScriptEvent<void(bool)> OnToggled{"OnToggled", {"On"}};
  static inline const ScriptEvent<void(bool)> OnMarkerReset{"OnMarkerReset", {"Value"}};

  TimedPartActor();

  // Raises OnToggled with the value, except a true one while the part is not armed.
  void RaiseToggleEventIfArmed(bool on);
  // Raises OnMarkerReset with false and gives the marker its plain scale back.
  void ResetMarker();

  int32_t Stage = 5;
  uint8_t Armed = 1;
  NameValue EventName;
  int32_t Counts[3] = {1, 1, 1};
  uint64_t Values[2] = {0, 0};
  float Interval = 0.4f;
  float Elapsed = 0.0f;
  uint8_t IsCurrent = 0;  // the part stands for the catalogue's current variant
  WeakObjectPtr<Actor> SelfReference;  // data that points it at the part itself is reported

  BoxVolume* Body = nullptr;  // the root
  PlacedComponent* Marker = nullptr;

 protected:
  // Collision follows Armed; the part standing for the current variant is selected for the player.
  void OnStartPlay() override;
};

// The shared extent of the props' box bodies (a, a, b) (our choice).
inline constexpr float kPropBodyWidth = 50.0f;
inline constexpr float kPropBodyHeight = 100.0f;
