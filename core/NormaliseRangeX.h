#pragma once
// NormaliseRangeX: the x of a 2-float value (any type with members X and Y) as its fraction of
// the range b..c; y is kept. A range of no width gives 0 rather than a division by zero.
template <class Vector2Type>
Vector2Type NormaliseRangeX(Vector2Type v, float b, float c) {
  v.X = c != b ? (v.X - b) / (c - b) : 0.0f;
  return v;
}
