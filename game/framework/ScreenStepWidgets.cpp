/*
 * Holds small widgets that react to back steps, focus loss, fades, flags and forwarded entries,
 * plus a host for pop-up rows. The screens act through the screen manager, clearing its active
 * root menu screen before they route a step. Parts of a widget are found by child name at the time
 * of use, and a missing child skips just the work on it. Two free functions at the end answer
 * questions about panels and screens.
 */
#include "game/framework/ScreenStepWidgets.h"

#include "game/central/CentralAccess.h"
#include "game/framework/IndexedWidget.h"
#include "game/framework/PopupTextPanel.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/Panel.h"
#include "runtime/ui/PanelSlot.h"

void BackStepScreen::BackStep() {
  ScreenManager* manager = GetScreenManager();
  // A style that matches no case does nothing.
  switch (static_cast<BackStepStyle>(Style)) {
    case BackStepStyle::ClearAndNotify:
      StateA = StateB = 0;
      SetScreenManagerRootMenuActiveScreen(manager, nullptr);
      // Raised after the active screen is cleared, so handlers already find the manager without
      // it.
      ActiveScreenChangedEvent.Raise(this, false);
      return;
    case BackStepStyle::ClearAndRouteBack:
      StateA = StateB = 0;
      SetScreenManagerRootMenuActiveScreen(manager, nullptr);
      RouteScreenManagerBack(manager);
      return;
    case BackStepStyle::HighlightOffAndRouteBack:
      // A missing image or material skips only the highlight; the back step is still routed.
      if (ImageWidget* image = CastObject<ImageWidget>(FindChildByName(NameValue(kImageName))))
        if (MutableMaterial* material = image->GetMutableMaterial()) material->SetNamedScalar(NameValue(kHighlightScalar), 0.0f);
      SetScreenManagerRootMenuActiveScreen(manager, nullptr);
      RouteScreenManagerBack(manager);
      return;
    case BackStepStyle::RouteBackAndDeactivate:
      SetScreenManagerRootMenuActiveScreen(manager, nullptr);
      RouteScreenManagerBack(manager);
      // The event comes last, when the back step has already been routed.
      FireScreenDeactivatedEvent();
      return;
    case BackStepStyle::HandOverToFirstChild:
      // Children that have gone are passed over and the first living one takes over. With none
      // left the active screen stays as it is, but this widget still leaves its parent.
      for (const WeakObjectPtr<GameWidgetBase>& child : ChildWidgets)
        if (GameWidgetBase* first = child.Get()) {
          SetScreenManagerRootMenuActiveScreen(manager, first);
          break;
        }
      RemoveWidgetFromParent();
      return;
    case BackStepStyle::RouteBack:
      SetScreenManagerRootMenuActiveScreen(manager, nullptr);
      RouteScreenManagerBack(manager);
      return;
    case BackStepStyle::HidePrompt:
      HideScreenManagerPrompt(manager);
      return;
    case BackStepStyle::PopOverlayThenParentBack:
      if (PopOverlay) RemoveTopOverlayTextEntries(this, 3);
      // The back event is raised on the parent, not on this widget, and this case leaves the
      // manager's active screen alone.
      if (GameWidgetBase* parent = ParentWidget.Get()) FireBackEvent.Raise(parent);
      return;
  }
}

void BackStepScreen::BaseFocusLost() {
  GameWidgetBase::BaseFocusLost();
  // The base handling has run by now even for a locked screen. Either flag leads to the routing
  // below; only RestoreOnFocusLoss also resets the child colours.
  if (Locked || !(RestoreOnFocusLoss || RouteOnFocusLoss)) return;
  if (RestoreOnFocusLoss)
    for (const char* name : kColourChildNames)
      if (Widget* child = FindChildByName(NameValue(name))) child->SetColour(kDefaultColour);
  ScreenManager* manager = GetScreenManager();
  SetScreenManagerRootMenuActiveScreen(manager, nullptr);
  RouteScreenManagerSecondaryNegative(manager, false);
}

void FlagHandlerWidget::SetFlagWithEvent(bool flag) {
  // Stored before the event, so a handler reads the new flag. Setting the same flag again raises
  // its event again.
  Flag = flag;
  (flag ? FlagSetEvent : FlagClearedEvent).Raise(this);
}

void FadingScreen::FadeBy(float opacity) {
  // The argument is the amount taken away, not the target: 0.75 less 0.25 leaves 0.5, and 0.25
  // less 0.5 gives -0.25, which is shown as 0.
  const float next = GetRenderOpacity() - opacity;
  SetRenderOpacity(next > 0.0f ? next : 0.0f);
  // Closing happens in the call that reaches zero or less, and only with CloseAtZero; otherwise
  // the widget stays in place, fully transparent.
  if (next > 0.0f || !CloseAtZero) return;
  ScreenManager* manager = GetScreenManager();
  RemoveWidgetFromParent();
  CloseScreenManagerSideScreen(manager);
}

void FadePairWidget::StartFade(float value) {
  for (const char* name : kChildNames)
    if (Widget* child = FindChildByName(NameValue(name))) {
      LinearColour colour = child->GetColour();
      // Only the alpha changes, so the child keeps its own tint; the opacity entry below is given
      // the same value.
      colour.A = value;
      child->SetColour(colour);
      AddWidgetOpacityEntry(child, NameValue(kFadeEntryName), value, 0.0f, FadeSeconds);
    }
}

void KeyedEntryWidget::Forward() {
  // The event is raised even when the entry is disabled. Since it comes first, a handler that
  // changes Enabled or EntryLabel still affects the label written below.
  EntryEvent.Raise(this, EntryKey);
  if (!Enabled) return;
  if (TextWidget* label = CastObject<TextWidget>(FindChildByName(NameValue(kLabelName)))) label->SetText(EntryLabel);
}

DisplayText KeyedEntryWidget::CopyLabelText() {
  // Reads what the label widget holds, which can differ from EntryLabel until Forward has run with
  // the entry enabled.
  TextWidget* label = CastObject<TextWidget>(FindChildByName(NameValue(kLabelName)));
  return label ? label->GetText() : DisplayText();
}

GameWidgetBase* PopupRowHost::MakePopupRow(ClassRecord* rowClass) {
  if (!rowClass) return nullptr;
  auto* row = CastObject<PopupTextRow>(CreateWidgetOfClass(rowClass, 0, GetWorldContext(), GetOwningPlayer()));
  if (!row) return nullptr;  // a widget of another class is left to the object system
  // The placeholder goes only once the row exists, so a failed creation leaves it on screen.
  if (Widget* placeholder = FindChildByName(NameValue(kPlaceholderName))) {
    placeholder->SetVisibility(WidgetVisibility_Collapsed);
    placeholder->RemoveWidgetFromParent();
  }
  row->SetVisibility(WidgetVisibility_Visible);
  if (Widget* marker = FindChildByName(NameValue(kMarkerName)))
    if (auto* slot = CastObject<FreePlacementSlot>(marker->GetSlot())) slot->SetPosition(kMarkerPlace);
  // Without the panel the row is still returned, but this method has not attached it to anything.
  if (auto* panel = CastObject<Panel>(FindChildByName(NameValue(kPanelName))))
    if (PanelSlot* slot = panel->AddChild(row)) slot->SetHorizontalAlignment(WidgetAlignment_Centre);
  return row;
}

IndexedWidget* GetIndexedPanelEntry(Panel* panel, int32_t index) {
  // The index is checked before the child is fetched. A child of another class also gives null, so
  // null does not mark the end of the panel.
  if (!panel || index < 0 || index >= panel->GetChildCount()) return nullptr;
  return CastObject<IndexedWidget>(panel->GetChildAt(index));
}

// Tells how two widgets' trees relate: 0 when both share a root, 1 when the widget's root is one
// of the current screens, 2 otherwise or without a widget. The shared root is tested first, so 0
// wins even when that root is also a current screen.
int32_t GetScreenRelation(Widget* widget, Widget* other, const DynamicArray<Widget*>& currentScreens) {
  if (!widget) return 2;
  Widget* root = widget->GetRootWidget();
  if (other && other->GetRootWidget() == root) return 0;
  for (Widget* screen : currentScreens)
    if (screen == root) return 1;
  return 2;
}

GW_DESCRIBE_CLASS(BackStepScreen, d) {
  d.Member("Style", &BackStepScreen::Style)
      .Member("Locked", &BackStepScreen::Locked)
      .Member("RestoreOnFocusLoss", &BackStepScreen::RestoreOnFocusLoss)
      .Member("RouteOnFocusLoss", &BackStepScreen::RouteOnFocusLoss)
      .Member("PopOverlay", &BackStepScreen::PopOverlay);
  d.Function("BackStep", &BackStepScreen::BackStep);
}
GW_DESCRIBE_CLASS(FlagHandlerWidget, d) {
  d.Member("Value", &FlagHandlerWidget::Value).Member("Count", &FlagHandlerWidget::Count);
  d.Event(FlagHandlerWidget::FlagSetEvent).Event(FlagHandlerWidget::FlagClearedEvent);
  d.Function("SetFlagWithEvent", &FlagHandlerWidget::SetFlagWithEvent, {"Flag"})
      .Function("ResetValueWhenFalse", &FlagHandlerWidget::ResetValueWhenFalse, {"Flag"})
      .Function("StoreNegated", &FlagHandlerWidget::StoreNegated, {"Flag"})
      .Function("GetCount", &FlagHandlerWidget::GetCount)
      .Function("ClearCount", &FlagHandlerWidget::ClearCount);
}
GW_DESCRIBE_CLASS(FadingScreen, d) {
  d.Member("CloseAtZero", &FadingScreen::CloseAtZero);
  d.Function("FadeBy", &FadingScreen::FadeBy, {"Opacity"});
}
GW_DESCRIBE_CLASS(FadePairWidget, d) {
  d.Member("FadeSeconds", &FadePairWidget::FadeSeconds);
  d.Function("StartFade", &FadePairWidget::StartFade, {"Value"});
}
GW_DESCRIBE_CLASS(KeyedEntryWidget, d) {
  d.Member("EntryKey", &KeyedEntryWidget::EntryKey)
      .Member("EntryLabel", &KeyedEntryWidget::EntryLabel)
      .Member("Enabled", &KeyedEntryWidget::Enabled);
  d.Event(KeyedEntryWidget::EntryEvent);
  d.Function("Forward", &KeyedEntryWidget::Forward).Function("SetPointer", &KeyedEntryWidget::SetPointer, {"Object"});
}
// The host describes no members, and the cast keeps the unused parameter from raising a warning.
GW_DESCRIBE_CLASS(PopupRowHost, d) { (void)d; }
