#pragma once
// LinearColour: colour and opacity, each 0..1; A is the opacity that shows, hides and fades
// change. Widgets, materials, textures and render targets all take it.
struct LinearColour {
  float R = 1;
  float G = 1;
  float B = 1;
  float A = 1;
  LinearColour Times(const LinearColour& o) const { return {R * o.R, G * o.G, B * o.B, A * o.A}; }
  friend bool operator==(const LinearColour&, const LinearColour&) = default;
};
