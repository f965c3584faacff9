#pragma once
// Floating items: a field of on-screen items in a shallow three-dimensional space. Each item
// (TunedPanelWidget) seeks a target point and keeps apart from its neighbours; its position shows
// as a render translation and its depth as a render scale. The field steps every item each frame,
// tints the current item, gives resting items new targets, draws nearer items on top and picks
// the item lying best in a direction. Items without an anchor keep their target and rest where
// they are. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/math/LinearColour.h"
#include "runtime/math/Vector3.h"
#include "runtime/reflect/DisplayText.h"
#include "runtime/reflect/ScriptEvent.h"

class FreePlacementSlot;
class ImageLeafWidget;

class FloatingItemBase : public GameWidgetBase {
  GW_CLASS(FloatingItemBase, GameWidgetBase)

 public:
  static inline const char* const kImageName = "ItemImage";  // our choice

  WeakObjectPtr<ImageLeafWidget> ItemImage;
  WeakObjectPtr<GameWidgetBase> AnchorSource;  // its screen position is the item's home
  float UnusedFloat = 0.6f;
  WeakObjectPtr<FreePlacementSlot> ItemSlot;

  // Shows an item (a catalogue entry's asset, say): the native side keeps it and its locked mark;
  // an item that is a texture goes on the item image, dimmed while locked.
  static inline const ScriptEvent<void(ObjectBase*, bool, int32_t)> ShowItemEvent{
      "ShowItemEvent", {"Item", "Locked", "Extra"}};
  void OnShowItem(ObjectBase* item, bool locked, int32_t extra);
  // Our choice: the tint of a locked item's image.
  static constexpr LinearColour kLockedTint{0.35f, 0.35f, 0.35f, 1.0f};

  WeakObjectPtr<ObjectBase> ShownItem;
  bool ShownLocked = false;
};

// The panel the picker screens show their picked entry on, and the base of the floating items:
// the image, anchor, slot and shown-item members and the show-item event stand in its base.
class TunedPanelBase : public FloatingItemBase {
  GW_CLASS(TunedPanelBase, FloatingItemBase)
};

class TunedPanelWidget : public TunedPanelBase {
  GW_CLASS(TunedPanelWidget, TunedPanelBase)

 public:
  // Tuning (our choices).
  static constexpr float kSeparationDecay = 0.5f;
  static constexpr float kMinimumForce = 0.01f;
  static constexpr float kStopDistance = 5.0f;
  static constexpr float kSwayRate = 1.0f;
  static constexpr float kSwayX = 8.0f;
  static constexpr float kSwayY = 4.0f;
  static constexpr float kScreenFactor = 1.0f;
  static constexpr float kRadiusFactor = 0.5f;
  // A random target's depth is DepthScale x (r x kDepthRandomScale + kDepthBase), r in 0..1:
  // between kDepthMin and kDepthMax times DepthScale.
  static constexpr float kDepthMin = 0.8f;
  static constexpr float kDepthMax = 1.2f;
  static constexpr float kDepthBase = kDepthMin;
  static constexpr float kDepthRandomScale = kDepthMax - kDepthMin;
  static constexpr float kTintTolerance = 0.01f;
  // The direction a separation takes when two items lie on one point.
  static constexpr Vector3 kFallbackDirection{1.0f, 0.0f, 0.0f};

  void Step(float deltaSeconds);
  Vector3 ComputeSeparation();
  // A new target: the anchor's screen position times PositionScale, at a random depth (above);
  // without an anchor the target stays.
  void RandomiseTarget();
  void TintToward(const LinearColour& colour, float fraction);
  Vector3 SeekForceToward(const Vector3& point) const;
  float GetRadius() const;

  DisplayText Caption;
  float Damping = 0.7f;
  float MaxSeekForce = 300.0f;
  float MaxSeparationForce = 200.0f;
  float ExtraTuning = 60.0f;
  Vector3 Position;
  Vector3 Target;
  Vector3 Velocity;
  Vector3 LastAcceleration;
  Vector3 SeekForce;
  Vector3 SeparationForce;
  bool StopAtTarget = false;
  float DepthScale = 5000.0f;
  float PositionScale = 1.0f;
  bool SeparationActive = false;
  DynamicArray<WeakObjectPtr<TunedPanelWidget>> Neighbours;
  // The running time of the idle sway (the item's own, so fields do not share a clock).
  float SwayTime = 0.0f;
};

class FloatingItemField : public GameWidgetBase {
  GW_CLASS(FloatingItemField, GameWidgetBase)

 public:
  static constexpr LinearColour kHighlightColour{1.0f, 0.85f, 0.45f, 1.0f};
  static constexpr LinearColour kNormalColour{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr float kDirectionWeight = 400.0f;
  static constexpr float kScoreCeiling = 1.0e6f;
  static constexpr float kMinimumDistanceSquared = 1.0e-4f;

  void OnTreeInitialized() override;
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  // The draw order: items by ascending render scale, so nearer ones lie on top.
  void SortDrawOrder();
  TunedPanelWidget* FindItemInDirection(WidgetVector2 direction) const;

  DynamicArray<WeakObjectPtr<TunedPanelWidget>> Items;
  WeakObjectPtr<TunedPanelWidget> CurrentItem;
};
