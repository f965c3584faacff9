#pragma once
// ViewCaptureZone: while the player's character stands in its volume, the scene capture part of
// CaptureOwner follows the player's view (offset by how far the view stands from the zone) and
// renders into the zone's own render target, which DisplayMaterial shows. The capture stops when
// the player leaves.
#include <cstdint>

#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"

class BoxVolume;
class MaterialVariant;
class MutableMaterial;
class RenderTarget;
class SceneCapturePart;
class ShapeComponent;

struct ViewCaptureInnerBox {
  Vector3 Min;
  Vector3 Max;
  uint8_t Valid = 0;
};

class ViewCaptureZone : public Actor {
  GW_CLASS(ViewCaptureZone, Actor)

 public:
  // Our choices: the volume's default half size, the render target's format code, its clear
  // colour, and the names of the target and of the display material's parameters.
  static constexpr float kCaptureZoneHalfSize = 300.0f;
  static constexpr int32_t kTargetFormat = 10;
  static constexpr char kTargetName[] = "ViewCaptureTarget";
  static constexpr char kTextureParameter[] = "CaptureTexture";
  static constexpr char kParamAName[] = "CaptureParamA";
  static constexpr char kParamBName[] = "CaptureParamB";

  ViewCaptureZone();

  WeakObjectPtr<Actor> Visitor;
  BoxVolume* Volume = nullptr;  // owned sub-object, the root
  WeakObjectPtr<Actor> CaptureOwner;
  float Margin = 0.0f;
  float ParamA = 0.0f;
  float ParamB = 0.0f;
  RenderTarget* CaptureTarget = nullptr;  // owned: made at start of play with this zone as outer
  WeakObjectPtr<MaterialVariant> BaseMaterial;
  MutableMaterial* DisplayMaterial = nullptr;  // owned, as the target
  WeakObjectPtr<Actor> Display;
  ViewCaptureInnerBox InnerBox;
  Vector3 LastCapturePoint;
  Vector3 LastViewPoint;
  Rotation LastViewRotation;

  void OnEnter(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);
  void OnLeave(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);
  // CaptureOwner's scene capture part, or null.
  SceneCapturePart* GetCapturePart() const;

 protected:
  void OnStartPlay() override;
};
