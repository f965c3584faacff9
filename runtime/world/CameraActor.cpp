/*
 * Builds the root, hangs the camera arm on it and reads the camera's place from the arm's end
 * socket, so a change of the arm shows at the next read.
 */
#include "runtime/world/CameraActor.h"

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/CameraArmComponent.h"

GW_DESCRIBE_CLASS(CameraActor, d) { d.Member("FieldOfView", &CameraActor::fieldOfView); }

CameraActor::CameraActor() {
  auto* root = CreateDefaultSubobject<PlacedComponent>(NameValue("Root"));
  AssignRootComponent(root);
  arm_ = CreateDefaultSubobject<CameraArmComponent>(NameValue("Arm"));
  arm_->AttachInConstructor(root);
}

Transform CameraActor::GetCameraTransform() const {
  return arm_->GetSocketTransform(CameraArmComponent::kArmEndSocket);
}
