#pragma once
// TunedActorB: a hold encounter between a holder (the character that holds) and the player's
// character. Every frame the player's character is kept at a distance from the holder that eases
// toward Distance, along a direction that the player's look input (damped) and random sway push
// around, and its view turns toward the holder. A head part on the holder lets its gaze wander
// and settle on random attention points; while the head faces the player's character the stare
// meter fills. When the meter has stayed full long enough, when the time runs out, or when the
// holder dies, the player's character resolves its pending action and Resolve ends the
// encounter: state 3 (the player got away: the meter won) or 4 (it did not).
//
// States: 1 holding, 2 the player turned to face the holder, 3 and 4 the two outcomes, 5 a
// further outcome the holder's code sets. Holder and player are held weakly; a holder that is
// gone counts as dead.
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"

class GameCharacter;
class PlacedComponent;

class TunedActorB : public Actor {
  GW_CLASS(TunedActorB, Actor)
 public:
  // Ours: the fixed values the encounter leaves open.
  static constexpr float kEaseRate = 0.5f;           // of the distance's gap, per second
  static constexpr float kViewTurnRate = 4.0f;       // slerp rate of the player's view, per second
  static constexpr float kFaceCosine = 0.9f;         // facing the holder this squarely: state 2
  static constexpr float kInputSampleSeconds = 0.02f;
  static constexpr float kInputFactor = 0.01f;
  static constexpr float kPitchUpperLimit = 80.0f;
  static constexpr float kPitchLowerLimit = -50.0f;
  static constexpr float kMeterFallFactor = 0.5f;    // the meter falls at half the rate it fills
  static constexpr float kStareHoldSeconds = 0.5f;   // a full meter kept this long resolves
  static constexpr float kHeadPitchUpper = 30.0f;
  static constexpr float kHeadPitchLower = -30.0f;
  static constexpr float kFlipSpan = 4.0f;
  static constexpr float kFlipMinimum = 1.0f;
  static constexpr float kLifeAfterResolve = 1.0f;
  static constexpr float kSweepRadius = 20.0f;
  static constexpr float kSwayShaping = 2.0f;        // k = facing ^ kSwayShaping
  static constexpr float kConeAngleScale = 6.2831853f;
  // The start's difficulty: with the stare meter on the factor is StareDifficulty, else 0; the
  // threshold loses threshold x factor x kStareEase, the facing cosine factor x kFacingEase, the
  // attention durations gain factor x kAttentionLonger / c, the attention distances become
  // (1 - factor) x old + c x kAttentionFarther; c is 1, or kHubRate while the hub's input byte is
  // set and the meter is off.
  static constexpr float kStareEase = 0.5f;
  static constexpr float kFacingEase = 0.1f;
  static constexpr float kAttentionLonger = 2.0f;
  static constexpr float kAttentionFarther = 5.0f;
  static constexpr float kHubRate = 2.0f;

  TunedActorB();

  PlacedComponent* Root = nullptr;  // owned
  WeakObjectPtr<PlacedComponent> Head;
  int32_t InputSign = 1;
  float TimeLeft = 20.0f;
  uint8_t SweepPlayer = 1;
  float Distance = 200.0f;
  float InputDamping = 0.96f;
  float InputGain = 10.0f;
  float SwayAmplitude = 2.0f;
  float SwayIntervalMin = 0.1f;
  float SwayIntervalMax = 2.0f;
  uint8_t SwayScaledByFacing = 1;
  uint8_t SwayOn = 0;
  float SwayTimer = 1.0f;
  float WanderRate = 5.0f;
  float GazeSpeed = 20.0f;
  float AttentionDurationMin = 1.0f, AttentionDurationMax = 5.0f;
  float AttentionDistanceMin = 10.0f, AttentionDistanceMax = 15.0f;
  float StareThreshold = 3.0f;
  float FacingThreshold = 0.96f;
  uint8_t HeadMode = 0;
  uint8_t UseOption = 1;   // the head mode follows the program's option
  uint8_t CopyTuning = 1;  // the holder's four tuning values replace these
  uint8_t DebugDisplay = 0;
  WeakObjectPtr<GameCharacter> Holder;
  WeakObjectPtr<Actor> Player;
  uint8_t State = 0;
  float SwayYaw = 0.0f, SwayPitch = 0.0f;
  Vector3 WanderDirection;
  float PitchSign = 1.0f;
  float InputSampleTimer = 0.0f;
  float StareMeter = 0.0f;
  float StareTime = 0.0f;
  float WanderRateFactor = 1.0f;
  float AttentionRemaining = 0.0f, AttentionTotal = 2.0f;
  float TravelRemaining = 0.0f, TravelTotal = 1.0f;
  float NextFlipTime = 0.0f;
  Vector3 GazeStart, GazePoint, AttentionPoint;
  uint8_t PublishCanAct = 0;
  uint8_t StareMeterOn = 1;
  // Ours: the difficulty factor with the stare meter on; 0 keeps the threshold (3.0), the facing
  // cosine and the attention durations as set.
  float StareDifficulty = 0.0f;
  bool PlayerResolved = false;  // the player's flag (1: got away)
  // The encounter's runtime list: this encounter, its holder and the player's character while it
  // holds. The sweep that keeps the player off walls passes through every actor on it; the list
  // is emptied when the encounter resolves or ends.
  DynamicArray<WeakObjectPtr<Actor>> HoldActors;
  // The movement mode the player's character had before the hold took it (restored at the end);
  // -1 while the encounter holds no character's movement.
  // The encounter's placed parts, gathered at the start of play (appended; never cleared).
  DynamicArray<WeakObjectPtr<PlacedComponent>> Components;
  int32_t PlayerMovementModeBefore = -1;
  uint8_t PlayerCustomModeBefore = 0;

  static inline const ScriptEvent<void(int32_t)> EncounterStateChanged{"EncounterStateChanged", {"State"}};

  // Starts holding the player's character (null: found as FindHoldPlayer finds it).
  void Start(GameCharacter* holder, Actor* player = nullptr);
  // The player's character of the world: the first local player's character when it is a game
  // character (an untargeted player character among them), else what that player views.
  static Actor* FindHoldPlayer(World* world);
  void SetMode(uint8_t state);
  uint8_t Resolve();
  bool CanAct() const;
  float StareRatio() const { return StareThreshold > 0.0f ? StareMeter / StareThreshold : 0.0f; }
  Vector3 GetGazeOrigin() const;
  float FacingTowardsPlayer() const;
  void RandomSway(float dt);
  // A point at a random distance in [minimum, maximum] and a random angle about the base point.
  Vector3 RandomOffsetInCone(float minimum, float maximum, const Vector3& point) const;

  void Tick(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;
  void OnEndPlay(EndPlayReason reason) override;

 private:
  // The player's character is stopped and lifted out of its walking for the hold (the encounter
  // places it every frame); ReleasePlayer gives its movement back and empties the runtime list.
  void PreparePlayer(Actor* player);
  void ReleasePlayer();
  void UpdateHead(float dt);
  bool HolderAlive() const;
  // The player's pending action: the character resolves the hold it is part of.
  void ResolvePlayerAction();
};
