#pragma once
// ValueBarWidget: a bar that shows a value from 0 to 1 in its fill child and tells its listeners
// of every change.
#include "game/base/NamedBindingList.h"
#include "game/framework/GameWidgetBase.h"

class ProgressBarWidget;

class ValueBarWidget : public GameWidgetBase {
  GW_CLASS(ValueBarWidget, GameWidgetBase)

 public:
  // The fill child's name (our choice).
  static constexpr const char* kFillChildName = "Fill";

  // Clamps to 0..1; a new value is stored, broadcast with ValueChangedHandlers and shown.
  void SetValue(float value);

  float Value = 0.0f;
  NamedBindingList ValueChangedHandlers;  // fired with the new value

 private:
  WeakObjectPtr<ProgressBarWidget> fill_;
};
