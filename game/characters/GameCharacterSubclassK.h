#pragma once
// GameCharacterSubclassK: a computer-controlled character that roams near its home and reacts to
// how far what it senses is. Its State (1 idle, 2 roam, 3 watch, 4 move away, 5 close, 6 stunned,
// 7 dead) changes only through SetRoamState; entering 2 or 4 picks a Destination kept within
// HomeRadius of Home, which the per-frame update hands to the AI controller as a move order no
// more often than RepathDelay allows. The group and the stimulus are held weakly: they may go
// away meanwhile.
#include <cstdint>
#include <map>
#include <vector>

#include "core/DynamicArray.h"
#include "game/characters/GameCharacter.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"

class AiControl;

class GameCharacterSubclassK : public GameCharacter {
  GW_CLASS(GameCharacterSubclassK, GameCharacter)

 public:
  enum RoamState : uint8_t { Idle = 1, Roam = 2, Watch = 3, MoveAway = 4, Close = 5, Stunned = 6, Dead = 7 };

  // Our choices for what the design leaves open.
  static constexpr float kMinPointDistance = 100.0f;   // Rmin: the smallest destination distance
  static constexpr float kRoamExtent = 400.0f;         // R2
  static constexpr float kMoveAwayExtent = 300.0f;     // R4
  static constexpr float kMoveAwaySpread = 45.0f;      // S, degrees
  static constexpr float kRecentLimit = 10.0f;         // Vmin (speed) and H (seconds): one value
  static constexpr float kWatchTime = 3.0f;            // T1
  static constexpr float kWatchGiveUpTime = 6.0f;      // T2
  static constexpr float kCloseTime = 2.0f;            // T3
  static constexpr float kIdleChance = 0.5f;           // P3
  static constexpr float kStimulusSpeedFactor = 1.5f;  // Mstim
  static constexpr float kTurnFactor = 1.0f / 180.0f;  // Kturn
  static constexpr float kMoveAwayBraking = 512.0f;    // B4
  static constexpr float kOtherBraking = 2048.0f;      // Bother
  static constexpr float kPathCornerStep = 50.0f;
  static constexpr float kAcceptanceRadius = 50.0f;    // A
  static constexpr float kAvoidDistance = 300.0f;      // Ravoid
  static constexpr int32_t kPointTries = 20;
  static constexpr float kProjectHalfExtent = 100.0f;  // the 200 x 200 x 200 projection box
  static constexpr char kLabelText[] = "Roams";        // the label's 5 characters

  static inline const ScriptEvent<void(uint8_t, uint8_t)> OnRoamStateChanged{"OnRoamStateChanged",
                                                                             {"NewState", "OldState"}};
  static inline const ScriptEvent<void(float, uint8_t, uint8_t, float)> OnRoamStateUpdate{
      "OnRoamStateUpdate", {"Delta", "State", "PreviousState", "StateTime"}};

  GameCharacterSubclassK();

  int32_t Mode = 0;
  WeakObjectPtr<ObjectBase> LinkObject;
  PlacedComponent* Label = nullptr;  // owned: the floating label over the head
  float NoticeRadius = 250.0f;
  float IgnoreRadius = 400.0f;
  float CloseRadius = 120.0f;
  float HomeRadius = 600.0f;
  std::map<uint8_t, float> StateSpeeds;
  uint8_t SlowOnTurn = 1;
  float TurnExponent = 5.0f;
  float TurnAngle = 0.0f;
  Vector3 SteeringPoint;
  Vector3 Destination;
  float RepathDelay = 2.0f;
  uint8_t Frozen = 0;
  DynamicArray<WeakObjectPtr<Actor>> Group;
  uint8_t GroupFlag = 0;
  float StateTime = 0.0f;
  Vector3 Home;
  WeakObjectPtr<AiControl> ControllerSlot;
  Vector3 HeardPoint;
  uint8_t State = Roam;
  uint8_t PreviousState = 0;
  float HeardTime = -100.0f;
  float RepathTimer = 0.0f;
  WeakObjectPtr<Actor> Stimulus;
  uint8_t NoNavigation = 0;
  float StimulusTime = 0.0f;
  // The character is stunned while this is set (the base character keeps no stun flag of its
  // own): the state update moves it to state 6.
  uint8_t StunFlag = 0;

  void SetRoamState(uint8_t newState);
  void ReactToDistance(float distance, bool byPlayer);
  void ReactToStimulus(Actor* actor, float seconds);
  void OnHeardNoise(Actor* instigator, Vector3 point, float loudness);
  void OnSawActor(Actor* actor);
  bool IsReadyForNextMove() const;
  Vector3 GetSteeringPoint() const;
  float GetTimeSinceHeard() const;
  float GetStateSpeed(uint8_t state) const;
  bool PickPointAwayFrom(const Vector3& from, Vector3& out, float distance, float spreadDegrees);
  // False, with out untouched, when no point at least minDistance from origin was found: the
  // caller keeps its previous destination rather than read a stale one.
  bool PickReachablePointNear(const Vector3& origin, Vector3& out, float radius, float minDistance);
  bool PickGroupAvoidPoint(Vector3& out);

  // Small tests of the state.
  bool StateDiffers(uint8_t state, bool& out) const { return out = state != State; }
  bool PreviousStateDiffers(uint8_t state, bool& out) const { return out = state != PreviousState; }
  bool StateInList(DynamicArray<uint8_t> states) const;
  bool IsBeyondHomeRadius(const Vector3& point) const;

  void TickAlive(float deltaSeconds) override;
  void OnControllerAssigned(Controller* controller) override;

 protected:
  void OnStartPlay() override;
  void UpdateRoamState(float deltaSeconds);

 private:
  void KeepNearHome();
  AiControl* GetAiControl() const;
};
