#pragma once
// PlayerCharacterMain: the player-side character the computer-controlled characters hunt. It adds
// to the player base a random set of kinds chosen at the start of play from its weight table, the
// pending kinds, a small clamped counter, the act-on test and action handler of the main player,
// the free-look switch and the charge meter (idle 0 -> rising 1 -> falling 2 -> idle, or full ->
// exhausted 3, which kills the character and resets the meter; the motion part's speed factor
// follows 1 - meter level in modes 1 to 3).
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/characters/KeyedWeightTable.h"
#include "game/characters/PlayerCharacterBase.h"
#include "runtime/object/WeakObjectPtr.h"

class ActorStateComponent;

class PlayerCharacterMain : public PlayerCharacterBase {
  GW_CLASS(PlayerCharacterMain, PlayerCharacterBase)
 public:
  PlayerCharacterMain();

  static inline const ScriptEvent<void(uint8_t)> ChargeModeChanged{"ChargeModeChanged", {"Mode"}};
  static inline const ScriptEvent<void(Vector3, Vector3, ObjectBase*, uint8_t)> MainPointsNotified{
      "MainPointsNotified", {"PointA", "PointB", "Object", "Value"}};
  static inline const ScriptEvent<void()> ObjectActivated{"ObjectActivated"};
  static inline const ScriptEvent<void(Vector3, Vector3, float, float)> BoardCursorChanged{
      "BoardCursorChanged", {"Cursor", "Centre", "BoardX", "BoardY"}};
  // Script answers whether the disabled character keeps its view on the body (and its state).
  static inline const ScriptEvent<bool()> MainStateQuery{"MainStateQuery"};
  static inline const ScriptEvent<void()> MainNotice{"MainNotice"};
  static inline const ScriptEvent<void(GameCharacter*)> CharactersMet{"CharactersMet", {"Other"}};
  // Its own preparation when it becomes the first character of a pair link.
  static inline const ScriptEvent<void()> PairLinkPreparing{"PairLinkPreparing"};
  virtual void PrepareForPairLink() { PairLinkPreparing.Raise(this); }

  // Set at the start of play: the movement stat starts inactive; cleared when a local player's
  // control takes the character.
  bool StartsInactive = false;
  bool MainFlagB = false;  // script's own
  // While either is set, a disabled main player refuses the act-on test.
  bool ActBlockA = false;
  bool ActBlockB = false;
  // Bits 0 to 4: kinds collected but not yet recorded in the save data.
  uint32_t PendingKinds = 0;
  // Bits 0 to 10: the kinds chosen at the start of play.
  uint32_t SelectedKinds = 0;
  // Part components, each tagged with its kind's progress name (PendingKindName): destroyed once
  // their kind is recorded, and when the body is used after death.
  DynamicArray<WeakObjectPtr<ActorComponent>> CollectedParts;
  KeyedWeightTable KindWeights;
  // Filled by script: an object whose name matches an entry's text is of the entry's kind.
  struct KindNameEntry {
    uint8_t Kind = 0;
    WideText Text;
  };
  DynamicArray<KindNameEntry> KindNames;
  // The actor the character currently uses (set by that actor); the AI leaves it alone then.
  WeakObjectPtr<Actor> UsedActor;
  // The use part a dead body that still carries parts gets: using it takes the parts.
  WeakObjectPtr<ActorStateComponent> BodyUseComponent;
  // Set and read by script; the AI leaves the character alone while it is set.
  WeakObjectPtr<ObjectBase> MarkedObject;
  uint8_t LastNotifyValue = 0;  // the value last passed to SetPlayerMainIntAndNotify
  float LastActivateTime = 0.0f;
  bool HasBeenMet = false;
  // The screen materials of the two overlay handles (none: a handle without a material).
  WeakObjectPtr<MaterialVariant> FocusOverlayClass;
  WeakObjectPtr<MaterialVariant> ChargeOverlayClass;
  // The charge meter: its level is the meter.
  WeakObjectPtr<TimedCharacterHandle> ChargeOverlay;
  WeakObjectPtr<TimedCharacterHandle> FocusOverlay;
  uint8_t ChargeMode = 0;
  int32_t ClampedCounter = 1;  // 0 to 3 after every AddClampedCounter
  uint8_t FreeLookActive = 0;
  WeakObjectPtr<ObjectBase> ScriptObject;  // script reads it; no code writes it
  // Owned sub-object: the helper part an operated station switches on while the character is
  // seated at it and off when it leaves; inactive otherwise, so its children do not tick.
  PlacedComponent* StationHelperPart = nullptr;  // owned sub-object, made in the constructor

  // --- Kinds
  // Picks kinds from the candidates 0..10 in random order: a kind is taken when its weight, less
  // WeightStep for every kind taken before, beats a fresh random fraction.
  void SelectKinds();
  DynamicArray<uint8_t> GetSelectedKindList() const;
  // Any byte: bit 31 and above read false.
  bool HasSelectedKind(uint8_t n) const { return HasKindBit(SelectedKinds, n); }
  bool HasPendingKind(uint8_t n) const { return HasKindBit(PendingKinds, n); }
  // The pending kinds not yet listed in the save data's progress record are listed there, shown
  // in one popup and saved; their bits clear. A kind listed before stays pending.
  void CommitPendingKinds();
  // The kind of the first KindNames entry whose name part equals the object's name (any case);
  // 11 for none.
  uint8_t KindOfObject(const ObjectBase* object) const;
  static NameValue PendingKindName(int32_t kind);

  // Every part is destroyed, then the pending kinds are committed.
  void OnBodyUsed(ObjectBase* object);
  // The parts of kinds already recorded in the save data go, and their pending bits clear.
  void RemoveRecordedParts();

  // --- Activation: the control activates the object (null: its selection) and the items hear
  // the key; with null only for the locally controlled, free, walking character whose view
  // follows it, ActivateInterval after the last time.
  void ActivateObject(Actor* object);

  // --- Script's own
  void RaiseMainNotice() { MainNotice.Raise(this); }
  void SetPlayerMainIntAndNotify(Vector3 pointA, Vector3 pointB, ObjectBase* object, uint8_t value);
  bool HasUsedActor() const { return static_cast<bool>(UsedActor); }
  bool HasMarkedObject() const { return static_cast<bool>(MarkedObject); }
  ObjectBase* SetMarkedObject(ObjectBase* object) {
    MarkedObject = object;
    return object;
  }
  ObjectBase* GetScriptObject() const { return ScriptObject.Get(); }

  // --- Counter
  // Every change shows the counter on the first bar of the player's in-game display.
  void AddClampedCounter(int32_t delta);
  void RefreshCounterDisplay();
  int32_t GetClampedCounter() const { return ClampedCounter; }

  // --- Acting
  bool CanActOn(const GameCharacter* other) const;
  // While disabled: kind 1 is always granted, kind 2 while the counter is above 0 (a refused
  // kind 2 refreshes the counter first). Otherwise nothing is granted: the held-object use that
  // kind 2 would start needs a held object, which no holder of this program gives the character.
  bool TryAction(uint8_t kind);
  // --- Disabled moves: script answers whether a disabled character's jump is its own move.
  static inline const ScriptEvent<bool()> DisabledModeQuery{"DisabledModeQuery"};
  static inline const ScriptEvent<void(bool)> DisabledMoveRequested{"DisabledMoveRequested", {"Jumped"}};
  // The climb or jump, then a disabled character's own move when script asks for it.
  void TryClimbOrJump() override;
  // A disabled character's own move without the jump (its key while disabled).
  virtual void RequestDisabledMove();
  // While disabled (and the motion part's first flag set), a sprint needs the move input to point
  // forward enough.
  bool CanSprint() const override;
  // The view angle plus the peek offset, which follows the gauge while there is one and relaxes
  // back to 0 otherwise.
  float GetViewAngle() const override;
  // Let go while disabled and controlled by a player: the counter rises (and an Alt holder fills
  // the hold meter).
  void BeginHeldState(bool held, GameCharacter* holder) override;

  // --- Charge meter
  void SetChargeMode(uint8_t mode);
  float GetChargeLevel() const;

  // --- Free look
  void StartFreeLook();
  void StopFreeLook();
  float GetFreeLookLimit() const override;
  // While free look is held, look and turn input turn the view on the body, within the limits.
  void AddLookUpInput(float value) override;
  void AddTurnInput(float value) override;

  // Adds the free-look action (press starts it, release ends it and consumes).
  void SetUpPlayerInput(InputComponent* input) override;
  static NameValue FocusAxisName() { return NameValue("Focus"); }
  // The tag of the child-actor part that, met first at a control assignment, hands the tag on to
  // the motion component and ends the walk over the parts (our choice of name).
  static NameValue MotionPartTag() { return NameValue("MotionPart"); }

  void TickAlive(float deltaSeconds) override;
  // A local player's control meets the character and wakes it; in a run level every live Alt
  // character is targetable exactly when this one is disabled.
  void OnControllerAssigned(Controller* controller) override;
  void ResetControlOnDeath() override;

  // A drawing board's cursor, told every frame while the board is in use (mode 1: the use begins,
  // 2: moving, 3: drawing); the mode is kept and the event carries the rest.
  uint8_t BoardCursorMode = 0;
  void SetBoardCursor(Vector3 cursor, Vector3 centre, float boardX, float boardY, uint8_t mode);

 protected:
  void OnStartPlay() override;

 private:
  static bool HasKindBit(uint32_t set, uint8_t n) {
    return n < 31 && (static_cast<int32_t>(set & (1u << n)) > 0);
  }
  void TickChargeMeter(float deltaSeconds);
  void KeepViewInWindow();
  // The focus axis narrows the view (ViewAngleOffsetC towards FocusViewAngle) with its overlay.
  void TickFocus();
  // While free look is held and the way ahead is free the view moves forward; it comes back after.
  void TickPeek(float deltaSeconds);
  void SetMotionSpeedFactor(float factor);
};

namespace MainPlayerTuning {
// Our choices of the values the design leaves open.
constexpr float FreeLookLimit = 80.0f;       // L1: the free-look limit while free look is held
constexpr float PartsTimerDelay = 0.1f;      // the prompt zone's check after the player takes the character
constexpr float ChargeFactorRun = 0.5f;      // cC: the fill time factor while the run input is held
constexpr char ChargeHeldClass[] = "HoldableActor";  // holding one of these changes the fill time:
constexpr float ChargeFactorHeldUsing = 3.0f;  // cA: while its use or pick-up step runs
constexpr float ChargeFactorHeld = 1.5f;       // cB: otherwise
constexpr float ChargeFillTime = 10.0f;      // cD: seconds to fill the meter at factor 1
constexpr float ChargeHeldLevel = 0.95f;     // cE: the level a full meter falls back to when spared
constexpr float ChargeFallRate = 0.25f;      // cF: meter level per second while falling
constexpr float CommitPopupSeconds = 4.0f;   // how long the popup of newly recorded kinds shows
constexpr char16_t KindNameSeparator[] = u" :: ";  // a KindNames text is "label :: object name"
constexpr float ActivateInterval = 0.5f;     // seconds between two activations without an object
constexpr char ActivateBlockingTrack[] = "ActivateBlocked";
constexpr char AltHoldMeter[] = "HeldByAlt";  // filled when an Alt character lets the player go
constexpr float SprintForwardMinimum = 0.5f;  // the forward share a disabled character's sprint needs
constexpr float FocusViewAngle = 30.0f;      // C: the focus's view-angle offset, also the peek distance
constexpr float FocusSecondsPerDegree = 0.02f;  // r
constexpr float PeekRate = 2.0f;             // p: the peek's progress per second
constexpr float PeekSweepRadius = 10.0f;
constexpr float PeekGaugeFactor = 10.0f;     // c: the offset per unit of gauge value
constexpr float PeekRelaxRate = 2.0f;        // g
constexpr float PeekRelaxBias = 1.0f;        // h
constexpr float BodyUseRadius = 60.0f;       // the body's use part: first made this size
constexpr float BodyUseReach = 90.0f;        // then given this reach (its radius stays)
constexpr char BodyUseSocket[] = "BodyUseSocket";
}  // namespace MainPlayerTuning

// The meeting name of a character: its short name followed by its full object name.
NameValue CharacterMeetingName(ObjectBase* character);
// The met character starts its movement stat and is listed under the current level in the save's
// progress entry; a main player is marked met.
void RecordCharacterMeeting(ObjectBase* context, GameCharacter* met);
