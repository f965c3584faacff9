/*
 * Passes a child button's clicks and values on as this widget's own script events, through
 * handlers bound by name during set-up.
 */
#include "game/framework/ButtonHostWidget.h"

#include "runtime/reflect/Describe.h"
#include "runtime/ui/ButtonWidget.h"

ButtonWidget* ButtonHostWidget::GetButton() {
  if (!Button.Get()) Button = CastObject<ButtonWidget>(FindChildByName(NameValue(kButtonName)));
  return Button.Get();
}

void ButtonHostWidget::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  ButtonWidget* button = GetButton();
  if (!button) return;
  button->ClickedList.AddUnique({WeakObjectRef(this), NameValue("OnButtonClicked")});
  button->ValueList.AddUnique({WeakObjectRef(this), NameValue("OnButtonValue")});
}

GW_DESCRIBE_CLASS(ButtonHostWidget, d) {
  d.Event(ButtonHostWidget::ClickedEvent).Event(ButtonHostWidget::ValueEvent);
  // These strings match the names bound in OnTreeInitialized, so a renamed handler has to change
  // in both places.
  d.Function("OnButtonClicked", &ButtonHostWidget::OnButtonClicked)
      .Function("OnButtonValue", &ButtonHostWidget::OnButtonValue, {"Value"});
}
