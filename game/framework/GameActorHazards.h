#pragma once
// The hazard actors. Each carries the damage class it deals (a character's damage intake treats
// any ClassRefActorBase causer as special) and pauses while the local player controls an
// untargeted character:
//   ContactHazard      contact handlers on a tagged part;
//   PistonBumper       a part driven back and forth along a direction, pushing what it touches;
//   MultiPartHazard    pairs of part records with contact handlers and the characters touching it;
//   TurningHazardA/B   a part turned about its up axis.
#include <cstdint>

#include "core/BindingHandle.h"
#include "core/DynamicArray.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"

class BoxVolume;
class PlacedComponent;
class ShapeComponent;
struct HitResult;

class ClassRefActorBase : public Actor {
  GW_CLASS(ClassRefActorBase, Actor)

 public:
  ClassRefActorBase();

  // The damage class dealt; looked up by name at the start of play when left empty (the damage
  // types live above this folder).
  ClassRecord* DamageClass = nullptr;
  // The class DamageClass takes when left empty (null until the damage types are registered).
  static ClassRecord* DefaultDamageClass();
  bool HazardActive = false;
  bool PlayerUntargeted = false;  // the local player controls an untargeted character

  // Told of each character the local player control takes.
  void OnControlledCharacterChanged(ObjectBase* character);

 protected:
  void OnStartPlay() override;
};

class ContactHazard : public ClassRefActorBase {
  GW_CLASS(ContactHazard, ClassRefActorBase)

 public:
  // The tag of the part whose contacts the hazard hears (our choice).
  static constexpr const char* kContactTag = "HazardContact";

  ContactHazard();

  WeakObjectPtr<PlacedComponent> ContactHazardPart;
  int32_t ContactCount = 0;  // characters touching the tagged part now
  float ContactHazardRangeA[2] = {-1.0f, 3.0f};
  float ContactHazardRangeB[2] = {-1.0f, 3.0f};
  DynamicArray<WeakObjectPtr<Actor>> Touching;

  virtual void OnContactBegin(ShapeComponent* self, Actor* other, ShapeComponent* otherComponent);
  virtual void OnContactEnd(ShapeComponent* self, Actor* other, ShapeComponent* otherComponent);

 protected:
  void OnStartPlay() override;

 private:
  BindingHandle beginBinding_;
  BindingHandle endBinding_;
};

class PistonBumper : public ClassRefActorBase {
  GW_CLASS(PistonBumper, ClassRefActorBase)

 public:
  static inline const ScriptEvent<void()> TurnedEvent{"TurnedEvent"};
  // The phase runs between 0 and this end.
  static constexpr float kPhaseEnd = 1.0f;

  PistonBumper();

  PlacedComponent* BumperRoot = nullptr;           // owned sub-objects
  PlacedComponent* BumperMovingPart = nullptr;
  PlacedComponent* BumperDirectionPart = nullptr;  // its forward direction is the line of motion
  BoxVolume* BumperContactPart = nullptr;
  float BumperAmplitude = 60.0f;
  float BumperSpeed = 40.0f;
  float BumperPushSpeedA = 800.0f;  // along the direction
  float BumperPushSpeedB = 600.0f;  // upward
  // The phase to travel map as points (phase, value) in increasing phase; empty: the identity.
  DynamicArray<float> BumperCurve;
  float BumperPhase = 0.5f;
  bool BumperAtEnd = false;

  // The phase's value on the curve, 0..1.
  float CurveValue(float phase) const;
  // A character touching the moving part is pushed along the direction and up; never damaged.
  void OnBumperContact(ShapeComponent* self, Actor* other, ShapeComponent* otherComponent);
  void Tick(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;

 private:
  BindingHandle pushBinding_;
};

// A pair of records for one part of a multi-part hazard.
struct HazardPartRecord {
  NameValue PartName;                   // the hazard's component the record works on
  WeakObjectPtr<PlacedComponent> Part;  // found by name at the start of play
  float Value = 0.0f;                   // the push speed
  WeakObjectPtr<Actor> Owner;
};

class MultiPartHazard : public ClassRefActorBase {
  GW_CLASS(MultiPartHazard, ClassRefActorBase)

 public:
  MultiPartHazard();

  PlacedComponent* MultiPartRoot = nullptr;  // owned sub-objects
  BoxVolume* MultiPartContactPart = nullptr;
  float MultiPartValues[10] = {2.0f, 5.0f, 0.1f, 0.5f, 0.4f, 4.0f, 300.0f, 5.0f, 500.0f, 500.0f};
  DynamicArray<HazardPartRecord> PartRecordsA;
  DynamicArray<HazardPartRecord> PartRecordsB;
  DynamicArray<WeakObjectPtr<Actor>> TouchingCharacters;
  bool MultiPartOption = true;

  // A character (not player controlled) that touched the contact part, kept once.
  void AddTouchingCharacter(ShapeComponent* self, Actor* other, ShapeComponent* otherComponent);
  // A part record's part touched a character: it is pushed away from the part by the record's value.
  void OnPartContact(ShapeComponent* self, Actor* other, ShapeComponent* otherComponent);

 protected:
  void OnStartPlay() override;

 private:
  DynamicArray<BindingHandle> partBindings_;
  BindingHandle touchBinding_;
};

class TurningHazardBase : public ClassRefActorBase {
  GW_CLASS(TurningHazardBase, ClassRefActorBase)

 public:
  static inline const ScriptEvent<void()> StartedEvent{"StartedEvent"};

  float TurnRateA = 400.0f;  // degrees per second while turning
  float TurnValueB = 3.0f;
  float TurnValueC = 3.0f;
  float TurnValueD = 500.0f;
  float TurnCurrent = 0.0f;
  bool TurnStarted = false;
  bool TurnFlag = false;
  int32_t TurnCounter = 0;

  // Turns the actor (the derived classes: their turning part) about the up axis.
  virtual void Turn(float degrees);
  // While active, turns by TurnCurrent (or TurnRateA) degrees a second.
  void Tick(float deltaSeconds) override;

  TurningHazardBase();
};

class TurningHazardA : public TurningHazardBase {
  GW_CLASS(TurningHazardA, TurningHazardBase)

 public:
  TurningHazardA();
  PlacedComponent* TurnBasePart = nullptr;  // owned sub-objects
  PlacedComponent* TurningPart = nullptr;
  void Turn(float degrees) override;

 protected:
  void OnStartPlay() override;
};

class TurningHazardB : public TurningHazardBase {
  GW_CLASS(TurningHazardB, TurningHazardBase)

 public:
  TurningHazardB();
  bool TurnOption = true;
  PlacedComponent* TurnBasePart = nullptr;  // owned sub-objects
  PlacedComponent* TurnSecondPart = nullptr;
  PlacedComponent* TurningPart = nullptr;
  float TurnValueE = 130.0f;
  float SavedHeight = 0.0f;
  float SavedX = 0.0f;
  uint8_t TurnMode = 2;
  void Turn(float degrees) override;

 protected:
  void OnStartPlay() override;
};

// One zone of a zone hazard: its trigger part and how full it is.
struct HazardZoneRecord {
  NameValue TriggerName;                  // the hazard's shape component the zone works on
  WeakObjectPtr<ShapeComponent> Trigger;  // found by name at the start of play
  float Capacity = 1.0f;
  float Fill = 0.5f;
  bool Spent = false;
  WeakObjectPtr<Actor> Owner;
};

// Zones that hurt a living character once, then throw it away from the hazard.
class ZoneHazardActor : public ClassRefActorBase {
  GW_CLASS(ZoneHazardActor, ClassRefActorBase)

 public:
  static inline const ScriptEvent<void(Actor*)> TouchedEvent{"TouchedEvent", {"Character"}};
  // A zone acts while its fill fraction lies strictly between this bound and 1.
  static constexpr float kFillLowerBound = 0.0f;

  ZoneHazardActor();

  WeakObjectPtr<Actor> HazardInstigator;
  DynamicArray<HazardZoneRecord> ZoneRecordsA;
  DynamicArray<HazardZoneRecord> ZoneRecordsB;
  int32_t ZoneCount = 0;  // the zones of both arrays taken into account
  float ZoneDamage = 500.0f;
  float LaunchStrength = 500.0f;
  bool ZoneEnabled = true;
  bool Armed = true;

  // The zone of the trigger, looked up in the first array and then the second at each index.
  HazardZoneRecord* FindZone(const ShapeComponent* trigger);
  void OnZoneOverlap(ShapeComponent* self, Actor* other, ShapeComponent* otherComponent);

 protected:
  void OnStartPlay() override;

 private:
  DynamicArray<BindingHandle> zoneBindings_;
};

// A part moved back and forth along a direction that pushes the characters it touches and hurts
// the player's (never the untargeted character).
class PushHazardActor : public ClassRefActorBase {
  GW_CLASS(PushHazardActor, ClassRefActorBase)

 public:
  static inline const ScriptEvent<void(Actor*)> TouchedEvent{"TouchedEvent", {"Character"}};
  static inline const ScriptEvent<void()> TurnedEvent{"TurnedEvent"};
  // Our choices: the phase's end, the push's height, the weight of the way away from the part
  // against the sideways direction, and the timing window in which no push happens.
  static constexpr float kPhaseEnd = 1.0f;
  static constexpr float kPushHeight = 0.5f;
  static constexpr float kAwayFactor = 1.0f;
  static constexpr float kQuietLow = 0.45f;
  static constexpr float kQuietHigh = 0.55f;

  PushHazardActor();

  WeakObjectPtr<Actor> HazardInstigator;
  bool Active = true;
  bool LastTouchUntargeted = false;
  PlacedComponent* DirectionPart = nullptr;  // owned sub-objects
  BoxVolume* PushPart = nullptr;
  float SideSign = 1.0f;
  float PushStrength = 800.0f;
  float PushDamage = 600.0f;
  float Timing = 0.0f;  // the phase's distance from the middle, read by the push
  bool Armed = true;
  float Phase = 0.5f;
  float Amplitude = 60.0f;
  float Speed = 40.0f;
  // The phase curve: (phase, v) pairs, read between its points; the push part stands at
  // Amplitude * (2v - 1) along the direction part. Our default is the straight line; a hazard
  // whose curve has no point does not move.
  DynamicArray<float> PhaseCurve;

  void OnPushOverlap(ShapeComponent* self, Actor* other, ShapeComponent* otherComponent);
  Actor* NoteToucher(Actor* character);
  void Tick(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;

 private:
  BindingHandle pushBinding_;
};

// Stages of a player's presence in a trigger: 1 on entry, 2 after its time, 3 on leaving, 4
// after its time; a stage whose time is 0 or less lasts until the player acts.
class StagedPresenceActor : public ClassRefActorBase {
  GW_CLASS(StagedPresenceActor, ClassRefActorBase)

 public:
  static inline const ScriptEvent<void(uint8_t)> StageEvent{"StageEvent", {"Stage"}};
  static constexpr float kTriggerExtent = 150.0f;

  StagedPresenceActor();

  bool Enabled = true;
  WeakObjectPtr<Actor> PresentCharacter;
  float StageTime = 0.0f;
  float StageDurations[4] = {-1.0f, 3.0f, -1.0f, 3.0f};
  uint8_t Stage = 0;
  BoxVolume* Trigger = nullptr;  // owned sub-object

  // Stores the stage and starts its time.
  virtual void SetStage(uint8_t stage);
  void OnBeginOverlap(ShapeComponent* self, Actor* other, ShapeComponent* otherComponent);
  void OnEndOverlap(ShapeComponent* self, Actor* other, ShapeComponent* otherComponent);
  void Tick(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;

 private:
  BindingHandle beginBinding_;
  BindingHandle endBinding_;
};

// A part spun up for its on time and coasting down for its off time, in turn.
class SpinnerActor : public ClassRefActorBase {
  GW_CLASS(SpinnerActor, ClassRefActorBase)

 public:
  static inline const ScriptEvent<void()> StartedEvent{"StartedEvent"};
  static inline const ScriptEvent<void()> StoppedEvent{"StoppedEvent"};
  static inline const ScriptEvent<void()> StateChangedEvent{"StateChangedEvent"};
  // Our choices: how fast the rate follows its target, the coasting decay and its floor.
  static constexpr float kSpinUpRate = 2.0f;
  static constexpr float kCoastFactor = 1.0f;
  static constexpr float kCoastFloor = 1.0f;
  static constexpr float kStoppedRate = -12.0f;

  SpinnerActor();

  bool Paused = false;
  float TargetSpinRate = 400.0f;
  float OnTime = 3.0f;
  float OffTime = 3.0f;
  float CurrentSpinRate = 0.0f;
  bool Running = false;
  bool PausedState = false;
  float PhaseTime = 0.0f;
  PlacedComponent* SpinPart = nullptr;  // owned sub-object

  // 1 switches the spinner on, 2 off, anything else over; the state-changed event follows.
  void SetActiveMode(uint8_t mode);
  virtual void Spin(float degrees);
  virtual void OnPauseChanged(bool running) { (void)running; }
  void Tick(float deltaSeconds) override;
};

// A spinner whose part also moves: up toward its base plus travel (mode 1) or down toward its
// travel (mode 2), vertically or along x.
class SpinnerMoverActor : public SpinnerActor {
  GW_CLASS(SpinnerMoverActor, SpinnerActor)

 public:
  SpinnerMoverActor();
  float SpinRate = 300.0f;
  bool Vertical = true;
  PlacedComponent* MovedPart = nullptr;  // owned sub-object
  float BasePosition = 130.0f;
  float Travel = 0.0f;
  float HorizontalStop = 0.0f;
  uint8_t Mode = 2;

  // A mode other than 0 is kept; the state-changed event follows in every case.
  void SetMode(uint8_t mode);
  void Tick(float deltaSeconds) override;
};
