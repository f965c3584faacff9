#pragma once
// WidgetVariantK: a connector of the unlock tree, drawn from a parent node to a child node. It
// is lit while its parent end is owned, and places itself (in a canvas slot) as a bar from the
// parent's centre toward the child's.
#include "game/framework/GameWidgetBase.h"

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

  WeakObjectPtr<UnlockNode> ParentEnd;
  WeakObjectPtr<UnlockNode> ChildEnd;
  float Lit = 0.0f;
  float GlideRate = 0.6f;
  float GlideValue = 0.0f;
  float GlideTarget = 0.0f;
};
