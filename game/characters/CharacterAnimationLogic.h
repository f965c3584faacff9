#pragma once
// CharacterAnimationLogic: the animation logic of the game's characters. Every frame it measures
// its character's movement (speed, direction, turn) for the animation to read and watches, when
// asked to, whether the local player's character is near. The mesh makes it; GetAnimationLogic
// is the one way to reach it from a character. Its mode is the runtime logic's mode (mode 6 is
// raised, never kept).
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/characters/ActionRecord.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Transform.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/AnimationLogic.h"

class Actor;
class Character;
class CharacterMotionQueries;
class SkeletalMeshComponent;

class CharacterAnimationLogic : public AnimationLogic {
  GW_CLASS_FLAGS(CharacterAnimationLogic, AnimationLogic, 0x10000008u)

 public:
  // --- Tuning (ours)
  static constexpr float kSpeedChangeThreshold = 1.0f;   // units per second
  static constexpr float kNormalTolerance = 1e-8f;       // squared length below which a delta is none
  static constexpr float kRightAngle = 90.0f;
  static constexpr float kAimSideFactor = -1.0f;         // makes the aim frame's second axis point right
  static constexpr float kAheadReach = 300.0f;
  static constexpr float kProximityPeriod = 0.8f;

  // --- Script events
  static inline const ScriptEvent<bool()> AnimationLogicLockQueryA{"AnimationLogicLockQueryA"};
  static inline const ScriptEvent<bool()> AnimationLogicLockQueryB{"AnimationLogicLockQueryB"};
  static inline const ScriptEvent<void()> RaiseAnimationLogicResetEvent{"RaiseAnimationLogicResetEvent"};
  static inline const ScriptEvent<void()> RaiseAnimationLogicArrivalEvent{"RaiseAnimationLogicArrivalEvent"};
  static inline const ScriptEvent<void(int32_t)> RaiseAnimationLogicCueEvent{"RaiseAnimationLogicCueEvent", {"Cue"}};
  static inline const ScriptEvent<void(Character*)> RaisePlayerNearEvent{"RaisePlayerNearEvent", {"Player"}};
  static inline const ScriptEvent<void(Character*)> RaisePlayerLeftEvent{"RaisePlayerLeftEvent", {"Player"}};
  static inline const ScriptEvent<void(uint8_t)> RaiseAnimationLogicModeEvent{"RaiseAnimationLogicModeEvent", {"Mode"}};
  static inline const ScriptEvent<void(int32_t)> RaiseAnimationLogicIntEvent{"RaiseAnimationLogicIntEvent", {"State"}};
  // The pair link's state changes, told to the logic of each of its characters.
  static inline const ScriptEvent<void(uint8_t)> PairLinkStateChanged{"PairLinkStateChanged", {"State"}};
  static inline const ScriptEvent<void(int32_t, bool)> RaiseAnimationLogicStepEvent{"RaiseAnimationLogicStepEvent",
                                                                                    {"Step", "Flag"}};
  static inline const ScriptEvent<void(NameValue, ObjectBase*)> RaiseAnimationLogicNamedEvent{
      "RaiseAnimationLogicNamedEvent", {"Name", "Object"}};
  static inline const ScriptEvent<void(NameValue, ObjectBase*, float)> RaiseAnimationLogicNamedValueEvent{
      "RaiseAnimationLogicNamedValueEvent", {"Name", "Object", "Value"}};
  static inline const ScriptEvent<void(ObjectBase*, ObjectBase*)> RaiseAnimationLogicPairEvent{
      "RaiseAnimationLogicPairEvent", {"First", "Second"}};
  // The record goes to the handler as a copy of its own; the copy ends with the event.
  static inline const ScriptEvent<void(ActionRecord, bool)> RaiseAnimationLogicActionEvent{
      "RaiseAnimationLogicActionEvent", {"Record", "Flag"}};
  static inline const ScriptEvent<void(ActionRecord)> ActionRecordPlayed{"ActionRecordPlayed", {"Record"}};

  CharacterAnimationLogic();

  // --- Fields
  Transform ReferenceTransform;
  float HoldLevel = 0.0f;
  float ExtraLevel = 0.0f;
  float MeterFraction = 0.5f;
  float PlayerNearRadius = 400.0f;
  bool PlayerProximityEnabled = false;
  float GaugeValue = 0.0f;
  DynamicArray<NameValue> PointNames;
  bool HasInteractionTarget = false;
  bool HasFollowedActor = false;
  float ProgressLevel = 0.0f;
  ActionRecord CurrentAction;  // the record in hand; written and reset by the collected-object code
  WeakObjectPtr<Character> OwnerCharacter;  // the mesh's owner
  WeakObjectRef PlayerControl;  // a LocalPlayerControl
  struct PoseSlot {
    uint8_t bytes[32] = {};
  };
  DynamicArray<PoseSlot> PoseSlots;
  // 1 to 5: the gauge stages; 6 is raised as an event and never stored.
  uint8_t Mode = 0;
  bool PlayerNear = false;
  float MoveSpeed = 0.0f;
  Vector3 LastLocation;
  Vector3 LastForward;
  Vector3 MoveDirection;
  float TurnAmount = 0.0f;
  float ProximityTimer = 0.0f;

  // --- Script-callable
  // Stores the mode unless it is 6, then raises the mode event with it in every case.
  void SetAnimationLogicMode(uint8_t mode);
  bool HasPointName(NameValue name) const { return PointNames.Contains(name); }
  void SetPointNameActive(NameValue name, bool on);
  float GetMoveSpeed() const { return MoveSpeed; }
  float GetTurnAmount() const { return TurnAmount; }
  float GetScaledTurnAmount() const { return TurnAmount * kRightAngle; }
  float GetMoveDirectionAngle() const;
  Rotation GetAimRotation() const;
  bool IsKnownActorAhead() const;
  bool IsLockedByScript();
  // Whether a play of an animation made at run time (owned by the temporary package), with a
  // weight and not being stopped, has exactly one section of the name.
  bool IsRuntimeTrackPlaying(NameValue name) const;
  // The context is an animation logic, a mesh part or a character (its mesh's logic); the host
  // is an animation asset playing there. No name: how far the play is into the asset (seconds);
  // a name: the start time of that section of the asset. 0 when nothing of it is found.
  static float GetAssetFloat(const ObjectBase* context, const ObjectBase* host, NameValue name);

  // The per-frame update (the runtime's hook) and its proximity test.
  void UpdateLogic(float deltaSeconds);
  void UpdatePlayerProximity(float deltaSeconds);

 protected:
  void UpdateAnimation(float deltaSeconds) override { UpdateLogic(deltaSeconds); }

 private:
  CharacterMotionQueries* OwnerQueries() const;
};

// A mesh point an animation node works on: its name and its index in the mesh that resolved it
// (-1 until then).
struct AnimationPointReference {
  NameValue Name;
  int32_t Index = -1;
  int32_t Reserved = 0;
  int64_t Cache = -1;
};

// What an animation node keeps of its host's point names.
struct AnimationPointList {
  WeakObjectPtr<CharacterAnimationLogic> Logic;
  int32_t NameCount = 0;
  DynamicArray<AnimationPointReference> Points;
};

// Fills the node's list from the point names of the host's logic (when it is a
// CharacterAnimationLogic; else the node keeps no logic and its list is left alone): every name
// that the context mesh has, in ascending order of its index there.
void CollectAnimationPoints(AnimationPointList& list, const SkeletalMeshComponent* context,
                            const SkeletalMeshComponent* host);

// The character's animation logic when it is a CharacterAnimationLogic; null otherwise.
CharacterAnimationLogic* GetAnimationLogic(const Character* character);
