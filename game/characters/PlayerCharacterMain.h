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

class PlayerCharacterMain : public PlayerCharacterBase {
  GW_CLASS(PlayerCharacterMain, PlayerCharacterBase)
 public:
  PlayerCharacterMain();

  static inline const ScriptEvent<void(uint8_t)> ChargeModeChanged{"ChargeModeChanged", {"Mode"}};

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
  KeyedWeightTable KindWeights;
  // Filled by script: an object whose name matches an entry's text is of the entry's kind.
  struct KindNameEntry {
    uint8_t Kind = 0;
    WideText Text;
  };
  DynamicArray<KindNameEntry> KindNames;
  // The actor the character currently uses (set by that actor); the AI leaves it alone then.
  WeakObjectPtr<Actor> UsedActor;
  // Set and read by script; the AI leaves the character alone while it is set.
  WeakObjectPtr<ObjectBase> MarkedObject;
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

  // --- Counter
  void AddClampedCounter(int32_t delta);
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

  // --- Charge meter
  void SetChargeMode(uint8_t mode);
  float GetChargeLevel() const;

  // --- Free look
  void StartFreeLook() { FreeLookActive = 1; }
  void StopFreeLook() { FreeLookActive = 0; }
  float GetFreeLookLimit() const override;

  // Adds the free-look action (press starts it, release ends it and consumes).
  void SetUpPlayerInput(InputComponent* input) override;

  void TickAlive(float deltaSeconds) override;
  // A local player's control meets the character and wakes it; in a run level every live Alt
  // character is targetable exactly when this one is disabled.
  void OnControllerAssigned(Controller* controller) override;

 protected:
  void OnStartPlay() override;

 private:
  static bool HasKindBit(uint32_t set, uint8_t n) {
    return n < 31 && (static_cast<int32_t>(set & (1u << n)) > 0);
  }
  void TickChargeMeter(float deltaSeconds);
  void SetMotionSpeedFactor(float factor);
};

namespace MainPlayerTuning {
// Our choices of the values the design leaves open.
constexpr float FreeLookLimit = 80.0f;       // L1: the free-look limit while free look is held
constexpr float ChargeFactorRun = 0.5f;      // cC: the fill time factor while the run input is held
constexpr float ChargeFillTime = 10.0f;      // cD: seconds to fill the meter at factor 1
constexpr float ChargeHeldLevel = 0.95f;     // cE: the level a full meter falls back to when spared
constexpr float ChargeFallRate = 0.25f;      // cF: meter level per second while falling
constexpr float CommitPopupSeconds = 4.0f;   // how long the popup of newly recorded kinds shows
constexpr char16_t KindNameSeparator[] = u" :: ";  // a KindNames text is "label :: object name"
}  // namespace MainPlayerTuning
