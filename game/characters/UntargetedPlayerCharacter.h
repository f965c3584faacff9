#pragma once
// UntargetedPlayerCharacter: a character the AI never acts on; it counts as exempt and takes no
// damage. It drops markers from a budget; a lethal hit spends the whole budget.
#include <cstdint>

#include "game/characters/GameCharacter.h"

class UntargetedPlayerCharacter : public GameCharacter {
  GW_CLASS(UntargetedPlayerCharacter, GameCharacter)
 public:
  float MarkerBudget = 100.0f;  // the character is finished at 0 or less
  uint8_t MarkersEnabled = 1;   // markers may be dropped and the budget changed
  bool Catchable = true;        // may be caught (cleared by the caught sequence)

  // Sets the budget to value (adds value with add); nothing while markers are disabled.
  void SetOrAddMarkerBudget(float value, bool add);
  // Every hit returns 0 and reaches neither the character's nor the runtime's intake; a hit of a
  // lethal type empties the marker budget first.
  float TakeDamage(float amount, const DamageEvent& event, Actor* instigatorController, Actor* causer) override;
};
