#pragma once
// CameraActor: a view target that is only a camera: a root, a camera arm on it and the camera
// at the arm's end. A player viewing it sees from the arm's end along the arm.
#include "runtime/world/Actor.h"

class CameraArmComponent;

class CameraActor : public Actor {
  GW_CLASS(CameraActor, Actor)

 public:
  CameraActor();
  CameraArmComponent* GetArm() const { return arm_; }
  float fieldOfView = 90.0f;
  // Where the camera is and where it looks.
  Transform GetCameraTransform() const;

 private:
  CameraArmComponent* arm_ = nullptr;  // owned default sub-object
};
