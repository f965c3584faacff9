#pragma once
// CustomMotionComponent: the motion part of the custom-motion characters. Each frame it runs the
// whole CharacterMotionComponent update first, then its own motion: it flies its owner toward the
// goal point with the parameters its controller writes (no gravity, no path following), moving
// the owner itself with a sweep.
//
// Flag word bits (ours): 1 head for the goal point; 2 turn toward the goal rotation (else toward
// the movement); 4 keep SeparationDistance from the actors of the avoid list; 8 come no nearer
// than CloseDistance to the chase target while it is within ChaseDistance; 16 follow the followed
// object (its location is the goal). Speeds are units a second; Acceleration and ClimbRate are
// scaled by kRateScale into units a second squared and units a second; TurnRate is degrees a
// second. While HoldByte is clear (the controller's logic is off) nothing moves.
#include <cstdint>
#include <vector>

#include "runtime/math/Quaternion.h"

#include "game/characters/CharacterMotionComponent.h"
#include "runtime/object/WeakObjectPtr.h"

class ShapeComponent;

// One wander record: how far ahead the wander circle sits, its radius, the jitter of its angle
// and the weight of the seek toward it.
struct WanderParameters {
  float Distance = 200.0f;
  float Radius = 100.0f;
  float Jitter = 10.0f;
  float Weight = 1.0f;
};
static_assert(sizeof(WanderParameters) == 16);

class CustomMotionComponent : public CharacterMotionComponent {
  GW_CLASS_FLAGS(CustomMotionComponent, CharacterMotionComponent, 0x10000004u)

 public:
  static constexpr float kRateScale = 10.0f;  // ours
  static constexpr int32_t kHeadForGoal = 1, kFaceGoalRotation = 2, kSeparate = 4, kKeepClose = 8, kFollow = 16;

  float Speed = 0.0f;
  float Acceleration = 0.0f;
  float TurnRate = 0.0f;
  float ClimbRate = 0.0f;
  float CloseDistance = 0.0f;
  float SeparationDistance = 0.0f;
  float ChaseDistance = 0.0f;
  int32_t FlagWord = 0;
  WeakObjectPtr<Actor> ChaseTarget;
  std::vector<WeakObjectPtr<Actor>> AvoidList;
  // The other members of the owner's group (ShapePartActorB): the steering keeps apart from them
  // as from the avoid list.
  std::vector<WeakObjectPtr<Actor>> Peers;
  WeakObjectPtr<Actor> FollowedObject;
  Vector3 GoalPoint;
  bool GoalPointSet = false;
  Rotation GoalRotation;
  bool GoalRotationSet = false;
  uint8_t HoldByte = 1;
  // An actor the motion passes through (a pack member's target: it dashes through it).
  WeakObjectPtr<Actor> PassThroughActor;
  // Set by the character's control assignment: not a player's character.
  bool NotPlayer = true;

  void SetCharacterLookPoint(const Vector3& point) {
    GoalPoint = point;
    GoalPointSet = true;
  }
  void SetCharacterLookRotation(const Rotation& rotation) {
    GoalRotation = rotation;
    GoalRotationSet = true;
  }
  bool IsAvoiding(const Actor* actor) const;

  // --- Steering (CustomMotionSteering.cpp): each operation answers a steering contribution.
  float MaxSpeed = 600.0f;
  float AvoidanceStrength = 1.0f;
  float SlowingRadius = 300.0f;
  float ProbeBaseLength = 100.0f;
  float CurrentSpeed = 0.0f;  // the speed the avoidances read; the steering step keeps it
  float SeparationStrength = 1.0f;
  float SeparationRadius = 200.0f;
  float WanderWeight = 1.0f;
  uint8_t FlatWander = 1;
  float WanderDistance = 200.0f;
  float WanderRadius = 100.0f;
  float WanderJitter = 10.0f;
  Rotation WanderRotation;
  WeakObjectPtr<ShapeComponent> ProbeSource;
  // The steering step's terms, switches and results (the steered figure's motion).
  uint8_t SeekEnabled = 0, FleeEnabled = 0, WanderEnabled = 0, TermDEnabled = 0, TermEEnabled = 0;
  WeakObjectPtr<Actor> SeekTarget;
  WeakObjectPtr<Actor> FleeTarget;
  WanderParameters WanderParams[2];
  uint8_t PlanarSteering = 0;
  uint8_t ArriveAtPoint = 0;
  uint8_t EvadeActor = 0;
  uint8_t PursueActor = 0;
  float MaxForce = 600.0f;
  float FleeStrength = 1.0f;
  float SpeedScale = 1.0f;  // the step multiplies the velocity by it after the limits
  float FleeRadius = 500.0f;
  uint8_t SteeringActive = 0;
  // Set (ours: the default), the step's last act looks the world up when the component has none.
  // A component here always reaches its owner's world, so the lookup finds it at once; the
  // step stays for a component whose owner is not yet in a world.
  uint8_t FindWorldOnStep = 1;
  uint8_t BehaviourFlags = 0;
  Vector3 SteeringForce;
  Vector3 SeekTerm, FleeTerm, WanderTerm, TermE, TermD;
  float SpeedSquared = 0.0f;
  Vector3 SteerPoint;
  Quaternion FaceRotation;
  uint8_t UseSteerPoint = 0;
  uint8_t UseFaceRotation = 0;

  // The owner's location and the heading (the velocity's direction, zero when too short).
  Vector3 GetSteeringLocation() const;
  Vector3 GetHeading() const;
  // The probe length at the current speed.
  float GetProbeLength() const;
  // The velocity change toward the point at the speed (the desired velocity less the current).
  Vector3 SeekVector(const Vector3& target, float speed) const;
  Vector3 FleeVector(const Vector3& from, float weight) const;
  Vector3 EvadeVector(const Actor* actor, float weight) const;
  Vector3 ArriveVector(const Vector3& target) const;
  Vector3 SeparationVector(const std::vector<Actor*>& actors) const;
  Vector3 FeelerAvoidanceVector() const;
  Vector3 SweepAvoidanceVector();
  Vector3 SeekDirection(const Vector3& point, float strength) const;
  Vector3 Pursue(const Actor* target, float deltaSeconds) const;
  Vector3 Separate(const std::vector<Actor*>& neighbours) const;
  Vector3 Wander(const WanderParameters& parameters, float deltaSeconds);
  Vector3 Wander(float deltaSeconds);
  // The five-term steering step, run instead of the flight while SteeringActive is set.
  void UpdateSteering(float deltaSeconds);

  void TickComponent(float deltaSeconds) override {
    Super::TickComponent(deltaSeconds);
    UpdateCustomMotion(deltaSeconds);
  }

  // A reset leaves no stale speed behind: the squared speed the steps read follows the velocity.
  void ResetVelocity() override {
    velocity = Vector3::Zero();
    RefreshVelocityState();
  }
  float ResetVelocityAndGetMaxSpeed() override {
    velocity = Vector3::Zero();
    RefreshVelocityState();
    return GetMaxSpeed();
  }
  void RefreshVelocityState() override { SpeedSquared = velocity.LengthSquared(); }
  // The factor the step scales the velocity by (script reads it to show the figure's pace).
  float GetSpeedScale() const { return SpeedScale; }

 protected:
  virtual void UpdateCustomMotion(float deltaSeconds);
};
