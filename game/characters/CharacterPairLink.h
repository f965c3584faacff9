#pragma once
// CharacterPairLink: one shared episode of two characters. The first seizes the second; the local
// player fights free by reversing an input axis (and, in one prompt variant, by holding either of
// two keys) while the meter decays. The meter reaching its maximum frees the second character
// (state 3), reaching 0 fails (state 4). At most one link exists: a global weak reference holds
// it and every operation below resolves it first, doing nothing when it does not resolve.
//
// States: 0 none (ended), 1 started, 2 struggling (the only state the per-frame step runs in),
// 3 broke free, 4 failed, 5 cancelled, 6 ended. Active in every state but 0 and 6.
#include <cstdint>

#include "game/base/NamedBindingList.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"

class GameCharacter;
class InputComponent;

class CharacterPairLink : public Actor {
  GW_CLASS(CharacterPairLink, Actor)
 public:
  CharacterPairLink();

  uint8_t Paused = 0;
  uint8_t State = 0;
  // Told of every state change with the new state (PairLinkStateChangedName).
  NamedBindingList Handlers;
  float Gain = 0.02f;
  float DecayRate = 0.1f;
  uint8_t PlayerMode = 1;
  WeakObjectPtr<GameCharacter> First;
  WeakObjectPtr<GameCharacter> Second;
  int32_t Stage = 1;
  float Meter = 0.5f;
  float StepCountdown = 0.0f;
  float LastAxisValue = 0.0f;
  // What the announced band's tween moves: from the meter to the band's display value.
  float BandDisplay = 0.0f;
  // The input component the local player's control made for the link.
  WeakObjectPtr<InputComponent> Input;

  void Tick(float deltaSeconds) override;
  // One 0.02-second step of the struggle.
  void RunStep();
  void TellHandlers(uint8_t state);
  // The link stops taking the local player's input, forgets its handlers and is destroyed.
  void TearDown();
  // Whether the link names the object in either slot (a gone character names nothing).
  bool IsMember(const ObjectBase* object) const;

  // The function every handler is bound by: one byte, the new state.
  static NameValue PairLinkStateChangedName();
  static NameValue StruggleAxisName();
  static NameValue StruggleActionName();
  static NameValue BonusKeyName(int32_t index);  // 0 or 1

 protected:
  // The end of play tears the link's record down: the handlers go, the global reference is reset.
  void OnEndPlay(EndPlayReason reason) override;
};

// The script functions of the link (script-callable through the link's class).
void StartCharacterPairLink(GameCharacter* first, GameCharacter* second);
void SetCharacterPairLinkState(uint8_t state);
bool IsCharacterPairLinkActive();
// 0 without a link; 3 when the second character is an active main player, 2 when the first is
// disabled, else 1; also written to out.
uint8_t GetCharacterPairLinkStatus(uint8_t& out);
// Both characters (the second first) leave the link and take the instant-kill hit; state 0.
void EndCharacterPairLink();
CharacterPairLink* GetCharacterPairLink();
void SetCharacterPairLinkPaused(bool paused);
GameCharacter* GetPairedCharacter(CharacterPairLink* link, bool second);
bool IsCharacterPairLinkMember(CharacterPairLink* link, const ObjectBase* character);

namespace PairLinkTuning {
// Ours: the meter's maximum and its two band thresholds (stage 0 below the first, 1 between, 2
// from the second up to the maximum).
constexpr float MeterMax = 1.0f;
constexpr float BandLow = 1.0f / 3.0f;
constexpr float BandHigh = 2.0f / 3.0f;
constexpr float BandDisplayValues[3] = {0.0f, 0.5f, 1.0f};
constexpr float BandTweenEasing = 2.0f;  // the entry's mode
constexpr float StepSeconds = 0.02f;
// Ours: the decay grows by DecayIncrement each step and takes DecayRate x DecayFactor from the
// meter (a start rate of 0.1 drains about 0.1 a second).
constexpr float DecayIncrement = 0.0005f;
constexpr float DecayFactor = 0.02f;
// Ours: the start rate is the second character's pairing factor x DecayScale; each pairing makes
// the next one harder by PairingGrowth, which also speeds the decay of a link without player mode.
constexpr float DecayScale = 0.1f;
constexpr float PairingGrowth = 1.25f;
// Ours: one reversal adds |axis| x gain x 0.02 x the factor of the prompt variant.
constexpr float ReversalFactor = 5.0f;
constexpr float ReversalFactorAlternative = 4.0f;
constexpr float KeyBonus = 0.01f;  // per step while a bonus key is held (the alternative variant)
// Ours: what a refused start tells the seized player character, the meter a cancelled link shows
// and the hit each character takes when the link is ended.
constexpr float RefusedReaction = 1.0f;
constexpr float CancelledMeterDisplay = 0.0f;
constexpr float EndDamage = 1.0e6f;
}  // namespace PairLinkTuning
