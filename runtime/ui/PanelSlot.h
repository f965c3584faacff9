#pragma once
// PanelSlot: where a child sits in its panel: padding and the two alignments (codes in
// WidgetGeometry.h). The panel owns its slots; each kind of panel makes its own slot class.
// Slot and child hold each other weakly: whichever goes first leaves the other's link reading null.
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/ui/WidgetGeometry.h"

class Panel;
class Widget;

class PanelSlot : public ObjectBase {
  GW_CLASS(PanelSlot, ObjectBase)

 public:
  ~PanelSlot() override;

  WidgetMargin Padding;
  uint8_t HorizontalAlignment = WidgetAlignment_Fill;
  uint8_t VerticalAlignment = WidgetAlignment_Fill;

  void SetPadding(const WidgetMargin& padding) { Padding = padding; }
  void SetPadding(float left, float top, float right, float bottom) { Padding = {left, top, right, bottom}; }
  void SetHorizontalAlignment(uint8_t alignment) { HorizontalAlignment = alignment; }
  void SetVerticalAlignment(uint8_t alignment) { VerticalAlignment = alignment; }

  // Both still answer while their object is marked for destruction and not yet freed.
  Widget* GetContent() const;
  Panel* GetPanel() const;
  // The slot's size: the size its content was given by the latest layout pass.
  WidgetVector2 ReadPairB() const;

 private:
  friend class Panel;
  friend class Widget;
  WeakObjectPtr<Widget> content_;
  WeakObjectPtr<Panel> panel_;
};

// The slot of the stacking and list panels: automatic size (the content's desired size along the
// panel) or a share of the space left, by weight.
class SizingSlot : public PanelSlot {
  GW_CLASS(SizingSlot, PanelSlot)

 public:
  uint8_t SizeRule = 0;  // 0 automatic, 1 fill
  float FillWeight = 1;
  void SetAutoSize() { SizeRule = 0; }
  void SetFillSize(float weight) { SizeRule = 1, FillWeight = weight; }
};

// The slot of a canvas: free placement at a position, with a size (or the content's desired size
// when AutoSize), an alignment pair (the fraction of the size the position stands for, 0.5/0.5 =
// centred on it) and a z-order for the canvas's paint order.
class FreePlacementSlot : public PanelSlot {
  GW_CLASS(FreePlacementSlot, PanelSlot)

 public:
  WidgetVector2 Position;
  WidgetVector2 Size{100, 30};  // our default for a child with no size of its own
  WidgetVector2 Alignment;
  bool AutoSize = false;
  int32_t ZOrder = 0;

  void SetPosition(WidgetVector2 position) { Position = position; }
  WidgetVector2 GetPosition() const { return Position; }
  void SetSize(WidgetVector2 size) { Size = size; }
  void SetSlotSize(WidgetVector2 size) { Size = size; }
  WidgetVector2 GetSize() const { return Size; }
  void SetAlignment(WidgetVector2 alignment) { Alignment = alignment; }
  void SetAutoSize(bool autoSize) { AutoSize = autoSize; }
  void SetZOrder(int32_t zOrder) { ZOrder = zOrder; }
  int32_t GetZOrder() const { return ZOrder; }
};
