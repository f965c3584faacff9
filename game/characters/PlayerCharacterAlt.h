#pragma once
// PlayerCharacterAlt: the second player-side class the AI accepts as a target. Its movement stat
// runs to a limit of 75, and a screen overlay shows how much of it is left (full at 0, empty at
// the limit).
#include "game/characters/PlayerCharacterBase.h"
#include "runtime/object/LazyObjectReference.h"
#include "runtime/object/WeakObjectPtr.h"

class PlayerCharacterAlt : public PlayerCharacterBase {
  GW_CLASS(PlayerCharacterAlt, PlayerCharacterBase)
 public:
  PlayerCharacterAlt();

  // The overlay's screen material (none: a handle without a material); without one at start of
  // play it is taken from StatOverlayReference when that names a material.
  LazyObjectReference StatOverlayReference;
  WeakObjectPtr<MaterialVariant> StatOverlayClass;
  WeakObjectPtr<TimedCharacterHandle> StatOverlay;

  // 1 - MovementStat / MovementStatLimit; 1 without a limit (negative) and for a limit of 0,
  // where nothing of the stat can be spent.
  float GetStatOverlayLevel() const;
  void TickAlive(float deltaSeconds) override;
  // Under an AI control the meters stay full.
  void OnControllerAssigned(Controller* controller) override;
  // A hit by the player's own disabled character that ends this one fills AltFelledMeterName.
  float TakeDamage(float amount, const DamageEvent& event, Actor* instigatorController, Actor* causer) override;
  static NameValue AltFelledMeterName();

 protected:
  void OnStartPlay() override;
};
