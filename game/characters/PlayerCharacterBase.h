#pragma once
// PlayerCharacterBase: the base of every player-side character class. For now only the members
// that other code reads.
#include <cstdint>

#include "game/characters/GameCharacter.h"

class PlayerCharacterBase : public GameCharacter {
  GW_CLASS(PlayerCharacterBase, GameCharacter)
 public:
  // A breath hold is in progress (the AI treats a holding target as harder to notice).
  uint8_t IsHoldingBreath = 0;

  // --- What an NPC controller driving the character reads and raises
  // While set, the character takes no target.
  uint8_t Frozen = 0;
  // The walk speeds the controller's alert mode switches between (ours).
  float CalmSpeed = 200.0f;
  float AlertSpeed = 400.0f;
  static inline const ScriptEvent<void()> AlertBegins{"AlertBegins"};
  static inline const ScriptEvent<void()> AlertEnds{"AlertEnds"};
  static inline const ScriptEvent<void(GameCharacter*)> TargetAcquired{"TargetAcquired", {"Target"}};

  // --- The player's input (the action and axis names of data/config/input.ini)
  // Walking follows the control's yaw; Run holds the walk speed at RunSpeedFactor times the
  // default. Interact is the control's own action (it uses the actor in reach).
  float RunSpeedFactor = 1.5f;
  void SetUpPlayerInput(InputComponent* input) override;

 private:
  void MoveAlongView(float value, bool sideways);
};
