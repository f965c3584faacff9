#pragma once
// A runtime character with the game's motion component and settable answers to what the motion
// component and the animation logic ask of their character.
#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/CharacterMotionComponent.h"
#include "game/characters/CharacterMotionQueries.h"
#include "runtime/object/Objects.h"
#include "runtime/world/Controller.h"
#include "runtime/world/SkeletalMeshAsset.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "tests/support/PhysicsTestLevel.h"

class MotionTestCharacter : public Character, public CharacterMotionQueries {
  GW_CLASS(MotionTestCharacter, Character)

 public:
  MotionTestCharacter() : Character(UseCharacterMotionComponent(CharacterMotionComponent::StaticClass())) {}
  explicit MotionTestCharacter(MovementClassChosen chosen) : Character(chosen) {}

  CharacterMotionComponent* Motion() const { return CastObject<CharacterMotionComponent>(GetCharacterMovement()); }
  // Gives the mesh the game's animation logic.
  CharacterAnimationLogic* UseAnimationLogic() {
    auto* asset = CreateObject<SkeletalMeshAsset>(GetTemporaryPackage());
    asset->animationLogicClass = NameValue("CharacterAnimationLogic");
    GetMesh()->SetMesh(asset);
    return GetAnimationLogic(this);
  }

  bool IsRunInputHeld() const override { return runHeld; }
  float GetWalkSpeed() const override { return walkSpeed; }
  bool IsDisabledForMotion() const override { return disabled; }
  bool IsMainPlayerCharacter() const override { return mainPlayer; }
  float GetHealthForMotion() const override { return health; }
  bool IsMovementSuppressed() const override { return suppressed; }
  void OnSurfaceModeLeft() override { ++leftCount; }

  bool runHeld = false;
  float walkSpeed = 510.0f;
  bool disabled = false;
  bool mainPlayer = false;
  float health = 1000.0f;
  bool suppressed = false;
  int leftCount = 0;
};

// A level with a floor, a motion character on it and a controller that holds it.
class MotionLevel : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  MotionLevel() { floor = level.AddFloor(0.0f); }
  MotionTestCharacter* AddCharacter(const Vector3& feet, bool mainPlayer = false) {
    auto* character = level.Spawn<MotionTestCharacter>(Transform(feet + Vector3(0, 0, 96.1f)));
    character->mainPlayer = mainPlayer;
    auto* controller = level.Spawn<Controller>();
    controller->Possess(character);
    return character;
  }
  PhysicsTestLevel level;
  TestBoxActor* floor = nullptr;
};
