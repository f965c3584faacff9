#pragma once
// The zoom and pan view: one content widget that the player drags to pan, zooms with the wheel
// and lets glide on after a drag. ZoomPanView is the native view; ZoomPanViewWidget the reflected
// widget that screens place (its first child is the content). A scale or a content size of 0
// never divides: such a view counts as fitting and does not pan. Game thread only.
#include <cstdint>

#include "core/SharedHolder.h"
#include "runtime/ui/NativeWidget.h"
#include "runtime/ui/Panel.h"
#include "runtime/ui/PanelSlot.h"
#include "runtime/ui/VelocityTracker.h"

class ZoomPanView : public NativeWidget {
 public:
  // Our choices: the size without content, the clamp's factors, the zoom per wheel notch and
  // the largest scale.
  static constexpr WidgetVector2 kDefaultSize{100.0f, 100.0f};
  static constexpr float kClampK = 0.5f;
  static constexpr float kClampC = 1.0f;
  static constexpr float kZoomRate = 0.1f;
  static constexpr float kMaxScale = 4.0f;

  WidgetVector2 MeasureDesiredSize(float layoutScale) override;
  void PlaceChildren(const WidgetGeometry& geometry, ArrangedChildren& arranged) override;
  void Tick(const WidgetGeometry& geometry, double currentTime, float deltaSeconds) override;
  InputReplyRecord OnPointerDown(const WidgetGeometry& g, const WidgetPointerEvent& e) override;
  InputReplyRecord OnPointerMove(const WidgetGeometry& g, const WidgetPointerEvent& e) override;
  InputReplyRecord OnPointerUp(const WidgetGeometry& g, const WidgetPointerEvent& e) override;
  InputReplyRecord OnWheel(const WidgetGeometry& g, const WidgetPointerEvent& e) override;
  uint8_t OnCursorQuery(const WidgetGeometry& g, const WidgetPointerEvent& e) const override;
  void OnCaptureLost() override { DragDistance = 0.0f; }

  // Pans by delta (content units times the scale); false while fit-locked or when nothing moved.
  virtual bool PanBy(WidgetVector2 delta);
  // Zooms by amount wheel notches (never below 1, never above kMaxScale); true when the scale
  // changed.
  virtual bool ZoomBy(float amount);
  float ClampPanOffset(float content, float view, float offset, float margin) const;
  void ApplyMomentum(float deltaSeconds);

  SharedHolder<NativeWidget> Content = GetNullNativeWidget();
  WidgetVector2 Offset;
  WidgetVector2 Extent;
  float Scale = 1.0f;
  float PreviousScale = 0.0f;
  uint8_t FitLocked = 0;
  uint8_t Dragging = 0;
  float DragDistance = 0.0f;
  uint8_t KeepMomentum = 0;
  WidgetVector2 CursorPosition;
  WidgetVector2 Margin;
  VelocityTracker VelocityX;
  VelocityTracker VelocityY;

 private:
  WidgetVector2 ContentSize() const;
  bool HasCapture = false;
  bool ButtonHeld = false;
  WidgetVector2 LastPointer;
  double Now = 0.0;
};

class ZoomPanViewWidget : public Panel {
  GW_CLASS(ZoomPanViewWidget, Panel)

 public:
  ClassRecord* GetSlotClass() const override { return PanelSlot::StaticClass(); }
  int32_t GetMaxChildren() const override { return 1; }
  SharedHolder<NativeWidget> CreateNativeWidget() override;
  void PanBy(WidgetVector2 delta) {
    if (ZoomPanView* view = NativeView.Get()) view->PanBy(delta);
  }
  void ZoomBy(float amount) {
    if (ZoomPanView* view = NativeView.Get()) view->ZoomBy(amount);
  }

  SharedHolder<ZoomPanView> NativeView;

 protected:
  void OnSlotAdded(PanelSlot* slot) override;
};
