#pragma once
// CustomMotionCharacter: a character that moves with a CustomMotionComponent in place of the
// ordinary motion part; a pack member's controller (NpcControllerVariantC) writes its look point
// and drives its motion through the cached component.
#include "game/characters/GameCharacter.h"
#include "runtime/world/HitResult.h"

class CustomMotionComponent;
class PlayerCharacterMain;

class CustomMotionCharacter : public GameCharacter {
  GW_CLASS(CustomMotionCharacter, GameCharacter)

 public:
  // Ours: how far ahead a locally controlled one looks, and the pursuit's figures.
  static constexpr float LookDistance = 1000.0f;
  static constexpr float TurnBlendRate = 5.0f;
  static constexpr float ArrivalDistance = 100.0f;
  static constexpr float SeenDropDistance = 300.0f;
  static constexpr float PushFactor = 1.0f;
  static constexpr float MeasureFactor = 1.0f;
  static constexpr float SweepRadiusFactor = 1.0f;
  static constexpr float CarryDistance = 150.0f;
  static constexpr float CarryBlendRate = 8.0f;
  // A touched actor is pushed at most this many times a frame while it still overlaps.
  static constexpr int kMaxPushTries = 4;

  static inline const ScriptEvent<void(PlayerCharacterMain*)> CustomCharacterSeen{"CustomCharacterSeen", {"Character"}};
  static inline const ScriptEvent<void(PlayerCharacterMain*)> CustomCharacterCaught{"CustomCharacterCaught", {"Character"}};
  static inline const ScriptEvent<void(PlayerCharacterMain*)> CustomCharacterReleased{"CustomCharacterReleased",
                                                                                       {"Character"}};

  CustomMotionCharacter();

  Vector3 LookPoint;
  float CustomRangeA = 5000.0f;   // leash radius of a locally controlled one
  float CustomRangeB = 600.0f;    // pursuit speed
  NameValue CarrySocketName;
  bool CarryEnabled = true;
  float CustomRangeC = 5000.0f;
  Vector3 PlayStartLocation;
  Vector3 ControlStartLocation;
  float RecoveryCountdown = 0.0f;
  WeakObjectPtr<PlayerCharacterMain> CaughtCharacter;
  WeakObjectPtr<PlayerCharacterMain> SeenCharacter;
  HitResult LastHit;
  Vector3 SeenLocation;
  float CustomFloatA = 0.0f;
  float CustomFloatB = 0.0f;
  Vector3 CustomVector;
  Vector3 LastRightAxis;
  Vector3 PreviousLocation;
  uint8_t MotionMode = 0;  // 0 idle, 1 turn, 2 pursue, 3 finish
  Vector3 TargetPoint;
  float LeashDistance = 0.0f;
  // What a pack member's controller reads: how far around its home point it roams, and the effect
  // it wears while it prepares a dash when it belongs to no group.
  float RoamRadius = 1000.0f;
  ClassRecord* EffectTemplate = nullptr;

  // The push given to an actor the pursuit touches: (other - self) / |other|, the length of the
  // other's location from the world origin; the zero vector for an actor at the origin.
  static Vector3 PursuitPushVector(const Vector3& self, const Vector3& other);
  // The first PlayerCharacterMain a capsule sweep toward point meets, or null.
  PlayerCharacterMain* FindMainPlayerToward(const Vector3& point);
  // Pushes other off this character's capsule: a bounded number of pushes while it overlaps;
  // answers how many were made.
  int PushTouchedActor(Actor& other, float deltaSeconds);
  void TickAlive(float deltaSeconds) override;

  // The motion part as a CustomMotionComponent (null when it is not one); kept once found.
  CustomMotionComponent* GetCachedCustomMotionComponent();
  Vector3 GetLookPoint() const;
  // The yaw from the root's rotation to the direction toward LookPoint, in (-180, 180]; 0 while
  // LookPoint is exactly zero.
  float GetYawToLookPoint() const;
  // Up to kAwayTries reachable points within radius of origin: the first at least minDistance
  // away ends the search. out is the last tried; true when it is that far (or navigation gave
  // no answer).
  static constexpr int kAwayTries = 20;
  bool FindRandomPointAway(Vector3 origin, Vector3& out, float radius, float minDistance) const;
  float GetCustomFloatA() const { return CustomFloatA; }
  float GetCustomFloatB() const { return CustomFloatB; }
  Vector3 GetCustomVector() const { return CustomVector; }
  // clamp(1 - LeashDistance / CustomRangeA, 0, 1); 0 when the range is not positive.
  float GetLeashFraction() const;

  void OnControllerAssigned(Controller* controller) override;

  // The three named animation events of any character (recover, prepare, dash); nothing without
  // an animation logic.
  static void RaiseAnimationEventA(GameCharacter* character);
  static void RaiseAnimationEventB(GameCharacter* character);
  static void RaiseAnimationEventC(GameCharacter* character);

 protected:
  void OnStartPlay() override;

 private:
  WeakObjectPtr<CustomMotionComponent> cachedCustomMotion_;
};
