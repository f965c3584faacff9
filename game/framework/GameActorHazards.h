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
