#pragma once
// WidgetVariantK: a connector of the unlock tree, drawn from a parent node to a child node. It
// is lit while its parent end is owned, and places itself (in a canvas slot) as a bar from the
// parent's centre toward the child's. Each frame it glides a value toward its target (the lit
// value the screen gives it) and hands it to its image's material.
#include "game/framework/GameWidgetBase.h"

class ImageWidget;
class UnlockNode;

class WidgetVariantK : public GameWidgetBase {
  GW_CLASS(WidgetVariantK, GameWidgetBase)

 public:
  // The bar's thickness and the shortest offset that still gives a direction (our choices).
  static constexpr float kThickness = 4.0f;
  static constexpr float kEpsilon = 1e-4f;

  // Places the connector (pivot and alignment at its left middle) from its parent end's centre
  // to its child end's, turned toward the child; nothing without both ends or outside a canvas
  // slot.
  void UpdatePlacement();

  // The image child's name and the two material parameters (our choices): a rising glide writes
  // the first, a falling one the second; a gap below the epsilon is no glide.
  static constexpr const char* kImageChildName = "Image";
  static constexpr const char* kRiseParameterName = "LightUp";
  static constexpr const char* kFallParameterName = "LightDown";
  static constexpr float kGlideEpsilon = 1e-3f;
  // After the base: GlideValue moves toward GlideTarget by delta x GlideRate (rising: kept within
  // 0 and the target; falling: not below the target, at most 1).
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;

  WeakObjectPtr<UnlockNode> ParentEnd;
  WeakObjectPtr<UnlockNode> ChildEnd;
  float Lit = 0.0f;
  float GlideRate = 0.6f;
  float GlideValue = 0.0f;
  float GlideTarget = 0.0f;
  WeakObjectPtr<ImageWidget> Image;
};
