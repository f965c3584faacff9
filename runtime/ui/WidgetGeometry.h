#pragma once
// The toolkit's small value types: a four-sided margin and the geometry the layout gives each
// widget (absolute position and size on the screen, in screen pixels, with the layout scale and
// the local-to-absolute transform). The 2-D vector and the colour are shared with render.
#include <cstdint>

#include "runtime/math/LinearColour.h"
#include "runtime/math/WidgetVector2.h"

struct WidgetMargin {
  float Left = 0;
  float Top = 0;
  float Right = 0;
  float Bottom = 0;
  float Horizontal() const { return Left + Right; }
  float Vertical() const { return Top + Bottom; }
  friend bool operator==(const WidgetMargin&, const WidgetMargin&) = default;
};

struct WidgetGeometry {
  WidgetVector2 Position;  // absolute, top-left corner
  WidgetVector2 Size;      // size on the screen
  float Scale = 1;         // layout scale (local units -> screen pixels)

  // Local-to-absolute: a 2x2 matrix (uniform scale here) and an offset.
  float M[4] = {1, 0, 0, 1};
  WidgetVector2 Offset;

  WidgetVector2 LocalToAbsolute(WidgetVector2 local) const {
    return {M[0] * local.X + M[1] * local.Y + Offset.X, M[2] * local.X + M[3] * local.Y + Offset.Y};
  }
  bool Contains(WidgetVector2 point) const {
    return point.X >= Position.X && point.Y >= Position.Y && point.X < Position.X + Size.X &&
           point.Y < Position.Y + Size.Y;
  }
  static WidgetGeometry Make(WidgetVector2 position, WidgetVector2 size, float scale) {
    WidgetGeometry g;
    g.Position = position;
    g.Size = size;
    g.Scale = scale;
    g.M[0] = g.M[3] = scale;
    g.Offset = position;
    return g;
  }
};

// Visibility codes, kept exactly as the game writes them. Our choice for hit-testing: 0 and 4
// take hits (themselves and their children), 3 is shown but neither it nor its children take
// hits; 1 and 2 are not painted and take no hits; only 1 gives up its space.
enum WidgetVisibility : uint8_t {
  WidgetVisibility_Visible = 0,
  WidgetVisibility_Collapsed = 1,
  WidgetVisibility_Hidden = 2,
  WidgetVisibility_HitTestInvisible = 3,
  WidgetVisibility_Shown = 4,
};

// Slot alignment codes: 0 fill, 1 start (left/top), 2 centre, 3 end (right/bottom).
enum WidgetAlignment : uint8_t {
  WidgetAlignment_Fill = 0,
  WidgetAlignment_Start = 1,
  WidgetAlignment_Centre = 2,
  WidgetAlignment_End = 3,
};
