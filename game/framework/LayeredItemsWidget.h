#pragma once
// LayeredItemsWidget: items drawn by depth: restacking gives every item's free slot its place in
// the order of ascending render scale as its z-order, so larger (nearer) items lie on top. Each
// update eases every item toward its target scale and translation, restacks, and tells the
// arrival target once the first item is (almost) at its place.
#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"

class LayeredItemsWidget : public GameWidgetBase {
  GW_CLASS(LayeredItemsWidget, GameWidgetBase)

 public:
  // Our choices: the squared distance that counts as arrived, the function the arrival target
  // runs and the name it is given.
  static constexpr float kArrivalDistanceSquared = 1.0f;
  static inline const char* const kArrivalFunction = "OnNamedArrival";
  static inline const char* const kArrivalName = "ItemsArrived";

  void UpdateItems(float deltaSeconds);
  // Each frame eases the items while they have targets.
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  void RestackItems();

  DynamicArray<WeakObjectPtr<Widget>> Items;
  // Item i eases toward target i (an item without one stays where it is).
  struct Target {
    WidgetVector2 Translation;
    WidgetVector2 Scale{1, 1};
  };
  DynamicArray<Target> Targets;
  float EasingSpeed = 4.0f;
  WeakObjectRef ArrivalTarget;
};
