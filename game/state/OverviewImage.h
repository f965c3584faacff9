#pragma once
// OverviewImage: the 28 x 28 canvas the player draws a shape on. The pen position (in the
// pointer's screen units) is added as a point of the current stroke when the stroke starts or the
// pen moved more than the minimum step; every redraw fits the drawing's bounds into the canvas
// (keeping its aspect), clears it and draws the strokes. ToInputVector gives the classifier's 784
// inputs: dark strokes on the light canvas become high values.
#include <cstdint>
#include <vector>

#include "core/DynamicArray.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/render/RenderTarget.h"

struct CanvasPoint {
  float SourceX = 0.0f, SourceY = 0.0f;
  float CanvasX = 0.0f, CanvasY = 0.0f;
  uint8_t StrokeStart = 0;
};

class OverviewImage : public RenderTarget {
  GW_CLASS(OverviewImage, RenderTarget)

 public:
  static constexpr int32_t kSide = 28;
  // Our choices: the minimum pen step, the share of the canvas the drawing fills, the stroke
  // thicknesses (a canvas of 28 texels, any other) and the factor of the first, wider pass.
  static constexpr float kMinimumStep = 2.0f;
  static constexpr float kMarginFraction = 0.8f;
  static constexpr float kThickness = 2.0f;
  static constexpr float kOtherThickness = 4.0f;
  static constexpr float kWideFactor = 1.5f;
  static constexpr float kEmptyMin = 9999.0f;
  static constexpr float kEmptyMax = -9999.0f;

  uint8_t StrokeContinues = 0;
  int32_t TexelCount = kSide * kSide;
  DynamicArray<CanvasPoint> Points;
  float PenX = 0.0f, PenY = 0.0f;  // (0, 0): no pen
  float FitScale = 1.0f, FitOffsetX = 0.0f, FitOffsetY = 0.0f;
  float ExtentX = 0.0f, ExtentY = 0.0f, FittedX = 0.0f, FittedY = 0.0f;
  float MinX = kEmptyMin, MaxX = kEmptyMax, MinY = kEmptyMin, MaxY = kEmptyMax;
  WeakObjectPtr<ObjectBase> Owner;

  // A canvas for the control (owner and outer), 28 x 28 texels, light, with empty bounds.
  static OverviewImage* Create(ObjectBase* control);
  void SetEmptyBounds();
  // The draw step: the pen point, the fit, the strokes.
  void Draw();
  // Empties the points, lifts the pen, empties the bounds and redraws.
  void Reset();
  std::vector<float> ToInputVector();
};
