#pragma once
// DrawSurface: what the overlay's draw pass draws on, valid only during DrawOverlay. Nothing is
// rasterised here: every call is appended to the draw list (which tests read and the screen
// capture paints). Texts are measured with the same FontAsset metrics as the widgets.
#include <string>
#include <vector>

#include "core/WideText.h"
#include "runtime/reflect/DisplayText.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/ui/ScreenProjection.h"
#include "runtime/ui/WidgetGeometry.h"

class FontAsset;
class MaterialVariant;
class TextureAsset;

enum class DrawOp : uint8_t { Text, ScreenItem, MaterialRect, Polygon, Line, BoxOutline, TextItem };

struct DrawListEntry {
  DrawOp Op = DrawOp::Text;
  WidgetVector2 Position;  // text: top-left; line: start; polygon: centre
  WidgetVector2 Size;      // line: end point; polygon: (radius, sides); item: size on screen
  LinearColour Colour;
  WideText Text;
  WeakObjectRef Font;
  float Scale = 1;         // text scale; line and outline width
  uint8_t Blend = 0;
  WidgetVector2 Pivot;
  float Rotation = 0;
  WeakObjectRef Texture;   // screen items; the material of a material rectangle
  WidgetVector2 SourcePosition;  // source rectangle of a screen item (texture fractions)
  WidgetVector2 SourceSize{1, 1};
};

class DrawSurface;

// The layout a text item starts from: its position, an extent and its colour.
struct TextItemLayout {
  WidgetVector2 Position;
  WidgetVector2 Extent;
  LinearColour Colour;
};

// A canvas text item: a text with its own colour, scale and blend mode, drawn at a position. The
// overlay's draw pass makes one on the stack per text from a position and a colour, sets the
// text and font, and draws it with Draw. The second and third colours, their offsets and the
// layout record travel with the item for surfaces that draw a shadow or an outline; this
// surface draws the text alone.
struct ScreenTextItem {
  // Our fixed look: the further colours opaque black, their offsets one pixel right and down,
  // and a layout extent of 0 (the text's own size).
  static constexpr LinearColour kFixedColour{0, 0, 0, 1};
  static constexpr WidgetVector2 kFixedOffset{1, 1};
  static constexpr WidgetVector2 kLayoutExtent{0, 0};

  ScreenTextItem() = default;
  ScreenTextItem(WidgetVector2 position, const LinearColour& colour)
      : Colour(colour), Position(position), Layout{position, kLayoutExtent, colour} {}

  DisplayText Text;
  FontAsset* Font = nullptr;
  LinearColour Colour;
  float Scale = 1;
  WidgetVector2 Position;
  uint8_t Blend = 2;  // as the tile item's
  LinearColour SecondColour = kFixedColour;
  WidgetVector2 SecondOffsets[2] = {kFixedOffset, kFixedOffset};
  LinearColour ThirdColour = kFixedColour;
  TextItemLayout Layout{{}, kLayoutExtent, {}};

  // Stores the position (a null one keeps the stored position), then draws the item.
  void Draw(DrawSurface& surface, const WidgetVector2* position);
  void Draw(DrawSurface& surface, float x, float y);
};

// A canvas tile item: a texture drawn whole at a position and size, tinted, with a blend mode.
struct ScreenTileItem {
  WidgetVector2 Position;
  TextureAsset* Texture = nullptr;
  WidgetVector2 Size;
  LinearColour Colour;
  uint8_t Blend = 2;
};

class DrawSurface {
 public:
  // The font size a text of scale 1 is drawn at (our choice, pixels per em).
  static constexpr float kBaseFontSize = 20;

  DrawSurface(int32_t width, int32_t height) : width_(width), height_(height) {
    projection_.ScreenSize = GetViewportSize();
  }

  void SetColour(const LinearColour& colour) { colour_ = colour; }
  const LinearColour& GetColour() const { return colour_; }
  // (w, h) of the text at kBaseFontSize x scale in the font (the default font when null).
  WidgetVector2 MeasureText(std::u16string_view text, FontAsset* font, float scale) const;
  void DrawText(std::u16string_view text, FontAsset* font, WidgetVector2 position, float scale);
  void DrawItem(const ScreenTextItem& item);
  void DrawItem(const ScreenTileItem& item);
  void DrawScreenItem(TextureAsset* texture, WidgetVector2 position, WidgetVector2 size, WidgetVector2 sourcePosition,
                      WidgetVector2 sourceSize, const LinearColour& colour, uint8_t blend = 2, float rotation = 0,
                      WidgetVector2 pivot = {});
  void DrawMaterialRect(MaterialVariant* material, WidgetVector2 position, WidgetVector2 size);
  void DrawPolygon(WidgetVector2 centre, float radius, int32_t sides);
  void DrawLine(WidgetVector2 from, WidgetVector2 to, float width);
  void DrawBoxOutline(WidgetVector2 position, WidgetVector2 size, float width = 1);

  // A world point on this screen (x, y, depth; depth at or below the near depth: behind), through
  // the player's view.
  ProjectedPoint ProjectPoint(const Vector3& world) const { return projection_.Project(world); }
  void SetProjection(const ScreenProjection& projection) {
    projection_ = projection;
    projection_.ScreenSize = GetViewportSize();
  }

  // Surface constants.
  WidgetVector2 GetViewportSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  static FontAsset* GetOverlayFontA();
  static FontAsset* GetOverlayFontB();
  // The named colours (13 entries); unknown names answer white.
  static LinearColour GetNamedColour(std::string_view name);
  static WidgetVector2 GetTextureSize(const TextureAsset* texture);

  // A surface on its way out (its owner is tearing it down): painters leave it alone. Once marked
  // it stays marked.
  void MarkPendingRemoval() { pendingRemoval_ = true; }
  bool IsPendingRemoval() const { return pendingRemoval_; }

  const std::vector<DrawListEntry>& GetDrawList() const { return list_; }
  std::vector<DrawListEntry> TakeDrawList() { return std::move(list_); }

 private:
  DrawListEntry& Add(DrawOp op);
  bool pendingRemoval_ = false;
  int32_t width_;
  int32_t height_;
  LinearColour colour_;
  ScreenProjection projection_;
  std::vector<DrawListEntry> list_;
};
