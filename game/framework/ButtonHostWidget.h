#pragma once
// ButtonHostWidget: hosts a named button. Its set-up binds its click handler to the button's
// click list and its value handler to the button's value list (each by name, once); the click
// handler raises ClickedEvent, the value handler ValueEvent with the value. Game thread only.
#include "game/framework/GameWidgetBase.h"

class ButtonWidget;

class ButtonHostWidget : public GameWidgetBase {
  GW_CLASS(ButtonHostWidget, GameWidgetBase)

 public:
  static inline const char* const kButtonName = "HostedButton";  // our choice
  static inline const ScriptEvent<void()> ClickedEvent{"ClickedEvent"};
  static inline const ScriptEvent<void(float)> ValueEvent{"ValueEvent", {"Value"}};

  void OnTreeInitialized() override;
  void OnButtonClicked() { ClickedEvent.Raise(this); }
  void OnButtonValue(float value) { ValueEvent.Raise(this, value); }
  ButtonWidget* GetButton();

  WeakObjectPtr<ButtonWidget> Button;
};
