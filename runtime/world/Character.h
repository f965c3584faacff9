#pragma once
// Character: the runtime's actor for walking things: a capsule root ("CollisionCapsule",
// radius 42 and half height 96 before scale, profile "Character"), a skeletal mesh part
// ("CharacterMesh", on the capsule, its origin at the capsule's bottom) and a kinematic movement
// component ("CharacterMovement"). It is a Pawn: controllers possess it, and its view point
// (Pawn::GetViewPointTransform) can be overridden.
//
// A subclass picks its own movement class by naming it before this constructor runs:
//   MyCharacter() : Character(UseCharacterMotionComponent(MyMovement::StaticClass())) {}
// (it must derive from CharacterMovementComponent; another class is ignored).
//
// The movement component reports to the character through the virtual notices below.
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/Pawn.h"

class RoundVolume;
class PhysicsVolume;
struct ClassRecord;
class SkeletalMeshComponent;

class Character : public Pawn {
  GW_CLASS(Character, Pawn)

 public:
  static constexpr float kCapsuleRadius = 42.0f;
  static constexpr float kCapsuleHalfHeight = 96.0f;  // ours

  static NameValue CapsuleComponentName();
  static NameValue MeshComponentName();
  static NameValue MovementComponentName();

  // Proof that the construction record was told the movement class; see the header comment.
  struct MovementClassChosen {};
  static MovementClassChosen UseCharacterMotionComponent(ClassRecord* movementClass);

  Character();
  explicit Character(MovementClassChosen);

  RoundVolume* GetCapsuleComponent() const { return capsule_; }
  SkeletalMeshComponent* GetMesh() const { return mesh_; }
  CharacterMovementComponent* GetCharacterMovement() const { return movement_; }

  // The capsule's bottom (the actor's location without a capsule).
  virtual Vector3 GetFootLocation() const;

  // --- Movement requests (handed to the movement component)
  void AddMovementInput(const Vector3& worldDirection, float scale = 1.0f, bool force = false);
  Vector3 GetPendingMovementInputVector() const;
  Vector3 ConsumeMovementInputVector();
  virtual bool CanJump() const;
  void Jump();
  // Asked before a run starts (the game starts it from its run input): a character that may not
  // start running now answers false. Any character may by default.
  virtual bool CanStartRunAction() const { return true; }
  void LaunchCharacter(const Vector3& launchVelocity, bool overrideXY, bool overrideZ);
  bool CanCrouch() const;
  void Crouch();
  void UnCrouch();
  bool IsCrouched() const;

  // --- Notices from the movement component
  virtual void OnMovementModeChanged(MovementMode previousMode, uint8_t previousCustomMode) {
    (void)previousMode;
    (void)previousCustomMode;
  }
  virtual void OnLanded(const HitResult& hit, float verticalSpeed) {
    (void)hit;
    (void)verticalSpeed;
  }
  virtual void OnMovementBlocked(const HitResult& hit) { (void)hit; }
  virtual void OnPhysicsVolumeChanged(PhysicsVolume* volume) { (void)volume; }
  // Below the kill height: the base destroys the character.
  virtual void OnFellOutOfWorld();
  // The character leaves the world, ended by the damage type (null for the fall below the kill
  // height, which the movement component reports here). The base hands it to OnFellOutOfWorld.
  virtual void OnOutOfWorld(ClassRecord* damageType);

 private:
  // Owned default sub-objects (made in the constructor, freed with the character).
  RoundVolume* capsule_ = nullptr;
  SkeletalMeshComponent* mesh_ = nullptr;
  CharacterMovementComponent* movement_ = nullptr;
};
