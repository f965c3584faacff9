/*
 * Keeps the pen's path as a list of points and repaints the whole raster from it. Draw takes the
 * current pen position, may append it to Points, widens the bounds, refits every point and draws
 * the strokes, so the texels can always be rebuilt from the points. ToInputVector reads back the
 * texels of the last Draw, so a pen moved since then is not in its result.
 */
#include "game/state/OverviewImage.h"

#include <algorithm>
#include <cmath>

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(OverviewImage, d) { d.Member("TexelCount", &OverviewImage::TexelCount); }

namespace {
// Light canvas, grey then black strokes (our choice).
constexpr LinearColour kCanvasColour{1, 1, 1, 1};
constexpr LinearColour kWideColour{0.5f, 0.5f, 0.5f, 1};
constexpr LinearColour kStrokeColour{0, 0, 0, 1};
// Inputs: the inverted luminance (0..1) mapped as the stored samples are (our choice).
constexpr float kInputScale = 0.99f;
constexpr float kInputOffset = 0.01f;
}  // namespace

OverviewImage* OverviewImage::Create(ObjectBase* control) {
  auto* image = CreateObject<OverviewImage>(control);
  if (!image) return nullptr;
  image->TexelCount = kSide * kSide;
  image->ClearColour = kCanvasColour;
  image->Owner = control;
  image->InitSizeFormat(kSide, kSide, 2, true);
  image->SetEmptyBounds();
  return image;
}

void OverviewImage::SetEmptyBounds() {
  MinX = MinY = kEmptyMin;
  MaxX = MaxY = kEmptyMax;
}

void OverviewImage::Draw() {
  const float s = static_cast<float>(kSide);
  if (PenX != 0.0f || PenY != 0.0f) {
    float d = 0.0f;
    if (Points.Num() > 0) {
      const CanvasPoint& last = Points[Points.Num() - 1];
      d = std::hypot(PenX - last.SourceX, PenY - last.SourceY);
    }
    // With the last point at (100, 100), a pen at (101, 101) is 1.41 away and is not stored,
    // though the bounds below still take it in. The first point of a stroke is stored at any
    // distance.
    if (!StrokeContinues || d > kMinimumStep) {
      CanvasPoint point;
      point.SourceX = PenX;
      point.SourceY = PenY;
      // StrokeContinues must be read here before the next line sets it, or no point would be
      // marked as a start.
      point.StrokeStart = StrokeContinues ? 0 : 1;
      StrokeContinues = 1;
      Points.Add(point);
    }
    MinX = std::min(MinX, PenX);
    MaxX = std::max(MaxX, PenX);
    MinY = std::min(MinY, PenY);
    MaxY = std::max(MaxY, PenY);
    ExtentX = (MaxX - MinX) / s;
    ExtentY = (MaxY - MinY) / s;
    const float target = s * kMarginFraction;
    // One scale from the larger extent keeps the aspect. Bounds of 200 by 100 units give extents
    // 7.14 and 3.57, target 22.4 and scale 3.136, so the drawing becomes 22.4 by 11.2 texels.
    const float larger = std::max(ExtentX, ExtentY);
    // A single point has no extent: it keeps scale 1 rather than dividing by zero.
    FitScale = larger > 0.0f ? target / larger : 1.0f;
    FitOffsetX = MinX / s * FitScale;
    FitOffsetY = MinY / s * FitScale;
    FittedX = ExtentX * FitScale;
    FittedY = ExtentY * FitScale;
  }
  ClearRaster(ClearColour);
  const float centre = s * 0.5f;
  // Every point is placed again, because a new pen position can move the bounds and the scale. In
  // the example above, x runs from 14 - 11.2 = 2.8 to 25.2.
  for (CanvasPoint& point : Points) {
    point.CanvasX = centre + (point.SourceX / s * FitScale - FitOffsetX) - FittedX * 0.5f;
    point.CanvasY = centre + (point.SourceY / s * FitScale - FitOffsetY) - FittedY * 0.5f;
  }
  const float t = kSide == 28 ? kThickness : kOtherThickness;
  BeginDrawing();
  // The wide grey pass finishes for all strokes before the black one starts, so no grey edge
  // covers a black line. A segment joins point i to i - 1, hence a stroke start is skipped and a
  // lone point draws nothing.
  for (int pass = 0; pass < 2; ++pass)
    for (int32_t i = Points.Num() - 1; i >= 1; --i) {
      if (Points[i].StrokeStart) continue;
      DrawLine({Points[i - 1].CanvasX, Points[i - 1].CanvasY}, {Points[i].CanvasX, Points[i].CanvasY},
               pass == 0 ? t * kWideFactor : t, pass == 0 ? kWideColour : kStrokeColour);
    }
  EndDrawing();
}

void OverviewImage::Reset() {
  Points = DynamicArray<CanvasPoint>();
  // The pen must be at (0, 0) before Draw below, which would otherwise store the old position as
  // the first point of the emptied drawing.
  PenX = PenY = 0.0f;
  StrokeContinues = 0;
  SetEmptyBounds();
  Draw();
}

std::vector<float> OverviewImage::ToInputVector() {
  std::vector<float> values;
  values.reserve(static_cast<size_t>(kSide * kSide));
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x) {
      const BgraTexel texel = ReadTexel(x, y);
      const float r = (255 - texel.R) / 255.0f, g = (255 - texel.G) / 255.0f, b = (255 - texel.B) / 255.0f;
      // The weights add up to 1, so a white texel gives 0.01 and a black one 1.0. Values go row by
      // row from the top row index, an order the trained weights depend on.
      values.push_back((0.299f * r + 0.587f * g + 0.114f * b) * kInputScale + kInputOffset);
    }
  return values;
}
