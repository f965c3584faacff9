/*
 * Ties a tuning component to its view widget and fills host views with widgets made on demand.
 * BaseHandlerA binds each view's named child, and ShowHostedWidget later relies on the panel bound
 * there. The hosted widget carries its own copy of the values it was shown with, including the
 * host's scale at that moment.
 */
#include "game/screens/HostedWidgets.h"

#include "game/central/CentralAccess.h"
#include "game/framework/NamedChildren.h"
#include "game/screens/TuningSubComponent.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/Panel.h"
#include "runtime/ui/PanelSlot.h"
#include "runtime/ui/WidgetGeometry.h"

void HostViewWidget::BaseHandlerA() {
  GameWidgetBase::BaseHandlerA();
  BindNamedChild(this, HostPanel, kPanelName);
}

void TuningViewWidget::BaseHandlerA() {
  GameWidgetBase::BaseHandlerA();
  BindNamedChild(this, HostView, kHostViewName);
  // A view built later for the same component takes the place of the earlier one.
  if (TuningSubComponent* tuning = GetControlTuningComponent(GetLocalPlayerControl(this))) tuning->ViewWidget = this;
}

// The held reference is weak: once the shown object is gone it reads as null, so passing null then
// counts as no change and leaves the dirty flag as it was.
void TuningViewWidget::SetDisplayedObject(ObjectBase* object) {
  // The world-context call that follows in the shared shape only answers the world; nothing to run.
  if (DisplayedObject.Get() == object) return;
  DisplayedObject = object;
  DisplayDirty = 1;
}

HostedWidget* ShowHostedWidget(HostViewWidget* host, ClassRecord* cls, uint8_t a, uint8_t b, uint64_t value,
                               ObjectBase* owner) {
  if (!host || !cls) return nullptr;
  // The cast gives null for a class that is not a HostedWidget. The result is stored before it is
  // tested, so a failed creation also clears the host's previous current widget.
  auto* widget = CastObject<HostedWidget>(CreateWidgetInOwnersWorld(cls, host));
  host->CurrentWidget = widget;
  if (!widget) return nullptr;
  // The values are written before the widget joins the panel, so it is not added with its
  // defaults.
  widget->HostOwner = owner;
  widget->HostedValue = value;
  widget->HostScale = host->HostScale;
  widget->HostedClass = cls;
  widget->HostedByteA = a;
  widget->HostedByteB = b;
  // Without a bound panel the widget is still recorded as current and returned, but it has no
  // parent panel.
  if (Panel* panel = host->HostPanel.Get()) {
    if (PanelSlot* slot = panel->AddChild(widget)) {
      slot->SetHorizontalAlignment(WidgetAlignment_Centre);
      slot->SetVerticalAlignment(WidgetAlignment_Centre);
    }
  }
  return widget;
}

GW_DESCRIBE_CLASS(HostedWidget, d) {
  d.Member("HostOwner", &HostedWidget::HostOwner).Member("HostedValue", &HostedWidget::HostedValue);
  d.Member("HostScale", &HostedWidget::HostScale).Member("HostedByteA", &HostedWidget::HostedByteA);
  d.Member("HostedByteB", &HostedWidget::HostedByteB);
}
GW_DESCRIBE_CLASS(HostViewWidget, d) {
  d.Member("CurrentWidget", &HostViewWidget::CurrentWidget).Member("HostScale", &HostViewWidget::HostScale);
}
GW_DESCRIBE_CLASS(TuningViewWidget, d) {
  d.Member("DisplayedObject", &TuningViewWidget::DisplayedObject).Member("DisplayDirty", &TuningViewWidget::DisplayDirty);
  d.Member("HostView", &TuningViewWidget::HostView);
  d.Function("SetDisplayedObject", &TuningViewWidget::SetDisplayedObject, {"Object"});
}
