#pragma once
// WidgetVector2: a 2-D vector in screen pixels (X to the right, Y down), the position and size
// type of the widget toolkit and of the render side's targets and textures.
struct WidgetVector2 {
  float X = 0;
  float Y = 0;
  friend bool operator==(const WidgetVector2&, const WidgetVector2&) = default;
};
