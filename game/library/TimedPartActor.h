#pragma once
// TimedPartActor: a placed prop with a box body and a marker part, a link of the chain hop. Fired
// (UpdateFollowAim), it aims along the player's view, lays AimPath from itself to the aimed
// point and, after Interval, spawns SpawnCount flying effects that take Stage hops along the
// Next links. Its collision is off.
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"
#include "runtime/world/TimerHandle.h"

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
  // Raises OnMarkerReset with false and gives the marker its plain scale back (the marker
  // timer's callback).
  void ResetMarker();
  // Fire: the marker reset, the aim along the local player's view (a blocked view line aims at
  // the eye point), AimPath, the spawn timer, the player turned toward this part when
  // FacePlayer is set, and one more in counter 1 of the level's progress entry (not saved).
  // Without a local player character only the marker changes.
  void UpdateFollowAim();
  // UpdateFollowAim on Next; nothing without one.
  void StartFollowOfOwner();
  // The spawn timer's callback: SpawnCount effects along AimPath with Stage hops each.
  void SpawnEffects();

  // Our choices: the aim's reach, and the player's turn time toward the part.
  static constexpr float kAimDistance = 3000.0f;
  static constexpr float kFaceTurnSeconds = 0.5f;
  static constexpr float kMarkerResetSeconds = 3.0f;

  int32_t Stage = 5;  // hops given to each effect
  uint8_t Armed = 1;
  NameValue EventName;
  uint8_t FacePlayer = 1;
  int32_t SpawnCount = 1;
  TimerHandle MarkerTimer;
  TimerHandle SpawnTimer;
  float Interval = 0.4f;  // seconds before the spawn
  float Elapsed = 0.0f;
  uint8_t IsCurrent = 0;  // the part stands for the catalogue's current variant
  // The next part of the chain, set in the level; one that points at the part itself is reported.
  WeakObjectPtr<TimedPartActor> Next;
  DynamicArray<Vector3> AimPath;  // from the part to the aimed point

  BoxVolume* Body = nullptr;  // owned sub-object, the root
  PlacedComponent* Marker = nullptr;  // owned sub-object

 protected:
  // Collision follows Armed; the part standing for the current variant is selected for the player.
  void OnStartPlay() override;
};

// The shared extent of the props' box bodies (a, a, b) (our choice).
inline constexpr float kPropBodyWidth = 50.0f;
inline constexpr float kPropBodyHeight = 100.0f;
