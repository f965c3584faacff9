/*
 * Lets a reflected widget sit among native children. The proxy holds the widget weakly and asks it
 * afresh on each query, so it never serves a stored size or visibility. MakeWidgetNativeProxy
 * builds a new proxy per call, while GetNullNativeWidget hands out one shared instance, created on
 * first use, that stands for empty content.
 */
#include "runtime/ui/NativeWidget.h"

#include "runtime/object/Objects.h"
#include "runtime/ui/Widget.h"

namespace {

// What a reflected widget is to a native panel: its desired size, visibility and render
// transform are the widget's; placing it arranges the widget.
class WidgetNativeProxy final : public NativeWidget {
 public:
  explicit WidgetNativeProxy(Widget* widget) : widget_(widget) {}
  Widget* GetReflectedWidget() const override { return widget_.GetAs<Widget>(); }
  uint8_t GetVisibility() const override {
    const Widget* widget = GetReflectedWidget();
    // Once the widget is gone the proxy reads as collapsed, with zero size and no transform.
    return widget ? widget->GetVisibility() : static_cast<uint8_t>(WidgetVisibility_Collapsed);
  }
  WidgetVector2 GetDesiredSize() const override {
    const Widget* widget = GetReflectedWidget();
    return widget ? widget->GetDesiredSize() : WidgetVector2{};
  }
  bool GetRenderTransform(NativeRenderTransform& transform) const override {
    const Widget* widget = GetReflectedWidget();
    if (!widget) return false;
    transform = {widget->RenderScale, widget->RenderTranslation, widget->RenderAngle, widget->RenderPivot};
    return true;
  }

 private:
  WeakObjectRef widget_;
};

}  // namespace

const SharedHolder<NativeWidget>& GetNullNativeWidget() {
  static const SharedHolder<NativeWidget> null = MakeShared<NativeWidget>();
  return null;
}

SharedHolder<NativeWidget> MakeWidgetNativeProxy(Widget* widget) {
  return SharedHolder<NativeWidget>(MakeShared<WidgetNativeProxy>(widget));
}
