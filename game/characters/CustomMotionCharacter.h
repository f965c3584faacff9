#pragma once
// CustomMotionCharacter: a character that moves with a CustomMotionComponent in place of the
// ordinary motion part; a pack member's controller (NpcControllerVariantC) writes its look point
// and drives its motion through the cached component.
#include "game/characters/GameCharacter.h"

class CustomMotionComponent;

class CustomMotionCharacter : public GameCharacter {
  GW_CLASS(CustomMotionCharacter, GameCharacter)

 public:
  // Ours: how far ahead a locally controlled one looks.
  static constexpr float LookDistance = 1000.0f;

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
  float LeashDistance = 0.0f;

  // The motion part as a CustomMotionComponent (null when it is not one); kept once found.
  CustomMotionComponent* GetCachedCustomMotionComponent();
  Vector3 GetLookPoint() const;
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
