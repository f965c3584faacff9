#pragma once
// What the motion component and the animation logic read of the character they belong to. The
// game's characters implement it; a character without it counts as a plain runtime character
// (no run input, not the main player, never disabled, always active).
#include "runtime/math/Rotation.h"

class PlacedComponent;

class CharacterMotionQueries {
 public:
  virtual ~CharacterMotionQueries() = default;
  // The character's run input byte.
  virtual bool IsRunInputHeld() const { return false; }
  virtual float GetWalkSpeed() const { return 0.0f; }
  virtual bool IsDisabledForMotion() const { return false; }
  // Whether the character stands for the main player without being a PlayerCharacterMain (which
  // always counts).
  virtual bool IsMainPlayerCharacter() const { return false; }
  // Busy byte clear and health above 0.
  virtual bool IsActiveForMotion() const { return true; }
  virtual float GetHealthForMotion() const { return 1.0f; }
  // The script-settable byte that holds the animation's movement speed at 0.
  virtual bool IsMovementSuppressed() const { return false; }
  virtual bool IsLocallyControlledCharacter() const { return false; }
  // The view part (its world placement gives the aim and the look ahead); null without one.
  virtual PlacedComponent* GetViewComponentForMotion() const { return nullptr; }
  // Told when the character leaves the surface mode and is upright again.
  virtual void OnSurfaceModeLeft() {}
};
