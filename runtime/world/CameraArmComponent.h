#pragma once
// CameraArmComponent: holds a camera at a distance behind and a height above its own place,
// looking along its forward axis. The arm's end is its socket kArmEndSocket, so a component
// attached there (or a view that reads it) follows distance and height changes.
#include "runtime/world/PlacedComponent.h"

class CameraArmComponent : public PlacedComponent {
  GW_CLASS(CameraArmComponent, PlacedComponent)

 public:
  static inline const NameValue kArmEndSocket{"ArmEnd"};

  float GetArmDistance() const { return armDistance_; }
  // Negative distances count as 0.
  void SetArmDistance(float distance);
  float GetHeight() const { return height_; }
  void SetHeight(float height);

  bool DoesSocketExist(NameValue name) const override;
  Transform GetSocketTransform(NameValue name) const override;

  // Turns the arm (its world rotation) from where it looks toward the point by the fraction
  // alpha (0 stays, 1 faces it) along the shorter arc; roll stays 0.
  void TurnTowardPoint(const Vector3& point, float alpha);

 private:
  void MoveChildren();
  float armDistance_ = 300.0f;  // our default: 300 units behind
  float height_ = 0.0f;
};
