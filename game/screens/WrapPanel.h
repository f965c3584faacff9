#pragma once
// The wrap panel: children left to right in lines, a new line when the next child would pass the
// wrap width, lines stacked top to bottom and each aligned as a whole (alignment codes: 0 fill,
// 1 start, 2 middle, 3 end). WrapPanel is the native panel; WrapPanelWidget the reflected widget
// that screens place, with one WrapPanelWidgetSlot per child. Game thread only.
#include <cstdint>
#include <optional>

#include "core/SharedHolder.h"
#include "runtime/ui/NativeWidget.h"
#include "runtime/ui/Panel.h"
#include "runtime/ui/PanelSlot.h"

struct WrapPanelSlot : NativeSlot {
  int32_t HorizontalAlignment = 0;
  int32_t VerticalAlignment = 0;
  BoundValue<WidgetMargin> Padding{WidgetMargin{}, false};
  std::optional<float> FullLineBelowWidth;
  uint8_t StretchToLineEnd = 0;

  // Takes the margin (value, set flag and getter) from source; answers the slot for chaining.
  WrapPanelSlot& SetPadding(BoundValue<WidgetMargin>& source) {
    Padding.TakeFrom(source);
    return *this;
  }
};

struct WrapPanelArguments {
  DynamicArray<WrapPanelSlot> Slots;
  BoundValue<float> WrapWidth{100.0f, true};
  float ItemSpacing = 0.0f;
  float LineSpacing = 0.0f;
  uint8_t LineAlignment = 1;
  uint8_t WrapToAllottedWidth = 0;
};

// Places one child on one axis inside the allotted length with the two margins: alignment 1
// start, 2 middle, 3 end (the wanted size is scale times the desired length, clamped to the
// room when clamp is set); any other code fills the room.
void AlignChildOnAxis(float allotted, int32_t alignment, float desired, float startMargin, float endMargin,
                      float scale, bool clamp, float& offset, float& size);

class WrapPanel : public NativeWidget {
 public:
  void InitFromArguments(WrapPanelArguments& arguments);
  WrapPanelSlot& AppendSlot();
  void SetLineAlignment(uint8_t code) { LineAlignment = code; }
  void SetSpacing(float itemSpacing, float lineSpacing) {
    ItemSpacing = itemSpacing;
    LineSpacing = lineSpacing;
  }
  // The index of the slot removed for the child, or -1 (none holds it, or the children are locked).
  int32_t RemoveChildWidget(const SharedHolder<NativeWidget>& child);

  WidgetVector2 MeasureDesiredSize(float layoutScale) override;
  void PlaceChildren(const WidgetGeometry& geometry, ArrangedChildren& arranged) override;
  void Tick(const WidgetGeometry& geometry, double /*currentTime*/, float /*deltaSeconds*/) override { UpdateWrapWidth(geometry); }
  void UpdateWrapWidth(const WidgetGeometry& geometry);

  BoundValue<float> WrapWidth{100.0f, true};
  NativeChildCollection<WrapPanelSlot> Children;
  float ItemSpacing = 0.0f;
  float LineSpacing = 0.0f;
  uint8_t LineAlignment = 1;
  uint8_t WrapToAllottedWidth = 0;

 private:
  // The child's width with its padding (a full line's width when it asks for one at this W).
  static float SlotWidth(const WrapPanelSlot& slot, float wrapWidth);
};

class WrapPanelWidgetSlot : public PanelSlot {
  GW_CLASS(WrapPanelWidgetSlot, PanelSlot)

 public:
  // Appends a native slot filled from this one (padding, alignments, options, content).
  void BuildNativeSlot(WrapPanel& panel);
  void SetFullLineBelowWidth(float width);
  void SetWrapPadding(const WidgetMargin& padding);
  // The native slot built from this one, found by its content in the widget's native panel.
  WrapPanelSlot* GetNativeSlot() const;

  uint8_t StretchToLineEnd = 0;
  float FullLineBelowWidth = 0.0f;  // 0: not present
};

class WrapPanelWidget : public Panel {
  GW_CLASS(WrapPanelWidget, Panel)

 public:
  ClassRecord* GetSlotClass() const override { return WrapPanelWidgetSlot::StaticClass(); }
  SharedHolder<NativeWidget> CreateNativeWidget() override;
  void PushSettings();
  void SetLineAlignment(uint8_t code);
  void SetSpacing(WidgetVector2 spacing);
  WrapPanel* GetNativePanel() const { return NativePanel.Get(); }

  WidgetVector2 Spacing;
  uint8_t LineAlignment = 1;
  SharedHolder<WrapPanel> NativePanel;

 protected:
  void OnSlotAdded(PanelSlot* slot) override;
  void OnSlotRemoved(PanelSlot* slot) override;
};
