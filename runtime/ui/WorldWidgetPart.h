#pragma once
// WorldWidgetPart: the part an actor places to show a widget of a class at a draw size in the
// world. Created with CreateObject under its actor; InitWidget makes the widget (in the part's
// world, owned by the part) once.
#include "runtime/ui/Widget.h"

class WorldWidgetPart : public ObjectBase {
  GW_CLASS(WorldWidgetPart, ObjectBase)

 public:
  ClassRecord* WidgetClass = nullptr;
  WidgetVector2 DrawSize{500, 500};  // our default

  void SetWidgetClass(ClassRecord* cls) { WidgetClass = cls; }
  void SetDrawSize(WidgetVector2 size) { DrawSize = size; }
  // Makes the widget of WidgetClass when there is none yet; answers it (null without a class).
  Widget* InitWidget();
  Widget* GetWidget() const { return widget_.GetAs<Widget>(); }
  // Lays the widget out at the draw size and ticks it (the world's per-frame update calls this).
  void TickWidget(float deltaSeconds);

 private:
  WeakObjectRef widget_;
};
