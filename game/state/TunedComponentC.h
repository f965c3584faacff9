#pragma once
// TunedComponentC: a paint canvas on its owner's mesh parts. It keeps a square render target, hands
// it to every material slot of the owner's mesh parts whose material has the canvas texture
// parameter, turns paint traces that hit such a part into brush stamps at the hit's texture
// coordinate (filling the gap to the stroke's previous stamp), and lets some paint run down the
// canvas as drops that shrink, split and fade. A mesh part takes no part in traces itself: a
// trace counts for a paintable part when it hits the part's collision, a box shape attached
// under it, whose faces give the texture coordinate.
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/ActorComponent.h"

class MaterialVariant;
class ObjectBase;
class RenderTarget;
class SkeletalMeshComponent;
struct HitResult;

class TunedComponentC : public ActorComponent {
  GW_CLASS(TunedComponentC, ActorComponent)
 public:
  // Ours: the canvas texture parameter's name, the clear colour (transparent), the stamp angle
  // range in degrees, the stamp-time factor a = dt x kStampTimeFactor, the brush's three scalar
  // parameters (a stamp, a gap stamp, a drop's fade), the split's upper size ratio and factor.
  static constexpr const char16_t* kCanvasParameter = u"PaintCanvas";
  static constexpr float kAngleRange = 360.0f;
  static constexpr float kStampTimeFactor = 1.0f;
  static constexpr const char16_t* kStampParameter = u"Stamp";
  static constexpr const char16_t* kGapParameter = u"GapStamp";
  static constexpr const char16_t* kFadeParameter = u"DropFade";
  static constexpr float kSplitUpperRatio = 0.9f;
  static constexpr float kSplitFactor = 10.0f;

  struct Point2 {
    float X = 0.0f, Y = 0.0f;
  };
  struct Drop {
    float Size = 0.0f, InitialSize = 0.0f, VelocityX = 0.0f, VelocityY = 0.0f, MinimumRatio = 0.0f, X = 0.0f, Y = 0.0f;
  };

  TunedComponentC();

  int32_t CanvasSize = 512;
  float BrushSizeMin = 5.0f;
  float BrushSizeMax = 10.0f;
  float DropChance = 0.1f;
  float DropSpacing = 5.0f;
  float SpeedLimitFactor = 0.05f;
  float Wobble = 60.0f;
  float Pull = 10.0f;
  float ShrinkRate = 3.0f;
  float NewDropValueA = 0.1f;
  float NewDropValueB = 0.4f;
  uint8_t NoDropsWhilePainting = 0;
  uint8_t NoDrops = 0;
  float TogglePeriod = 0.3f;
  DynamicArray<WeakObjectPtr<ObjectBase>> BrushMaterials;
  NameValue CanvasParameterName{kCanvasParameter};
  WeakObjectPtr<RenderTarget> Canvas;
  DynamicArray<WeakObjectPtr<SkeletalMeshComponent>> PaintableParts;
  DynamicArray<Point2> PaintPoints;
  Point2 LastPoint;  // (0, 0): none
  DynamicArray<Drop> Drops;
  uint8_t Collected = 0;
  Point2 LastDropStart;
  float ToggleCountdown = 0.0f;
  uint8_t SpawningOn = 1;

  void ClearCanvas();
  void CollectPaintableParts();
  void PaintAtTrace(Vector3 start, Vector3 end, bool newStroke);
  void TickComponent(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;

 private:
  bool IsPaintableHit(const HitResult& hit) const;
  bool DropsAllowed() const { return !NoDrops && SpawningOn; }
  void MaybeStartDrop(const Point2& p, float size, float a);
  MaterialVariant* RandomBrush() const;
};
