/*
 * Records the overlay's drawing as a list of entries: a draw call appends one entry through Add,
 * which stamps the operation and the current colour, and then fills in the fields its operation
 * uses. Position, Size and Scale change meaning with Op, so a reader of the list must look at Op
 * first. Text sizes are measured at the moment of recording and stored with the entry. The static
 * lookups for fonts, colours and texture sizes use no surface state, but the two overlay fonts are
 * each remembered in a weak cache between calls.
 */
#include "runtime/ui/DrawSurface.h"

#include <array>
#include <utility>

#include "runtime/assets/AssetRegistry.h"
#include "runtime/config/SettingsRegistry.h"
#include "runtime/object/Objects.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/render/TextureAsset.h"
#include "runtime/ui/FontAsset.h"
#include "runtime/ui/WidgetPainter.h"

namespace {

const SettingRegistration gOverlayFontA("UI.OverlayFontA", SettingKind::Text, u"/Data/fonts/DejaVuSans.DejaVuSans",
                                        "object path of the overlay's first font");
const SettingRegistration gOverlayFontB("UI.OverlayFontB", SettingKind::Text, u"/Data/fonts/DejaVuSans.DejaVuSans",
                                        "object path of the overlay's second font");

// The cache is tried first, so a changed setting is not noticed while the font found earlier is
// alive. A path that gives no font answers the default font but leaves cached alone, so the next
// call tries the setting again.
FontAsset* FontOfSetting(const Setting* setting, WeakObjectRef& cached) {
  if (auto* font = cached.GetAs<FontAsset>()) return font;
  auto* font = CastObject<FontAsset>(LoadObjectByPath(WideText(setting->GetText()), FontAsset::StaticClass()));
  if (!font) return GetDefaultFont();
  cached.Set(font);
  return font;
}

// Our named colours: the overlay's palette.
constexpr std::array<std::pair<std::string_view, LinearColour>, 13> kNamedColours = {{
    {"White", {1, 1, 1, 1}},        {"Black", {0, 0, 0, 1}},         {"Transparent", {0, 0, 0, 0}},
    {"Red", {1, 0, 0, 1}},          {"Green", {0, 1, 0, 1}},         {"Blue", {0, 0, 1, 1}},
    {"Yellow", {1, 1, 0, 1}},       {"Cyan", {0, 1, 1, 1}},          {"Magenta", {1, 0, 1, 1}},
    {"Orange", {1, 0.5f, 0, 1}},    {"Purple", {0.5f, 0, 0.5f, 1}},  {"Grey", {0.5f, 0.5f, 0.5f, 1}},
    {"Silver", {0.75f, 0.75f, 0.75f, 1}},
}};

}  // namespace

// The reference points into list_, and the next Add may reallocate it, so an entry must be filled
// before another is added. The colour stamped here stays for plain texts, material rectangles,
// polygons, lines and outlines; items overwrite it with their own.
DrawListEntry& DrawSurface::Add(DrawOp op) {
  DrawListEntry& entry = list_.emplace_back();
  entry.Op = op;
  entry.Colour = colour_;
  return entry;
}

WidgetVector2 DrawSurface::MeasureText(std::u16string_view text, FontAsset* font, float scale) const {
  FontAsset* use = FontOrDefault(font);
  return use ? use->MeasureText(text, kBaseFontSize * scale) : WidgetVector2{};
}

void DrawSurface::DrawText(std::u16string_view text, FontAsset* font, WidgetVector2 position, float scale) {
  DrawListEntry& entry = Add(DrawOp::Text);
  entry.Text = WideText(text);
  entry.Font.Set(font);
  entry.Position = position;
  entry.Scale = scale;
  // The entry keeps the font as given, null included, while the size is measured with the default
  // font in place of null. A scale of 1.5 measures at 20 x 1.5 = 30 pixels per em.
  entry.Size = MeasureText(text, font, scale);
}

void DrawSurface::DrawItem(const ScreenTextItem& item) {
  DrawListEntry& entry = Add(DrawOp::TextItem);
  entry.Text = item.Text.GetText();
  entry.Font.Set(item.Font);
  entry.Colour = item.Colour;
  entry.Scale = item.Scale;
  entry.Position = item.Position;
  entry.Size = MeasureText(entry.Text.View(), item.Font, item.Scale);
}

void DrawSurface::DrawItem(const ScreenTileItem& item) {
  // The source rectangle is in texture fractions, so (0, 0) and (1, 1) take the whole texture
  // whatever its pixel size.
  DrawScreenItem(item.Texture, item.Position, item.Size, {0, 0}, {1, 1}, item.Colour, item.Blend);
}

void DrawSurface::DrawScreenItem(TextureAsset* texture, WidgetVector2 position, WidgetVector2 size,
                                 WidgetVector2 sourcePosition, WidgetVector2 sourceSize, const LinearColour& colour,
                                 uint8_t blend, float rotation, WidgetVector2 pivot) {
  DrawListEntry& entry = Add(DrawOp::ScreenItem);
  entry.Texture.Set(texture);
  entry.Position = position;
  entry.Size = size;
  entry.SourcePosition = sourcePosition;
  entry.SourceSize = sourceSize;
  entry.Colour = colour;
  entry.Blend = blend;
  entry.Rotation = rotation;
  entry.Pivot = pivot;
}

void DrawSurface::DrawMaterialRect(MaterialVariant* material, WidgetVector2 position, WidgetVector2 size) {
  DrawListEntry& entry = Add(DrawOp::MaterialRect);
  entry.Texture.Set(material);
  entry.Position = position;
  entry.Size = size;
}

void DrawSurface::DrawPolygon(WidgetVector2 centre, float radius, int32_t sides) {
  DrawListEntry& entry = Add(DrawOp::Polygon);
  entry.Position = centre;
  // A hexagon of radius 40 is stored as (40, 6).
  entry.Size = {radius, static_cast<float>(sides)};
}

void DrawSurface::DrawLine(WidgetVector2 from, WidgetVector2 to, float width) {
  DrawListEntry& entry = Add(DrawOp::Line);
  entry.Position = from;
  // The end point itself, not a length: a line from (10, 10) to (50, 10) stores (50, 10), not (40,
  // 0).
  entry.Size = to;
  entry.Scale = width;
}

void DrawSurface::DrawBoxOutline(WidgetVector2 position, WidgetVector2 size, float width) {
  DrawListEntry& entry = Add(DrawOp::BoxOutline);
  entry.Position = position;
  entry.Size = size;
  entry.Scale = width;
}

FontAsset* DrawSurface::GetOverlayFontA() {
  // Each getter has its own cache; a shared one would let the font loaded first answer for both
  // settings.
  static WeakObjectRef cached;
  return FontOfSetting(gOverlayFontA.Get(), cached);
}

FontAsset* DrawSurface::GetOverlayFontB() {
  static WeakObjectRef cached;
  return FontOfSetting(gOverlayFontB.Get(), cached);
}

LinearColour DrawSurface::GetNamedColour(std::string_view name) {
  // Names must match exactly, case included: "red" does not find "Red".
  for (const auto& [colourName, colour] : kNamedColours)
    if (colourName == name) return colour;
  return {};
}

WidgetVector2 DrawSurface::GetTextureSize(const TextureAsset* texture) {
  return IsObjectUsable(texture) ? texture->GetSize() : WidgetVector2{};
}
