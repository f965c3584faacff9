#pragma once
// GameCharacterVariantC: the watcher. It keeps a behaviour state byte with the one before it, a
// table of walking speeds per state, and alerts itself (state 1) when the local player's
// character comes within DetectRadius; each frame, while an AI controller drives it, its speed is
// the state's, slowed while it must turn toward its path.
//
// The controller and the random pool's entries are held weakly.
#include <cstdint>
#include <vector>

#include "game/characters/GameCharacter.h"
#include "game/characters/KeyedWeightTable.h"

class AiControl;

class GameCharacterVariantC : public GameCharacter {
  GW_CLASS(GameCharacterVariantC, GameCharacter)

 public:
  // Ours: how the facing angle slows the watcher: c = 1 - |angle x FacingFactor|, speed x c^FacingPower.
  static constexpr float FacingFactor = 1.0f / 180.0f;
  static constexpr float FacingPower = 2.0f;

  static inline const ScriptEvent<void(uint8_t, uint8_t)> WatcherStateChanged{"WatcherStateChanged", {"State", "Previous"}};
  static inline const ScriptEvent<void(float, uint8_t, uint8_t)> WatcherUpdate{"WatcherUpdate",
                                                                                 {"DeltaSeconds", "State", "Previous"}};
  static inline const ScriptEvent<void(ObjectBase*, ObjectBase*)> WatcherNotified{"WatcherNotified", {"First", "Second"}};

  GameCharacterVariantC();

  float DetectRadius = 1500.0f;
  Vector3 WatcherStartLocation;
  std::vector<WeakObjectRef> RandomPool;
  KeyedFloatMap StateSpeeds;
  bool ScaleSpeedByFacing = true;
  float FacingAngle = 0.0f;
  Rotation FacingRotation;
  WeakObjectPtr<AiControl> WatcherController;
  uint8_t BehaviourState = 0;
  uint8_t PreviousBehaviourState = 0;
  float LastPlayerHoldTime = 0.0f;  // -100.0 from the start of play

  void SetBehaviourState(uint8_t state);
  bool IsStateOtherThan(uint8_t state) const { return state != BehaviourState; }
  bool IsPreviousStateOtherThan(uint8_t state) const { return state != PreviousBehaviourState; }
  // The key's speed; 0 for a key the table does not hold.
  float GetStateSpeed(uint8_t key) const;
  // The root's rotation, or the direction along the controller's path while it follows one.
  Rotation GetFacingRotation() const;
  // Null for an empty pool; else the entry at min(count - 1, fraction x count).
  ObjectBase* GetRandomPoolEntry() const;
  float GetTimeSincePlayerHold() const;
  // LastPlayerHoldTime := the world time when the character passes the holding test, else 0.
  void NotePlayerHolding(GameCharacter* character);
  // The local control's character passes the holding test and was last seen holding less than
  // seconds ago.
  bool WasPlayerHoldingWithin(float seconds) const;
  // The holding test: alive, neither disabled nor caught, and its held-object part holds an object
  // (false for null).
  static bool IsCharacterHoldingObject(const GameCharacter* character);
  // The local control's character-state handler: the control's character is looked at again.
  void OnPlayerCharacterState(uint8_t state);
  void ForwardWatcherEvent(ObjectBase* first, ObjectBase* second);

  void OnControllerAssigned(Controller* controller) override;
  void TickAlive(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;
};
