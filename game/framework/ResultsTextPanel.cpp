/*
 * Keeps the results lines with the colour and place chosen when each was added, and paints them in
 * that order. AddLine reads the markers and passes the line, after its echo if it has one, to
 * AppendLine, which centres it and widens the bounds. Paint skips superseded lines.
 */
#include "game/framework/ResultsTextPanel.h"

#include <algorithm>
#include <string>

#include "runtime/reflect/Describe.h"
#include "runtime/ui/FontAsset.h"
#include "runtime/ui/WidgetPainter.h"

namespace {

bool Contains(std::u16string_view text, const char16_t* marker) { return text.find(marker) != std::u16string_view::npos; }

bool ContainsNoCase(const WideText& text, const char16_t* marker) {
  return FindWideTextNoCase(text.CStr(), marker) != nullptr;
}

}  // namespace

void ResultsTextPanel::AddLine(const WideText& text, WidgetVector2 position, float size) {
  // Marking comes before any append, so a highlighted line and its echo, which share one text, do
  // not supersede each other.
  for (ResultsTextLine& line : Lines)
    if (line.Text.View() == text.View()) line.Superseded = true;
  const std::u16string_view view = text.View();
  LinearColour colour = kDefaultColour;
  // The first marker found in this order decides the colour; the first two must match in case.
  if (Contains(view, kHighlightMarker)) {
    colour = kHighlightColour;
    // The echo line comes first, twice as large, moved by a multiple of the size.
    WidgetVector2 at{position.X + size, position.Y - size * kCentreFactor};
    if (ContainsNoCase(text, kEchoRightUp)) at = {position.X + size, position.Y - size};
    else if (ContainsNoCase(text, kEchoLeftDown)) at = {position.X - size, position.Y + size};
    else if (ContainsNoCase(text, kEchoTwoLeft)) at = {position.X - 2 * size, position.Y};
    else if (ContainsNoCase(text, kEchoTwoUp)) at = {position.X, position.Y - 2 * size};
    AppendLine(text, colour, at, size * 2);
  } else if (Contains(view, kSecondMarker)) {
    colour = kSecondColour;
  } else if (ContainsNoCase(text, kThirdMarker)) {
    colour = kThirdColour;
  }
  AppendLine(text, colour, position, size);
}

void ResultsTextPanel::AppendLine(const WideText& text, const LinearColour& colour, WidgetVector2 position, float size) {
  ResultsTextLine line;
  line.Text = text;
  line.DrawRecord.Font = WeakObjectRef(GetOwnerFont());
  line.DrawRecord.Colour = colour;
  // The scale is copied here, so a later change of TextScale affects only lines added afterwards.
  line.DrawRecord.Scale = TextScale;
  line.DrawRecord.Position = {position.X - size * kCentreFactor, position.Y - size * kCentreFactor};
  line.DrawRecord.Size = size;
  const WidgetVector2 at = line.DrawRecord.Position;
  if (Lines.Num() == 0) {
    // The first line sets the bounds outright; merging it with the initial zeros would stretch
    // them to the origin.
    Bounds[0] = at.X, Bounds[1] = at.Y, Bounds[2] = at.X + size, Bounds[3] = at.Y + size;
  } else {
    Bounds[0] = std::min(Bounds[0], at.X), Bounds[1] = std::min(Bounds[1], at.Y);
    Bounds[2] = std::max(Bounds[2], at.X + size), Bounds[3] = std::max(Bounds[3], at.Y + size);
  }
  Lines.Add(std::move(line));
}

void ResultsTextPanel::Paint(WidgetPaintContext& context) const {
  const WidgetVector2 origin = GetCachedGeometry().Position;
  for (const ResultsTextLine& line : Lines) {
    if (line.Superseded) continue;
    const ResultsTextDraw& draw = line.DrawRecord;
    // Stored positions are relative to the widget, so the lines follow it when it moves.
    DrawTextAt(context.Cairo, FontOrDefault(draw.Font.GetAs<FontAsset>()), draw.Size * draw.Scale, line.Text.View(),
               {origin.X + draw.Position.X, origin.Y + draw.Position.Y}, draw.Colour.Times(context.Tint));
  }
}

GW_DESCRIBE_CLASS(ResultsTextPanel, d) {
  d.Member("TextScale", &ResultsTextPanel::TextScale);
  d.Function("AddLine", &ResultsTextPanel::AddLine, {"Text", "Position", "Size"});
}
