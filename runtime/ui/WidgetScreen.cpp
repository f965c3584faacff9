#include "runtime/ui/WidgetScreen.h"

#include <algorithm>

#include "runtime/object/Objects.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/ui/Widget.h"

void WidgetScreen::Add(Widget* widget, int32_t zOrder) {
  Remove(widget);
  Entry entry{WeakObjectRef(widget), zOrder, nextSequence_++};
  auto at = std::upper_bound(entries_.begin(), entries_.end(), entry, [](const Entry& a, const Entry& b) {
    return a.ZOrder != b.ZOrder ? a.ZOrder < b.ZOrder : a.Sequence < b.Sequence;
  });
  entries_.insert(at, entry);
}

bool WidgetScreen::Remove(Widget* widget) {
  // By the widget's own slot: it also finds the entry while the widget's destructor runs, when
  // its reference no longer resolves. Any other entry of that slot is of a widget already freed.
  if (!widget) return false;
  const int32_t slot = widget->GetObjectTableIndex();
  return std::erase_if(entries_, [slot](const Entry& e) { return e.Ref.slotIndex == slot; }) > 0;
}

std::vector<Widget*> WidgetScreen::GetWidgetsInOrder() const {
  std::vector<Widget*> widgets;
  widgets.reserve(entries_.size());
  for (const Entry& entry : entries_)
    if (auto* widget = entry.Ref.GetAs<Widget>()) widgets.push_back(widget);
  return widgets;
}

void WidgetScreen::Layout(WidgetVector2 screenSize) {
  for (Widget* widget : GetWidgetsInOrder()) {
    widget->Measure();
    // A widget on the screen fills it; its layout scale scales what it holds.
    widget->Arrange(WidgetGeometry::Make({}, screenSize, widget->GetFloatA()));
  }
}

void TickWidgetTree(Widget* widget, float deltaSeconds) {
  // The widgets of the tree were reached in this call; destruction inside a tick only marks.
  if (!widget || !widget->IsUsable() || !widget->TakesSpace()) return;
  widget->Tick(widget->GetCachedGeometry(), deltaSeconds);
  if (NativeWidget* native = widget->GetHostedNativeWidget()) {
    UiApplication* app = UiApplication::Find();
    native->Tick(widget->GetCachedGeometry(), app ? app->GetCurrentTime() : 0.0, deltaSeconds);
  }
  std::vector<Widget*> children;
  CollectChildren(widget, children);
  for (Widget* child : children)
    if (IsStillChildOf(child, widget)) TickWidgetTree(child, deltaSeconds);
}

void WidgetScreen::TickWidgets(float deltaSeconds) {
  for (Widget* widget : GetWidgetsInOrder())
    if (widget->IsOnScreen()) TickWidgetTree(widget, deltaSeconds);
}
