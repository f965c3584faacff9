/*
 * Puts a walking character together and passes movement requests on to its movement component. The
 * constructor makes the capsule first, since the mesh hangs on it and the movement component moves
 * it. Requests do nothing, and queries answer false or zero, when there is no movement component.
 */
#include "runtime/world/Character.h"

#include "runtime/object/Objects.h"
#include "runtime/world/RoundVolume.h"
#include "runtime/world/SkeletalMeshComponent.h"

NameValue Character::CapsuleComponentName() { return NameValue("CollisionCapsule"); }
NameValue Character::MeshComponentName() { return NameValue("CharacterMesh"); }
NameValue Character::MovementComponentName() { return NameValue("CharacterMovement"); }

// The argument of the delegated constructor is evaluated before any constructor body, so the
// override is in the record by the time the movement sub-object is made.
Character::MovementClassChosen Character::UseCharacterMotionComponent(ClassRecord* movementClass) {
  if (ObjectConstructionRecord* record = GetCurrentConstructionRecord(); record && movementClass)
    record->subobjectClassOverrides.emplace_back(MovementComponentName(), movementClass);
  return {};
}

Character::Character() : Character(MovementClassChosen{}) {}

Character::Character(MovementClassChosen) {
  capsule_ = CreateDefaultSubobject<RoundVolume>(CapsuleComponentName());
  capsule_->SetCapsuleSize(kCapsuleRadius, kCapsuleHalfHeight);
  capsule_->SetCollisionProfileName(NameValue("Character"));
  AssignRootComponent(capsule_);

  mesh_ = CreateDefaultSubobject<SkeletalMeshComponent>(MeshComponentName());
  mesh_->AttachInConstructor(capsule_);
  // The capsule's origin is its centre, so the mesh goes down by the unscaled half height: 96
  // gives z = -96.
  mesh_->SetRelativeLocation(Vector3(0.0f, 0.0f, -capsule_->capsuleHalfHeight));

  movement_ = CreateDefaultSubobject<CharacterMovementComponent>(MovementComponentName());
  if (movement_) movement_->SetUpdatedComponent(capsule_);
}


Vector3 Character::GetFootLocation() const {
  const Vector3 location = GetLocation();
  if (!capsule_) return location;
  return location - Vector3(0.0f, 0.0f, capsule_->GetScaledCapsuleHalfHeight());
}

void Character::AddMovementInput(const Vector3& worldDirection, float scale, bool force) {
  if (movement_) movement_->AddInputVector(worldDirection * scale, force);
}

Vector3 Character::GetPendingMovementInputVector() const {
  return movement_ ? movement_->GetPendingInputVector() : Vector3::Zero();
}

Vector3 Character::ConsumeMovementInputVector() { return movement_ ? movement_->ConsumeInputVector() : Vector3::Zero(); }

bool Character::CanJump() const { return movement_ && movement_->CanJump(); }

void Character::Jump() {
  // The virtual CanJump lets a subclass refuse; DoJump then asks the movement component again.
  if (CanJump()) movement_->DoJump();
}

void Character::LaunchCharacter(const Vector3& launchVelocity, bool overrideXY, bool overrideZ) {
  if (movement_) movement_->Launch(launchVelocity, overrideXY, overrideZ);
}

bool Character::CanCrouch() const { return movement_ && movement_->CanCrouchInCurrentState(); }

void Character::Crouch() {
  if (movement_) movement_->Crouch();
}

void Character::UnCrouch() {
  if (movement_) movement_->UnCrouch();
}

bool Character::IsCrouched() const { return movement_ && movement_->IsCrouching(); }

void Character::OnFellOutOfWorld() { Destroy(); }

void Character::OnOutOfWorld(ClassRecord* damageType) {
  (void)damageType;
  // An override of OnFellOutOfWorld therefore also decides what happens for every damage type,
  // unless this method is overridden too.
  OnFellOutOfWorld();
}
