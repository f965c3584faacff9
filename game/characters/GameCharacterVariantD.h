#pragma once
// GameCharacterVariantD: the visiting character. Driven by an AI controller with path following,
// it walks by itself in one of its visit states: 1 wanders around its fallback point, 2 is thrown
// away by a knockback (or flees), 3 and 6 follow the local player's character, 4 walks to a
// point on the mesh of the character it visits, 5 to 7 stand (7 settles the mesh). It hides
// while it is far from the player's character, and goes back to its fallback point once its
// moves keep failing (StuckCount above 100).
//
// The visit targets, the player's character and the control are held weakly.
#include <cstdint>
#include <vector>

#include "game/base/NamedBindingList.h"
#include "game/characters/GameCharacter.h"

class ShapeComponent;
class SphereComponent;

class GameCharacterVariantD : public GameCharacter {
  GW_CLASS(GameCharacterVariantD, GameCharacter)

 public:
  // All ours.
  static constexpr float MinimumWanderLimit = 100.0f;
  static constexpr float GroundTraceDistance = 2000.0f;
  static constexpr float ResetLift = 100.0f;
  static constexpr float AcceptanceRadius = 80.0f;
  static constexpr float WanderRadiusMin = 300.0f, WanderRadiusMax = 900.0f;
  static constexpr float ArrivalDistance = 100.0f;
  static constexpr float VisibilityCheckInterval = 2.0f;
  static constexpr float BobPeriod = 6.2831853f;
  static constexpr float PushRadius = 600.0f;
  static constexpr float RearThreshold = -0.5f;
  static constexpr int32_t StuckLimit = 100;
  static constexpr int kPushTries = 20;

  struct VisitPoint {
    NameValue Name;
    int32_t Priority = 0;
  };

  static inline const ScriptEvent<void(GameCharacter*)> VisitTargetAdded{"VisitTargetAdded", {"Character"}};
  static inline const ScriptEvent<void(GameCharacter*)> VisitTargetReached{"VisitTargetReached", {"Character"}};
  static inline const ScriptEvent<void(Vector3, float)> KnockbackStarted{"KnockbackStarted", {"Origin", "Duration"}};
  static inline const ScriptEvent<void(GameCharacter*)> VisitorMetCharacter{"VisitorMetCharacter", {"Character"}};
  // Ours: the reach of the meeting sphere and the flag bit (of CharacterFlagBits) a character
  // must carry to be met.
  static constexpr float MeetRadius = 150.0f;
  static constexpr uint32_t MeetFlagMask = 0x10u;

  GameCharacterVariantD();

  bool DebugMessages = false;
  bool VariantDFlagA = true;
  bool RandomPointChoice = false;
  float VisitWalkSpeed = 100.0f;
  float PathTurnRate = 1.0f;
  bool TurnTowardPath = true;
  bool FreeMoveA = true;
  bool UseMoveInput = false;
  bool FreeMoveB = true;
  bool KnockbackActive = false;
  float VisibilityDistance = 3500.0f;
  uint8_t VisitState = 1;
  float BobAmplitude = 1.0f;
  float BobFrequency = 3.0f;
  float MaxVisitDistance = -1.0f;   // negative: no limit
  float WanderLimit = 5000.0f;
  float BobPhase = 0.0f;
  WeakObjectPtr<GameCharacter> CurrentVisitTarget;
  std::vector<VisitPoint> VisitPoints;
  NamedBindingList StateChangedHandlers;
  Vector3 MoveTarget;
  WeakObjectPtr<Actor> PlayerCharacterRef;
  Rotation FacingRotation;
  Vector3 FallbackPoint;
  bool MoveDone = false;
  uint8_t AnnouncedState = 0;
  bool PendingIdle = false;
  float SpeedFactor = 1.0f;
  float RandomDelay = 0.0f;
  std::vector<WeakObjectPtr<GameCharacter>> VisitTargets;
  NameValue ChosenPointName;
  std::vector<Vector3> PathPoints;
  Vector3 KnockbackOrigin;
  int32_t StuckCount = 0;
  bool HandlersBound = false;
  bool IsNearPlayer = true;
  float VisibilityTimer = 10.0f;
  float KnockbackTimeLeft = 0.0f;
  bool MoveTargetValid = false;
  int32_t ResetCount = 0;  // how often it went back to its fallback point

  static inline const ScriptEvent<void(uint8_t, Vector3)> VisitorFlightStarted{"VisitorFlightStarted",
                                                                               {"Value", "Point"}};
  // Ours: the squared path cost above which FindNearestByPath takes no target, the offset off a
  // surface TraceAhead answers, and the navigation projection box's half size.
  static constexpr float NearestPathCostLimit = 1.0e8f;
  static constexpr float TraceAheadOffset = 50.0f;
  static constexpr float ProjectionExtent = 50.0f;

  void SetMovementMode(uint8_t state);
  // Away from the player's character (the push from the zero origin) at double speed; the
  // state is kept. Nothing during a knockback.
  void StartFlight(uint8_t value, Vector3 point);
  void SetMoveTarget(Vector3 point) { MoveTarget = point; }
  void SetTurnFlags(bool on) { TurnTowardPath = FreeMoveA = on; }
  std::vector<WeakObjectPtr<GameCharacter>> GetVisitTargets() const { return VisitTargets; }
  NameValue GetChosenPointName() const { return ChosenPointName; }
  bool CanReachVisitPoint() const;
  GameCharacter* FindNearestByPath() const;
  float GetAngleFromRotation(Quaternion orientation) const;
  Actor* GetPlayerCharacterRef();
  Vector3 FindReachablePointNear(Vector3 point, float radius) const;
  Vector3 TraceAhead(Vector3 direction, float distance, bool alsoDown) const;
  void StartKnockback(Vector3 origin, float duration);
  Vector3 ComputePushDestination(Vector3 origin);
  // Refused unless another character of a visitable kind that has a path from here, not farther
  // than MaxVisitDistance (when set; equal is refused) nor WanderLimit (equal is taken).
  void AddVisitTarget(GameCharacter* character);
  GameCharacter* PickNextVisitTarget(bool random);
  void ChooseVisitPoint(GameCharacter* target);
  Vector3 GetVisitPointLocation() const;
  bool ProjectToGround(Vector3& point) const;
  void ResetToFallbackPoint();
  Vector3 GetDirectionToMoveTarget() const;
  float GetSideAmountToMoveTarget() const;
  float GetAngleToMoveTarget() const;
  // The path-following finished event: success counts a stuck move back, failure one up.
  void OnMoveFinished(uint32_t requestId, uint32_t result);
  // The subscription of the player control's characters as visit targets.
  void SubscribeVisitTargets();
  // A live, active main player controlled by a player, with nothing attached, the meet flag bit
  // and none of its busy byte (InteractionActive) and two script flags (ScriptFlagG, ScriptFlagH)
  // set; and this character alive.
  bool CanMeet(GameCharacter* other) const;
  // Raises VisitorMetCharacter for a character it can meet (the meeting sphere's overlaps).
  void TryMeet(Actor* actor);
  SphereComponent* MeetSphere = nullptr;  // owned

  void TickAlive(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;

 private:
  bool HasPathTo(const Vector3& point) const;
  void OnMeetOverlap(ShapeComponent* self, Actor* other, ShapeComponent* otherComponent);
  TimerHandle subscribeTimer_;
};
