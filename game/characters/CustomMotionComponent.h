#pragma once
// CustomMotionComponent: the motion part of the custom-motion characters. Each frame it runs the
// whole CharacterMotionComponent update first, then its own motion (UpdateCustomMotion), which
// the gameplay library's classes give it.
#include "game/characters/CharacterMotionComponent.h"

class CustomMotionComponent : public CharacterMotionComponent {
  GW_CLASS_FLAGS(CustomMotionComponent, CharacterMotionComponent, 0x10000004u)

 public:
  void TickComponent(float deltaSeconds) override {
    Super::TickComponent(deltaSeconds);
    UpdateCustomMotion(deltaSeconds);
  }

 protected:
  virtual void UpdateCustomMotion(float deltaSeconds) { (void)deltaSeconds; }
};
