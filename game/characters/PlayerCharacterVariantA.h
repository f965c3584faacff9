#pragma once
// PlayerCharacterVariantA: a player-side character that scores for its controller. Driven by an
// NpcControllerVariantA, each successful TryScore counts one, tells script (ScoreChanged) and the
// run's rules (ScoreHandlers, bound to the rules' score handler at the start of play).
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/base/NamedBindingList.h"
#include "game/characters/PlayerCharacterBase.h"
#include "runtime/math/Vector3.h"

class PlayerCharacterVariantA : public PlayerCharacterBase {
  GW_CLASS(PlayerCharacterVariantA, PlayerCharacterBase)
 public:
  PlayerCharacterVariantA();
  // A hit of the immune damage class (while not held and alive) starts the damage status effect
  // (DamageStatusSeconds, control disabled) before the hit is taken.
  float TakeDamage(float amount, const DamageEvent& event, Actor* instigatorController, Actor* causer) override;
  static constexpr float DamageStatusSeconds = 3.0f;  // ours

  static inline const ScriptEvent<void(int32_t, int32_t)> ScoreChanged{"ScoreChanged", {"Argument", "Count"}};
  // The rules object's handler the scores are broadcast to, with {character, count}.
  static NameValue RulesScoreHandlerName();

  bool VariantAFlagA = false;  // script's own
  int32_t ScoreCount = 0;
  DynamicArray<WeakObjectRef> SpotList; WeakObjectRef ExitActor;  // the stalker's spots (filled by its controller) and way out
  // Set: the controller's state and readiness do not have to allow a score.
  bool VariantAFlagB = false;
  NamedBindingList ScoreHandlers;
  Vector3 VariantAStartLocation;  // the root location at the start of play

  // Counts a score when the controller's state allows it (ScoringState, or any state but
  // RefusedState with VariantAFlagB).
  void TryScore(int32_t argument);

 protected:
  void OnStartPlay() override;
};

namespace VariantATuning {
// Ours: the controller states the score test compares with (the fixed values A and B), and the
// state the controller's scoring step goes to.
inline NameValue ScoringState() { return NameValue("Scoring"); }
inline NameValue RefusedState() { return NameValue("Caught"); }
inline NameValue ScoredState() { return NameValue("Scored"); }
}  // namespace VariantATuning
