#pragma once
// Vector2: two floats, a point on the screen in pixels (X to the right, Y down) or a 2-D size.
struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
};
