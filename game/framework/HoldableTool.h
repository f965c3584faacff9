#pragma once
// HoldableTool: a holdable with parts of its own, found by tag at the start of play: an effect
// that runs while the tool is charged (ToolPartA, "ToolEffect"), a contact shape whose touches
// are reported (ToolPartB, "ToolContact"), a clearing shape (ToolPartC, "ToolClearing") and the
// item parts it carries (meshes tagged "ToolItem"). While equipped its update drives each
// item's scale from the scale it had at the start of play and the four tool scales; once the
// effect has run down, or a clearing contact comes, the items go.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/HoldableActor.h"
#include "runtime/object/WeakObjectPtr.h"

class EffectComponent;
class PlacedComponent;
class ShapeComponent;

class HoldableTool : public HoldableActor {
  GW_CLASS(HoldableTool, HoldableActor)

 public:
  static inline const ScriptEvent<void(ObjectBase*, ObjectBase*)> PartTouchedEvent{"PartTouchedEvent",
                                                                                   {"Other", "Data"}};
  // The use's record: a counter, the index it was stored under (negative: none) and a marker.
  struct UseRecord {
    int32_t Counter = 0;
    int32_t StoredIndex = -1;
    uint8_t Marker = 0;
    void Reset() { *this = UseRecord{}; }
  };
  // An item part with the two values it started with (its relative scale's x and z).
  struct SavedItem {
    WeakObjectPtr<PlacedComponent> Item;
    float First = 1.0f;
    float Second = 1.0f;
  };
  // Our names of the tags.
  static constexpr const char* kEffectTag = "ToolEffect";
  static constexpr const char* kContactTag = "ToolContact";
  static constexpr const char* kClearingTag = "ToolClearing";
  static constexpr const char* kItemTag = "ToolItem";
  static constexpr const char* kClearingActorTag = "ToolClears";  // an actor with it clears the items

  HoldableTool();

  UseRecord ToolState;
  bool ToolFlag = false;
  float ToolCharge = 3.402823466e+38f;
  DynamicArray<SavedItem> ToolSet;
  int32_t ToolIndex = -1;
  int32_t ToolValue = 0;
  float ToolScaleA = 1.0f;
  float ToolScaleB = 1.0f;
  float ToolScaleC = 1.0f;
  float ToolScaleD = 1.0f;
  WeakObjectPtr<EffectComponent> ToolPartA;
  WeakObjectPtr<ShapeComponent> ToolPartB;
  WeakObjectPtr<ShapeComponent> ToolPartC;
  DynamicArray<WeakObjectPtr<PlacedComponent>> ToolItems;
  WeakObjectPtr<ObjectBase> ToolOwner;

  bool HasChargeAndItems() const;
  // The items go (each destroyed, its saved values with it); no longer armed, and unmarked.
  void ClearToolItems();
  // An actor with its first flag bit or the clearing tag clears the items.
  void OnClearingContact(ShapeComponent* self, Actor* other, ShapeComponent* otherComponent);
  // Anything but the holder and the tool itself that touches the contact part is reported.
  void OnToolPartContact(ShapeComponent* self, Actor* other, ShapeComponent* otherComponent);
  // Each item's two values go to 0 and stay there (scales B and D 0); A and C back to 1 unless
  // the tool owns itself.
  void ResetToolSet();
  // Bound to the actor's own released handlers (whatever they are told): a released tool is
  // armed for its landing again.
  void RearmOnRelease();

  void SetUseStep(uint8_t step) override;
  void OnEquipped() override;
  void Tick(float deltaSeconds) override;

 protected:
  void OnStartPlay() override;

 private:
  BindingHandle clearingBinding_;
  BindingHandle contactBinding_;
};
