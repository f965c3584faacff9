#pragma once
// Panel: a widget with children in slots. AddChild takes the widget off wherever it was and
// answers its new slot (of the panel kind's slot class); the panel owns its slots, never its
// children (they belong to whoever made them).
#include <vector>

#include "runtime/ui/PanelSlot.h"
#include "runtime/ui/Widget.h"

class Panel : public Widget {
  GW_CLASS(Panel, Widget)

 public:
  // The slot, or null for a null widget, the panel itself or one of its ancestors, or a panel
  // that holds no more children (single-child panels).
  PanelSlot* AddChild(Widget* widget);
  // Takes the child off (its slot goes); false when it is not a child of this panel.
  bool RemoveChild(Widget* widget);
  bool RemoveChildAt(int32_t index);
  // Removes every child, the last first.
  void ClearChildren();
  int32_t GetChildCount() const { return static_cast<int32_t>(slots_.size()); }
  Widget* GetChildAt(int32_t index) const;
  int32_t GetChildIndex(const Widget* widget) const;
  const std::vector<PanelSlot*>& GetSlots() const { return slots_; }

  void ForEachChild(const std::function<void(Widget*)>& visit) override;

  // The slot class this kind of panel makes, and how many children it holds (-1: any number).
  // Every kind names its slot class, so the panel base itself is abstract.
  virtual ClassRecord* GetSlotClass() const = 0;
  virtual int32_t GetMaxChildren() const { return -1; }

  // A slot was added (its content set) / is about to be removed (its content still set): panels
  // that host a native widget keep its children in step here.
  virtual void OnSlotAdded(PanelSlot* slot) { (void)slot; }
  virtual void OnSlotRemoved(PanelSlot* slot) { (void)slot; }

  // The children's geometries in paint order (a canvas sorts by its slots' z-order).
  virtual void GetPaintOrder(std::vector<PanelSlot*>& out) const { out = slots_; }

 private:
  friend class PanelSlot;
  friend class Widget;
  void DetachSlot(PanelSlot* slot);
  std::vector<PanelSlot*> slots_;  // owned: each slot is made under this panel
};

// Places content of the desired size inside the slot's area after its padding, by the alignments.
WidgetGeometry PlaceInArea(const WidgetGeometry& parent, WidgetVector2 areaPosition, WidgetVector2 areaSize,
                           const PanelSlot& slot, WidgetVector2 desired);
