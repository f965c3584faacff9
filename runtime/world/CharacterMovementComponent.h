#pragma once
// CharacterMovementComponent: kinematic movement of a character's capsule (the updated
// component, the owner's root unless set). Each tick it takes the input vector added since the
// last tick (used up), and moves in fixed sub-steps: the tick's delta is cut into equal steps of
// at most kMaxSubStepSeconds, so runs with the same fixed frame delta and the same inputs give
// the same positions bit for bit. Nothing here reads a clock.
//
// Modes (MovementMode): 1 walking and 2 (walking by another name) keep the capsule on a
// walkable floor (slope up to walkableFloorZ), step up onto ledges up to maxStepHeight and
// slide along walls; 3 falls with gravity (ShapeComponent::kGravity x gravityScale) with a
// little air control and lands on walkable floors; 4 moves in a fluid volume with its drag;
// 5 moves freely without gravity; 6 is left to subclasses (PhysCustom). 0 does not move.
//
// Notices to the owner when it is a Character (Character.h): the mode change (previous mode and
// sub-mode), landing (the hit and the vertical speed at impact, negative when falling),
// movement blocked by a wall, a new physics volume, and the fall below the scene's kill height,
// which is reported once (until the character is above it again) and stops the movement.
#include <cstdint>

#include "core/EventList.h"
#include "runtime/math/Quaternion.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/world/ActorComponent.h"
#include "runtime/world/HitResult.h"

class Character;
class RoundVolume;
class PhysicsVolume;
class PlacedComponent;
class ShapeComponent;
class WorldCollisionInterface;

enum class MovementMode : uint8_t { None = 0, Walking = 1, NavWalking = 2, Falling = 3, Swimming = 4, Flying = 5, Custom = 6 };

// What the floor probe found under the capsule.
struct FloorResult {
  bool blockingHit = false;
  bool walkable = false;
  float distance = 0.0f;  // from the capsule's bottom to the floor
  HitResult hit;
};

class CharacterMovementComponent : public ActorComponent {
  GW_CLASS(CharacterMovementComponent, ActorComponent)

 public:
  // Ours: the longest sub-step, and the most sub-steps a tick takes (a longer frame moves less).
  static constexpr float kMaxSubStepSeconds = 1.0f / 60.0f;
  static constexpr int kMaxSubSteps = 8;
  // Ours: how far below the step height the floor probe still looks.
  static constexpr float kFloorProbeExtra = 4.0f;

  CharacterMovementComponent();

  // --- Settings (defaults ours unless a caller sets them)
  float maxWalkSpeed = 600.0f;
  float maxWalkSpeedCrouched = 300.0f;
  float maxSwimSpeed = 300.0f;
  float maxFlySpeed = 600.0f;
  float maxCustomSpeed = 600.0f;
  float maxAcceleration = 2048.0f;
  float brakingDecelerationWalking = 2048.0f;
  float brakingDecelerationFalling = 0.0f;
  float brakingDecelerationSwimming = 0.0f;
  float brakingDecelerationFlying = 0.0f;
  float groundFriction = 8.0f;
  float airControl = 0.05f;
  float gravityScale = 1.0f;
  float jumpZVelocity = 420.0f;
  float maxStepHeight = 45.0f;
  float walkableFloorZ = 0.71f;  // the normal's Z at the steepest walkable slope (about 44.8 degrees)
  float crouchedHalfHeight = 60.0f;
  bool canCrouch = true;
  bool orientRotationToMovement = false;
  Rotation rotationRate{0.0f, 360.0f, 0.0f};  // degrees per second
  // Flag words the game sets and reads (0x400, bits 19 and 0, ...); kept, not read here.
  uint32_t movementFlagsA = 0;
  uint32_t movementFlagsB = 0;
  uint32_t movementFlagsC = 0;

  // --- Mode
  MovementMode GetMovementMode() const { return mode_; }
  uint8_t GetCustomMovementMode() const { return customMode_; }
  void SetMovementMode(MovementMode mode, uint8_t customMode = 0);
  bool IsMovingOnGround() const { return mode_ == MovementMode::Walking || mode_ == MovementMode::NavWalking; }
  bool IsFalling() const { return mode_ == MovementMode::Falling; }
  bool IsSwimming() const { return mode_ == MovementMode::Swimming; }
  bool IsFlying() const { return mode_ == MovementMode::Flying; }
  bool IsCrouching() const { return crouched_; }
  // An updated component to move and a mode that moves.
  bool CanEverMove() const;

  // --- Velocity and speed
  Vector3 velocity;
  // The most speed the current mode allows; subclasses change it.
  virtual float GetMaxSpeed() const;
  void StopMovementImmediately() { velocity = Vector3::Zero(); }
  // The overridable reset: the base zeroes the velocity; a subclass that derives state from the
  // velocity zeroes it too and then brings that state up to date (RefreshVelocityState).
  virtual void ResetVelocity() { velocity = Vector3::Zero(); }
  // The reset, then the most speed the mode allows (what a caller that restarts motion needs).
  virtual float ResetVelocityAndGetMaxSpeed() {
    ResetVelocity();
    return GetMaxSpeed();
  }
  // What a subclass keeps derived from the velocity; nothing in the base.
  virtual void RefreshVelocityState() {}
  // Also drops the input and a launch not applied yet.
  void StopActiveMovement();

  // --- Input, used up each tick. force adds even while the component is inactive.
  void AddInputVector(const Vector3& worldVector, bool force = false);
  Vector3 GetPendingInputVector() const { return pendingInput_; }
  // Subclasses may filter the vector the tick moves by.
  virtual Vector3 ConsumeInputVector();

  // --- Jumping, launching, crouching
  bool CanJump() const { return IsMovingOnGround() && !crouched_; }
  bool DoJump();
  // Applied at the next tick: each part replaces the velocity's (override) or adds to it.
  void Launch(const Vector3& launchVelocity, bool overrideXY, bool overrideZ);
  // A push from a point: a body within radius of the point gets direction x strength, scaled down
  // linearly to 0 at the radius, added to its velocity at the next tick (with any pending launch).
  void AddRadialPush(float strength, const Vector3& point, const Vector3& direction, float radius);
  bool CanCrouchInCurrentState() const;
  bool Crouch();
  // False (still crouched) while there is no room to stand.
  bool UnCrouch();

  // --- Floor and placement
  const FloorResult& GetCurrentFloor() const { return floor_; }
  bool FindFloor(FloorResult& out) const;
  bool IsWalkable(const HitResult& hit) const;
  // Whether the capsule could stand at the location.
  bool IsPlacementFree(const Vector3& location) const;
  // A swept move of the updated component by delta; false when it was stopped (hit filled).
  bool SafeMoveUpdatedComponent(const Vector3& delta, HitResult& hit);

  // --- Carrier (the component the character stands on)
  PlacedComponent* GetMovementBase() const;
  bool IsBasedOnCarrier() const { return GetMovementBase() != nullptr; }
  Vector3 GetBaseVelocity() const { return baseVelocity_; }

  // --- Volume
  PhysicsVolume* GetPhysicsVolume() const;

  // --- The updated component (the owner's root unless set)
  PlacedComponent* GetUpdatedComponent() const;
  void SetUpdatedComponent(PlacedComponent* component);

  EventList<CharacterMovementComponent*, MovementMode, uint8_t> onMovementModeChanged;

  void TickComponent(float deltaSeconds) override;

 protected:
  void OnRegister() override;
  virtual void PhysCustom(float seconds) { (void)seconds; }
  Character* GetCharacterOwner() const;

 private:
  RoundVolume* GetCapsule() const;
  WorldCollisionInterface* GetScene() const;
  bool IsWalkableFloor(HitResult& hit) const;
  bool OwnerGone() const;
  void StepOnce(float seconds, const Vector3& input);
  void PhysWalking(float seconds, const Vector3& input);
  void PhysFalling(float seconds, const Vector3& input);
  void PhysFree(float seconds, const Vector3& input, float friction, float braking);
  void CalcVelocity(float seconds, float friction, float braking, const Vector3& acceleration, float maxSpeed);
  void MoveAlongFloor(const Vector3& delta);
  bool StepUp(const Vector3& delta);
  void SlideAlongSurface(const Vector3& delta, const HitResult& hit, bool onGround);
  void UpdateFloor();
  void Land(const HitResult& hit);
  void FollowBase(float seconds);
  void SetBase(PlacedComponent* base);
  void UpdateVolume();
  void CheckKillHeight();
  void TurnTowardMovement(float seconds);
  // The body takes the control's yaw (Pawn::useControllerYaw under a player's control).
  void FaceControlYaw();

  MovementMode mode_ = MovementMode::Walking;
  uint8_t customMode_ = 0;
  WeakObjectRef updated_;
  Vector3 pendingInput_;
  Vector3 pendingLaunch_;
  bool launchPending_ = false;
  bool launchOverrideXY_ = false;
  bool launchOverrideZ_ = false;
  bool crouched_ = false;
  float standingHalfHeight_ = 0.0f;
  FloorResult floor_;
  WeakObjectRef base_;
  Vector3 baseLocation_;
  Quaternion baseRotation_;
  Vector3 baseVelocity_;
  WeakObjectRef volume_;
  bool fellOutReported_ = false;
};
