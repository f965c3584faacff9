#pragma once
// The stations and switches of the game's levels:
//   SpinnerPartActor     a spinner with its own spinning part, which stops while paused;
//   EntryStationActor    a station a character walks into (or a holdable is dropped into): it
//                        carries a linked actor whose part follows the player's view while the
//                        station's controlled mode is on;
//   StationTriggerActor  a trigger that places an entry station and pushes characters away;
//   ModeSwitchActor      two parts moved to the targets of a mode, then the linked actors told;
//   DrawingBoardActor    a board whose materials fade over time.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/base/NamedBindingList.h"
#include "game/framework/GameActorBase.h"
#include "game/framework/GameActorHazards.h"
#include "game/framework/ValueFade.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector2.h"
#include "runtime/world/TimerHandle.h"

class BoxVolume;
class DecalComponent;
class HoldableActor;
class InputComponent;
class LocalPlayerControl;
class MaterialVariant;
class PlacedComponent;
class ShapeComponent;
class SkeletalMeshComponent;
class TunedComponentC;
struct ClassRecord;

class SpinnerPartActor : public SpinnerActor {
  GW_CLASS(SpinnerPartActor, SpinnerActor)

 public:
  SpinnerPartActor();

  PlacedComponent* SpinningPart = nullptr;  // owned sub-object: active while it spins

  // The spinning part's mode: 3 (moving) switches it on, 0 off.
  void SetPartMoving(bool moving);
  void Spin(float degrees) override;
  void OnPauseChanged(bool running) override { SetPartMoving(running); }
};

class EntryStationActor : public Actor {
  GW_CLASS(EntryStationActor, Actor)

 public:
  static inline const ScriptEvent<void(ObjectBase*)> EnteredEvent{"EnteredEvent", {"Character"}};
  static inline const ScriptEvent<void(ObjectBase*)> AcceptedEvent{"AcceptedEvent", {"Holdable"}};
  // Our choices: the entry trigger's half extent, the view pitch the linked part follows, the
  // scale of the view's turn on it, the time the leave takes, and the image parameter cleared.
  static constexpr float kTriggerExtent = 100.0f;
  static constexpr float kPitchMin = -45.0f;
  static constexpr float kPitchMax = 45.0f;
  static constexpr float kViewTurnFactor = 1.0f;
  static constexpr float kLeaveSeconds = 0.5f;
  static constexpr const char* kImageParameter = "EntryImage";

  EntryStationActor();

  bool EntryEnabled = true;
  WeakObjectPtr<Actor> EnteredCharacter;
  WeakObjectPtr<Actor> LinkedActor;  // its root part turns with the view in controlled mode
  NameValue LinkedActorTag;          // when set, LinkedActor is the first actor with this tag at the start of play
  Vector3 StoredLocation;
  NamedBindingList EntryHandlers;  // told of the character or holdable that entered
  bool ControlledMode = false;
  float SmoothingValue = -1.0f;  // seconds of controlled mode before it ends by itself; negative: never
  float SmoothingTime = 0.0f;
  // Characters of this class do not enter (none by default); a class record lives as long as the
  // program.
  ClassRecord* ExcludedClass = nullptr;
  WeakObjectPtr<Actor> KeptObject;       // the holdable the station took in
  WeakObjectPtr<MaterialVariant> StationMaterial;
  BoxVolume* EntryTrigger = nullptr;           // owned sub-object
  SkeletalMeshComponent* ImagePart = nullptr;  // owned sub-object: the source of StationMaterial
  TimerHandle LeaveTimer;

  void OnEntryOverlap(ShapeComponent* self, Actor* other, ShapeComponent* otherComponent);
  // A character's entry: it is recorded as the entered character and the entered event raised.
  void BeginEntry(Actor* character);
  // A holdable dropped in: the station keeps it until the controlled mode is left.
  void AcceptHoldable(HoldableActor* holdable);
  void EnterControlledMode();
  // Ends the controlled mode; FinishLeave follows after kLeaveSeconds.
  void LeaveControlledMode();
  void FinishLeave();
  void PlaceLinked(const Vector3& location);
  void PlaceLinkedAt(const Vector3& location, const Rotation& rotation);
  void Tick(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;
  void OnEndPlay(EndPlayReason reason) override;

 private:
  void PlaceLinkedPart(const Vector3& location, const Rotation* rotation);
  BindingHandle entryBinding_;
};

class StationTriggerActor : public GameActorBase {
  GW_CLASS(StationTriggerActor, GameActorBase)

 public:
  static inline const ScriptEvent<void()> PushedEvent{"PushedEvent"};
  // Our choices for the push: its speed, and how far ahead of the character it starts.
  static constexpr float kPushStrength = 600.0f;
  static constexpr float kPushDistance = 50.0f;
  // Our choice: the push reaches a body this far from its point (the point is kPushDistance ahead).
  static constexpr float kPushRadius = 100.0f;
  // Our choice: the float each pushed character hears (its float event) before the push, the
  // push's strength as a share of the full one, so its script can brace for it.
  static constexpr float kPushNotice = 1.0f;

  StationTriggerActor();

  WeakObjectPtr<EntryStationActor> EntryStation;
  NameValue EntryStationTag;  // when set, EntryStation is the first entry station with this tag at the start of play
  Vector3 LinkedLocation;
  Rotation LinkedRotation;
  Rotation StationRotation;
  Vector3 StationScale;  // all 0 keeps the station's scale (our default)
  bool ClearsMarking = true;
  bool EntersControlledMode = false;
  bool PushesOnTrigger = true;
  bool PlacesStation = true;
  DynamicArray<WeakObjectPtr<Actor>> AffectedCharacters;  // the characters inside the trigger
  NamedBindingList TriggerHandlers;  // told of the actor and its first component

  void Trigger() override;
  void PlaceStation();
  void PushCharacters();
  // A use of the trigger triggers it.
  void FinishActivation() override { Trigger(); }
  void OnTriggerOverlap(ShapeComponent* self, Actor* other, ShapeComponent* otherComponent);
  void OnTriggerOverlapEnd(ShapeComponent* self, Actor* other, ShapeComponent* otherComponent);

 protected:
  void OnStartPlay() override;

 private:
  BindingHandle beginBinding_;
  BindingHandle endBinding_;
};

class ModeSwitchActor : public Actor {
  GW_CLASS(ModeSwitchActor, Actor)

 public:
  static inline const ScriptEvent<void()> FinishedEvent{"FinishedEvent"};
  // Our choices: how fast the parts close on their targets, and how near counts as there.
  static constexpr float kBlendRate = 4.0f;
  static constexpr float kArrivedDistanceSquared = 1.0f;

  ModeSwitchActor();

  bool Done = false;
  float FinishCountdown = -1.0f;
  uint8_t Mode = 1;
  PlacedComponent* PartA = nullptr;  // owned sub-objects: the two moving parts
  PlacedComponent* PartB = nullptr;
  // The relative targets of each part: the first for mode 1 (and any other), the second for 2.
  Vector3 TargetA1, TargetA2, TargetB1, TargetB2;
  Rotation TurnA1, TurnA2, TurnB1, TurnB2;
  Vector3 OffsetA;
  Vector3 OffsetB;
  ActorStateComponent* StateComponent = nullptr;  // owned sub-object, marked once the parts arrive
  DynamicArray<WeakObjectPtr<Actor>> LinkedActors;  // told the mode by their SetMode

  // A new mode: the parts move again.
  void SwitchMode(uint8_t mode);
  void Tick(float deltaSeconds) override;
};

class DrawingBoardActor : public GameActorBase {
  GW_CLASS(DrawingBoardActor, GameActorBase)

 public:
  DrawingBoardActor();

  SkeletalMeshComponent* BoardMesh = nullptr;  // owned sub-object
  NameValue FadeParameterName;
  WeakObjectPtr<MaterialVariant> FadeMaterialTarget;
  DynamicArray<WeakObjectPtr<MaterialVariant>> FadeMaterials;
  // Our choices: the names of the two timed entries (on the local player's entry list) that
  // drive FadeParameterName, on every FadeMaterials entry and on FadeMaterialTarget.
  static constexpr const char* kComponentFadeEntry = "BoardComponentFade";
  static constexpr const char* kMaterialFadeEntry = "BoardMaterialFade";

  // Every material slot of the component joins FadeMaterials (made mutable first), once; then a
  // timed entry eases the parameter on all of them from one value to the other.
  void FadeComponentMaterials(NameValue name, PlacedComponent* component, float from, float to, float seconds);
  void FadeMaterial(NameValue name, MaterialVariant* material, float from, float to, float seconds);

  TunedComponentC* PaintComponent = nullptr;  // owned sub-object: records strokes in modes 1 and 3
  uint8_t Mode = 0;  // 2: drawing places marks; 1 or 3: drawing runs the paint component
  // A fresh board: the board's material has ResetParameterName set to 0, the local control's
  // helper runs its action (its drawing cleared) and refreshes its value, the cursor is centred,
  // the board mesh is scaled by 1 / ScaleValue and, in modes 1 and 3, the paint component's
  // canvas is cleared.
  void Reset();
  // Ours: the fixed material parameter and the scale value (1: the board's own size; 0 or less
  // leaves the scale as it is).
  static NameValue ResetParameterName();
  float ScaleValue = 1.0f;
  // The cursor goes to the centre of the board's box (its screen position handed to the local
  // control's helper); a board without a cursor part sends the pointer to the centre of the
  // screen (the viewport's size x 0.5).
  void CentreCursor();

  // Our choices: the board's box half extents (thin along its normal), the four axes read while
  // in use (h = A + B, v = D - C), the speed factor under the alternative input, the fallback
  // direction, the normal scale of the marks' rotation, the two mark depths, the spacing factor,
  // and the paint segment (from 1 unit in front of the cursor to kPaintDepth behind it).
  static inline const Vector3 kBoardExtent{0.5f, 100.0f, 100.0f};
  static constexpr const char* kAxisA = "MoveRight";
  static constexpr const char* kAxisB = "Turn";
  static constexpr const char* kAxisC = "LookUp";
  static constexpr const char* kAxisD = "MoveForward";
  static constexpr float kAlternativeInputFactor = 2.0f;
  static inline const Vector3 kFallbackDirection{0.0f, 1.0f, 0.0f};
  static constexpr float kMarkNormalScale = -1.0f;
  static constexpr float kStartMarkDepth = 4.0f;
  static constexpr float kStrokeMarkDepth = 2.0f;
  static constexpr float kSpacingFactor = 2.0f;
  static constexpr float kPaintDirection = -1.0f;
  static constexpr float kPaintDepth = 20.0f;

  BoxVolume* Board = nullptr;  // owned sub-object: the drawing surface
  PlacedComponent* Cursor = nullptr;  // owned sub-object on the board: the drawing position
  InputComponent* BoardInput = nullptr;  // owned sub-object: the four axes, on the control while in use
  DynamicArray<WeakObjectPtr<ObjectBase>> MarkKinds;
  float MinimumMarkSize = 2.5f;
  float MaximumMarkSize = 2.5f;
  float CursorSpeed = 1.0f;
  int32_t MarkLimit = 1500;
  uint8_t RadiusMode = 1;  // 1: inside a circle of CursorRadius around the centre; 0: inside the box
  float StartDelay = -1.0f;
  float CursorRadius = 0.0f;
  float ReturnTimer = -1.0f;  // above 0: the cursor glides back from ReturnPoint; also the fraction
  Vector3 ReturnPoint;
  uint8_t Active = 0;
  uint8_t Drawing = 0;
  DynamicArray<WeakObjectPtr<DecalComponent>> Marks;
  WeakObjectPtr<DecalComponent> LastMark;
  uint8_t StrokeEnded = 1;

  Vector3 BoardCentre() const;
  // (dot(centre - cursor, first axis), dot(centre - cursor, second axis)).
  Vector2 CursorBoardCoordinates() const;
  // The board in use: the character told (mode 1), the helper reset, the cursor centred, the
  // actor's input hook run, the control in mode 1 with the board's axes and draw input on its
  // input stack, the backdrop made again and the cursor's visibility mode off.
  void BeginUse();
  // The player's activation of the board (its state component used, after ActivationDelay):
  // unless the board is in use or a start is pending, the start delay becomes UseStartDelay, so
  // the use begins once it has run out (our choice of what sets the delay; 0 or less begins at
  // once).
  void FinishActivation() override;
  float UseStartDelay = 0.25f;
  void PressDraw();
  void ReleaseDraw();
  // Places the cursor and hands its screen position to the local control's helper.
  void PlaceCursorAt(Vector3 location);
  void Tick(float deltaSeconds) override;

 private:
  void MoveCursor(LocalPlayerControl* control);
  void PlaceMarks(LocalPlayerControl* control);
  void TellCharacter(LocalPlayerControl* control, uint8_t mode);
};
