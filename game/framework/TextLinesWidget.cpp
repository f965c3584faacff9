/*
 * Splits the label child's text into line records and paints them over a background item. The
 * split runs once the widget tree is ready and again whenever RebuildTextLines is called; a later
 * change to the label's text or to BackgroundSize does not reach the stored records until then.
 * Painting only reads the records: the items go to a temporary surface in the widget's own space
 * and are then moved to the widget's place.
 */
#include "game/framework/TextLinesWidget.h"

#include <string>
#include <vector>

#include "runtime/reflect/Describe.h"
#include "runtime/render/TextureAsset.h"
#include "runtime/ui/DrawSurface.h"
#include "runtime/ui/FontAsset.h"
#include "runtime/ui/WidgetPainter.h"

TextWidget* TextLinesWidget::GetLabelChild() {
  // Looked up on first use and again if the held widget has gone, since the pointer is weak.
  if (!LabelChild.Get()) LabelChild = CastObject<TextWidget>(FindChildByName(NameValue(kLabelName)));
  return LabelChild.Get();
}

void TextLinesWidget::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  RebuildTextLines();
}

void TextLinesWidget::RebuildTextLines() {
  TextWidget* label = GetLabelChild();
  // Without a label the earlier lines stay as they were, because the list is emptied only below.
  if (!label) return;
  Lines.Empty();
  const float height = FontOrDefault(label->Font.Get())->GetLineHeight(label->FontSize);
  const std::u16string_view text = label->GetText().GetText().View();
  size_t start = 0;
  // An empty line between two breaks is kept, but a break at the very end adds nothing: "a\n\nb"
  // gives three records, "a\n" gives one, and an empty text none.
  while (start < text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    // The offset counts leftwards from the centre: a background 200 wide gives 100 - 8 = 92, so a
    // line painted around x = 100 starts at 8.
    Lines.Add(TextLineRecord{WideText(std::u16string(text.substr(start, end - start))),
                             BackgroundSize.X * 0.5f - kLineInset, height});
    start = end + 1;
  }
}

void TextLinesWidget::PaintLines(DrawSurface& target, int32_t x, int32_t y) const {
  const WidgetVector2 at{static_cast<float>(x), static_cast<float>(y)};
  // Centred on (x, y): alignment 0.5 / 0.5.
  target.DrawScreenItem(BackgroundTexture.Get(), {at.X - BackgroundSize.X * 0.5f, at.Y - BackgroundSize.Y * 0.5f},
                        BackgroundSize, {0, 0}, {1, 1}, kBackgroundColour);
  // Read straight from the weak pointer, as a const method cannot run the lookup; until
  // GetLabelChild has found the label the font is null.
  const TextWidget* label = LabelChild.Get();
  FontAsset* font = label ? label->Font.Get() : nullptr;
  for (int32_t i = 0; i < Lines.Num(); ++i) {
    const TextLineRecord& line = Lines[i];
    ScreenTextItem item({at.X - line.RightOffset, static_cast<float>(i) * line.LineHeight}, kTextColour);
    item.Text = DisplayText(line.Text);
    item.Font = font;
    item.Scale = 1.0f;
    item.Draw(target, nullptr);
  }
}

void TextLinesWidget::Paint(WidgetPaintContext& context) const {
  // Drawn in the widget's own space (the background centred in it), then moved to its place.
  const WidgetGeometry& g = GetCachedGeometry();
  DrawSurface surface(static_cast<int32_t>(g.Size.X), static_cast<int32_t>(g.Size.Y));
  // Half the size as the centre puts the background's top left corner at (0, 0), level with the
  // first line.
  PaintLines(surface, static_cast<int32_t>(BackgroundSize.X * 0.5f), static_cast<int32_t>(BackgroundSize.Y * 0.5f));
  std::vector<DrawListEntry> list = surface.TakeDrawList();
  for (DrawListEntry& entry : list) entry.Position = {entry.Position.X + g.Position.X, entry.Position.Y + g.Position.Y};
  PaintDrawList(context.Cairo, list);
}

GW_DESCRIBE_CLASS(TextLinesWidget, d) {
  d.Member("BackgroundTexture", &TextLinesWidget::BackgroundTexture).Member("BackgroundSize", &TextLinesWidget::BackgroundSize);
  d.Function("RebuildTextLines", &TextLinesWidget::RebuildTextLines);
}
