#pragma once
// Single actor classes placed in levels:
//   ToggleActor         a two-state switch with its own state component and two parts placed by state;
//   RequirementGate     passes once the save data's option levels meet its requirements;
//   RootedStateActor    a game actor standing on its state component;
//   PoseKeepingActor    keeps a part's first placement;
//   ProgressGoalActor   a goal whose completion resets chosen option levels and is recorded.
#include <cstdint>

#include "core/BindingHandle.h"
#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/framework/GameActorBase.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"

class ActorStateComponent;
class BoxVolume;
class PlacedComponent;
class ShapeComponent;

class ToggleActor : public Actor {
  GW_CLASS(ToggleActor, Actor)

 public:
  static inline const ScriptEvent<void()> ToggledEvent{"ToggledEvent"};
  // Our choices: the component's label and name, its label offset, and how fast the parts move
  // to a new state (the fraction of the way left, per second).
  static constexpr const char16_t* kLabel = u"Toggle";
  static constexpr const char* kComponentName = "ToggleSwitch";
  static constexpr float kPartBlendRate = 8.0f;

  ToggleActor();

  bool ToggleEnabled = true;
  DynamicArray<WeakObjectPtr<Actor>> LinkedActors;  // told the state at the start of play
  float ToggleTime = 0.5f;
  PlacedComponent* TogglePartA = nullptr;  // owned sub-objects
  Rotation ToggleRotationA;
  Rotation ToggleRotationB;
  PlacedComponent* TogglePartB = nullptr;
  Vector3 ToggleOffsetA;
  Vector3 ToggleOffsetB;
  PlacedComponent* ToggleRoot = nullptr;
  uint8_t ToggleState = 1;  // 0, 1 or 2
  ActorStateComponent* ToggleComponent = nullptr;
  Rotation ToggleSavedRotation;
  Vector3 ToggleSavedLocation;
  bool ToggleReady = false;
  float ToggleTimeLeft = 0.0f;

  // The activation of the toggle component: 0 or 2 becomes 1, 1 becomes 2.
  void Toggle(ObjectBase* component);
  // A linked toggle takes the state of the one it is linked to.
  virtual void ApplyLinkedState(uint8_t state);
  void Tick(float deltaSeconds) override;

  Vector3 TargetLocation() const;
  Rotation TargetRotation() const;

 protected:
  void OnStartPlay() override;

 private:
  // The toggled event; the toggle takes the next activation again.
  void FinishToggle();
};

// One entry of a gate's minimum levels.
struct RequiredLevelEntry {
  uint8_t Type = 0;
  int32_t Minimum = 0;
};

class RequirementGate : public GameActorBase {
  GW_CLASS(RequirementGate, GameActorBase)

 public:
  static inline const ScriptEvent<void(bool)> PassedEvent{"PassedEvent", {"Value"}};
  // Our choices: the inner key and value of the passed record, the texts.
  static constexpr const char* kPassedKey = "GatePassed";
  static constexpr const char16_t* kPassedValue = u"Passed";

  RequirementGate();

  uint8_t RequirementFlags = 0;          // bit 0x01 type 0, 0x02 type 1, 0x04 type 2, 0x08 type 3
  DynamicArray<RequiredLevelEntry> RequiredLevels;  // minimum level by type; the default when absent

  // Whether the save data's option level of the type is at least its minimum; false above 3.
  bool MeetsRequirement(uint8_t type) const;
  // Every flagged type, in the order 0x01, 0x08, 0x02, 0x04.
  bool MeetsAllRequirements() const;
  // The flagged types (only the unmet ones when onlyUnmet) as one line after the heading; the
  // list stays empty when no type is taken.
  void BuildRequirementText(DynamicArray<WideText>& out, const WideText& heading, bool onlyUnmet) const;
  void ActivateWithDelay(ObjectBase* instigator) override;
  // The confirmation: the passed event, the input back to the game, the gate recorded.
  void Proceed();
  void OnCancelled();

 protected:
  void OnStartPlay() override;
};

class RootedStateActor : public GameActorBase {
  GW_CLASS(RootedStateActor, GameActorBase)

 public:
  RootedStateActor();
  Vector3 RootedOffset{0.0f, 0.0f, 100.0f};
  uint8_t RootedBytes[4] = {1, 0, 1, 1};
};

class PoseKeepingActor : public Actor {
  GW_CLASS(PoseKeepingActor, Actor)

 public:
  WeakObjectPtr<PlacedComponent> PosePart;  // the root when not set
  Vector3 PoseSavedLocation;
  Rotation PoseSavedRotation;
  // Puts the part back at its first placement.
  void RestorePose();

 protected:
  void OnStartPlay() override;
};

class ProgressGoalActor : public GameActorBase {
  GW_CLASS(ProgressGoalActor, GameActorBase)

 public:
  static inline const ScriptEvent<void(bool)> GoalEvent{"GoalEvent", {"Value"}};
  static constexpr const char* kGoalKey = "GoalDone";
  static constexpr const char16_t* kGoalValue = u"Done!";

  // Bits 0x01, 0x08, 0x02, 0x04 reset option levels 0, 3, 2, 1 on completion.
  uint8_t OptionResetBits = 0;

  void ResetOptionLevels();
  void Complete();
  void FinishActivation() override { Complete(); }
};

// A curve given as (x, y) pairs in x order, read between its points (the first and last y
// outside them); the fallback without a point.
float PairCurveValue(const DynamicArray<float>& curve, float x, float fallback);

// One hinge of a door: its part turned open and closed over its times.
struct DoorHingeRecord {
  NameValue PartName;                   // the door's component the hinge turns
  WeakObjectPtr<PlacedComponent> Part;  // found by name at the start of play
  float Angle = 90.0f;                  // degrees when fully open
  float Progress = 0.0f;                // degrees opened
  float Delay = 0.0f;
  float OpenTime = 1.0f;
  float CloseTime = 1.0f;
  bool Opening = false;
  bool Active = false;
  WeakObjectPtr<Actor> Owner;
  // Curves as (x, y) pairs in x order, read between their points: the opening and closing
  // curves give the hinge's share of its angle (straight when empty); the secondary curve, times
  // the door's kSecondaryFactor, gives a second angle (the pitch) while the hinge moves.
  DynamicArray<float> OpeningCurve;
  DynamicArray<float> ClosingCurve;
  DynamicArray<float> SecondaryCurve;
};

// A door whose hinges open and close in turn unless a character inside its trigger (or its
// held-open flag) holds it open.
class HingedDoorActor : public Actor {
  GW_CLASS(HingedDoorActor, Actor)

 public:
  // Each carries a copy of the hinge that starts and its open (or close) time.
  static inline const ScriptEvent<void(DoorHingeRecord, float)> OpeningStartedEvent{"OpeningStartedEvent", {"Hinge", "Time"}};
  static inline const ScriptEvent<void(DoorHingeRecord, float)> ClosingStartedEvent{"ClosingStartedEvent", {"Hinge", "Time"}};
  static inline const ScriptEvent<void()> ClosedEvent{"ClosedEvent"};
  // Our choices: the longest step a frame makes, the trigger's half extent.
  static constexpr float kMaxStep = 0.1f;
  static constexpr float kTriggerExtent = 200.0f;
  static constexpr float kSecondaryFactor = 10.0f;  // degrees of the secondary angle at curve value 1

  HingedDoorActor();

  uint8_t State = 0;  // 0 held open, 1 opening, 2 closing
  bool HeldOpen = false;
  BoxVolume* TriggerPart = nullptr;  // owned sub-object
  DynamicArray<WeakObjectPtr<Actor>> Blockers;
  DynamicArray<DoorHingeRecord> HingesA;
  DynamicArray<DoorHingeRecord> HingesB;

  // Stores the state; every hinge is set moving: open for states 0 and 1, closed for 2.
  void SetState(uint8_t state);
  // One step of a hinge; true while it moved or waited.
  bool StepHinge(DoorHingeRecord& hinge, float deltaSeconds);
  void OnTriggerContact(ShapeComponent* self, Actor* other, ShapeComponent* otherComponent);
  void Tick(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;

 private:
  BindingHandle triggerBinding_;
};

// A tier-one actor whose body falls freely for its first seconds of play, then rests.
class PhysicsPulseActor : public GameActorTierOne {
  GW_CLASS(PhysicsPulseActor, GameActorTierOne)

 public:
  static constexpr float kPulseSeconds = 5.0f;
  bool PulseEnabled = true;
  float PulseCountdown = -1.0f;
  void Tick(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;
};

// A game actor whose state component falls freely for its first seconds; its updates stop after.
class TimedPhysicsActor : public GameActorBase {
  GW_CLASS(TimedPhysicsActor, GameActorBase)

 public:
  static constexpr float kPhysicsSeconds = 5.0f;
  TimedPhysicsActor();
  bool PhysicsFlag = true;
  float PhysicsCountdown = 0.0f;
  void Tick(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;
};
