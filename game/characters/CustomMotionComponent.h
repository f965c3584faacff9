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

#include "game/characters/CharacterMotionComponent.h"
#include "runtime/object/WeakObjectPtr.h"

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

  void TickComponent(float deltaSeconds) override {
    Super::TickComponent(deltaSeconds);
    UpdateCustomMotion(deltaSeconds);
  }

 protected:
  virtual void UpdateCustomMotion(float deltaSeconds);
};
