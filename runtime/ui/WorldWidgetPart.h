#pragma once
// WorldWidgetPart: the placed part an actor shows a widget of a class with, at a draw size in the
// world. Created with CreateObject under its actor; InitWidget makes the widget (in the part's
// world, owned by the part) once; each tick of the part lays the widget out at the draw size and
// ticks it.
#include "runtime/ui/Widget.h"
#include "runtime/world/PlacedComponent.h"

class WorldWidgetPart : public PlacedComponent {
  GW_CLASS(WorldWidgetPart, PlacedComponent)

 public:
  WorldWidgetPart();

  ClassRecord* WidgetClass = nullptr;
  WidgetVector2 DrawSize{500, 500};  // our default

  void SetWidgetClass(ClassRecord* cls) { WidgetClass = cls; }
  void SetDrawSize(WidgetVector2 size) { DrawSize = size; }
  // Makes the widget of WidgetClass when there is none yet; answers it (null without a class).
  Widget* InitWidget();
  Widget* GetWidget() const { return widget_.GetAs<Widget>(); }
  // Lays the widget out at the draw size and ticks it (the part's tick does this).
  void TickWidget(float deltaSeconds);
  void TickComponent(float deltaSeconds) override;

 private:
  WeakObjectRef widget_;
};
