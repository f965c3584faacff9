/*
 * Builds small widget trees, runs a layout pass with Frame() and compares measured sizes and
 * cached geometry with values worked out from font metrics, padding and slot settings.
 * StackOnScreen() puts a stack at (100, 50) on a canvas, so the expected positions of the tests
 * that use it start from that corner. Cached geometry is read after Frame(), because properties
 * are set first and the pass turns them into positions. Expected text sizes come from the default
 * font itself, so they follow its metrics instead of being fixed numbers.
 */
#include "runtime/ui/CanvasPanel.h"
#include "runtime/ui/CompositeWidget.h"
#include "runtime/ui/FontAsset.h"
#include "runtime/ui/ImageLeafWidget.h"
#include "runtime/ui/ScrollContainer.h"
#include "runtime/ui/SizeBox.h"
#include "runtime/ui/StackPanel.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/DrawSurface.h"
#include "tests/runtime/ui/UiTestSupport.h"

namespace {

class WidgetLayoutTest : public UiTest {
 protected:
  // The widget is not attached to anything yet; it takes part in layout once the caller adds it to
  // a panel.
  TextWidget* Text(const char16_t* text, float size) {
    auto* widget = Make<TextWidget>();
    widget->SetText(DisplayText(WideText(text)));
    widget->SetFontSize(size);
    return widget;
  }
  // The panel on the screen, top-left aligned so it keeps its desired size.
  StackPanel* StackOnScreen() {
    auto* canvas = Make<CanvasPanel>();
    auto* stack = Make<StackPanel>();
    // AddChild() hands back the general slot type, while position and auto-size belong to the
    // canvas's own slot kind, hence the cast.
    auto* slot = CastObject<FreePlacementSlot>(canvas->AddChild(stack));
    slot->SetPosition({100, 50});
    // Without auto-size the slot would impose its own size on the stack, and the tests could not
    // tie the stack's extent to its content.
    slot->SetAutoSize(true);
    canvas->AddToScreen(0);
    return stack;
  }
};

TEST_F(WidgetLayoutTest, DefaultFontMeasuresWithRealMetrics) {
  FontAsset* font = GetDefaultFont();
  ASSERT_NE(font, nullptr) << "the font asset under data/fonts and its font file";
  // DejaVu Sans: ascent 0.928 em + descent 0.236 em.
  EXPECT_NEAR(font->GetLineHeight(20), 23.28f, 0.1f);
  // The same word once and doubled, so the width check needs no fixed pixel count. Only the lower
  // bound of 30 is absolute.
  const WidgetVector2 one = font->MeasureText(u"Menu", 20);
  const WidgetVector2 twice = font->MeasureText(u"MenuMenu", 20);
  EXPECT_GT(one.X, 30);
  EXPECT_NEAR(twice.X, 2 * one.X, 0.01f) << "unhinted advances add up";
  EXPECT_NEAR(font->MeasureText(u"Menu", 40).X, 2 * one.X, 0.01f) << "sizes scale linearly";
  // One line break gives two lines, and the height is exactly two line heights with no extra gap
  // between them.
  EXPECT_EQ(font->MeasureText(u"a\nbb", 20).Y, 2 * font->GetLineHeight(20));
  // Empty text measures (0, 0), so it does not even take one line's height.
  EXPECT_EQ(font->MeasureText(u"", 20), (WidgetVector2{}));
  // The draw surface measures with the same metric.
  DrawSurface surface(1280, 720);
  // A null font stands for the default font here, and scale 1 corresponds to kBaseFontSize.
  EXPECT_EQ(surface.MeasureText(u"Menu", nullptr, 1.0f), font->MeasureText(u"Menu", DrawSurface::kBaseFontSize));
}

TEST_F(WidgetLayoutTest, StackOfThreeTextsFollowsTheFontMetrics) {
  FontAsset* font = GetDefaultFont();
  ASSERT_NE(font, nullptr);
  StackPanel* stack = StackOnScreen();
  TextWidget* texts[] = {Text(u"Start", 26), Text(u"Settings", 20), Text(u"Quit", 28)};
  // The padding order is left, top, right, bottom. Left 5 gives X = 100 + 5 = 105, and top 3 with
  // bottom 2 adds 5 to the height of each entry.
  for (TextWidget* text : texts) stack->AddChild(text)->SetPadding(5, 3, 0, 2);
  Frame();
  // Starts at the stack's top edge, the 50 set in StackOnScreen(), and then runs down entry by
  // entry as the stack should.
  float y = 50;
  float widest = 0;
  for (TextWidget* text : texts) {
    const WidgetVector2 m = font->MeasureText(text->GetText().GetText().View(), text->FontSize);
    EXPECT_EQ(text->ReadPairA(), m);
    const WidgetGeometry& g = text->GetCachedGeometry();
    EXPECT_FLOAT_EQ(g.Position.Y, y + 3);
    EXPECT_FLOAT_EQ(g.Position.X, 105);
    EXPECT_FLOAT_EQ(g.Size.Y, m.Y);
    // The next entry begins below this one's top padding, text height and bottom padding.
    y += 3 + m.Y + 2;
    widest = std::max(widest, m.X + 5);
  }
  // Subtracting the starting 50 leaves the summed heights with padding, which is the stack's own
  // measured height.
  EXPECT_FLOAT_EQ(stack->ReadPairA().Y, y - 50);
  EXPECT_FLOAT_EQ(stack->ReadPairA().X, widest) << "a menu is as wide as its widest entry";

  // A new font size shows in the next pass.
  texts[1]->SetFontSize(40);
  Frame();
  // Size 40 replaces the 20 given at creation; the measured size is read after the second pass.
  EXPECT_EQ(texts[1]->ReadPairA(), font->MeasureText(u"Settings", 40));
}

TEST_F(WidgetLayoutTest, CollapsedTakesNoSpaceHiddenKeepsIt) {
  struct Case {
    uint8_t visibility;
    bool keepsSpace;
  };
  // Only visibility 1 gives its space away. Value 2 keeps its space although it is not visible,
  // which is why the two properties are checked apart.
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{3, true}, Case{4, true}}) {
    StackPanel* stack = StackOnScreen();
    TextWidget* first = Text(u"One", 20);
    TextWidget* middle = Text(u"Two", 20);
    TextWidget* last = Text(u"Three", 20);
    stack->AddChild(first);
    // The padding sits on the middle entry so that the test can tell whether it disappears along
    // with the text or stays.
    stack->AddChild(middle)->SetPadding(0, 10, 0, 10);
    stack->AddChild(last);
    middle->SetVisibility(c.visibility);
    Frame();
    const float lineHeight = first->ReadPairA().Y;
    // With space kept, the last entry starts two lines and 10 + 10 of padding below the first.
    // With the middle collapsed its padding goes too, leaving one line.
    const float expected = c.keepsSpace ? lineHeight * 2 + 20 : lineHeight;
    EXPECT_FLOAT_EQ(last->GetCachedGeometry().Position.Y - first->GetCachedGeometry().Position.Y, expected)
        << "visibility " << int(c.visibility);
    EXPECT_EQ(middle->IsVisible(), c.visibility != 1 && c.visibility != 2);
    // The stack's parent is the canvas, so this takes the whole canvas off the screen before the
    // next case puts up its own.
    stack->GetParentWidget()->RemoveWidgetFromParent();
  }
}

TEST_F(WidgetLayoutTest, AlignmentPaddingAndTheSingleChildPanels) {
  StackPanel* stack = StackOnScreen();
  // Orientation 0 stacks from top to bottom: the box fills Y 50 to 90 and the composite starts at
  // 90.
  stack->Orientation = 0;
  auto* box = Make<SizeBox>();
  // The overrides fix the box at 300 by 40 whatever its child measures, which gives the small
  // image room to be aligned in.
  box->SetWidthOverride(300);
  box->SetHeightOverride(40);
  auto* image = Make<ImageLeafWidget>();
  image->SetImageSize({20, 10});
  PanelSlot* imageSlot = box->AddChild(image);
  imageSlot->SetHorizontalAlignment(WidgetAlignment_Centre);
  imageSlot->SetVerticalAlignment(WidgetAlignment_End);
  stack->AddChild(box);

  auto* composite = Make<CompositeWidget>();
  // The padding adds to the content's size: 50 + 8 + 8 = 66 wide and 12 + 4 + 4 = 20 high.
  composite->ContentPadding = {8, 4, 8, 4};
  auto* label = Make<ImageLeafWidget>();
  label->SetImageSize({50, 12});
  composite->AddChild(label)->SetHorizontalAlignment(WidgetAlignment_Start);
  stack->AddChild(composite)->SetHorizontalAlignment(WidgetAlignment_End);
  Frame();

  EXPECT_EQ(box->ReadPairA(), (WidgetVector2{300, 40}));
  // Centred across: (300 - 20) / 2 = 140. At the end downwards: 40 - 10 = 30. Both are added to
  // the stack's corner at (100, 50).
  EXPECT_EQ(image->GetCachedGeometry().Position, (WidgetVector2{100 + 140, 50 + 30}));
  EXPECT_EQ(image->GetCachedGeometry().Size, (WidgetVector2{20, 10}));
  EXPECT_EQ(composite->ReadPairA(), (WidgetVector2{66, 20}));
  // Right-aligned in a 300-wide stack.
  EXPECT_EQ(composite->GetCachedGeometry().Position, (WidgetVector2{100 + 300 - 66, 90}));
  // The label starts inside the composite's left padding of 8 and top padding of 4, so Y is 90 + 4
  // = 94.
  EXPECT_EQ(label->GetCachedGeometry().Position, (WidgetVector2{100 + 300 - 66 + 8, 94}));
  EXPECT_EQ(image->GetSlot()->ReadPairB(), (WidgetVector2{20, 10}));
}

TEST_F(WidgetLayoutTest, CanvasPlacesByPositionAlignmentAndSize) {
  auto* canvas = Make<CanvasPanel>();
  canvas->AddToScreen(0);
  auto* image = Make<ImageLeafWidget>();
  auto* slot = CastObject<FreePlacementSlot>(canvas->AddChild(image));
  slot->SetPosition({640, 360});
  slot->SetSize({200, 100});
  // The alignment is a fraction of the widget's own size that is taken off the position: 640 - 0.5
  // * 200 = 540 and 360 - 0.5 * 100 = 310.
  slot->SetAlignment({0.5f, 0.5f});
  auto* autoSized = Make<ImageLeafWidget>();
  autoSized->SetImageSize({64, 32});
  auto* autoSlot = CastObject<FreePlacementSlot>(canvas->AddChild(autoSized));
  autoSlot->SetPosition({10, 20});
  // Auto-size makes the slot take the image's 64 by 32 in place of a size set on the slot.
  autoSlot->SetAutoSize(true);
  Frame();
  EXPECT_EQ(canvas->GetCachedGeometry().Size, (WidgetVector2{1280, 720})) << "the screen's size, headless";
  EXPECT_EQ(image->GetCachedGeometry().Position, (WidgetVector2{540, 310}));
  EXPECT_EQ(image->GetCachedGeometry().Size, (WidgetVector2{200, 100}));
  EXPECT_EQ(autoSized->GetCachedGeometry().Size, (WidgetVector2{64, 32}));
  // The render transform changes what is painted, never the layout.
  image->SetRenderScale({2, 2});
  image->SetVector2B({30, 0});
  // A second pass is needed here; otherwise the check would only read geometry cached before the
  // transform was set.
  Frame();
  EXPECT_EQ(image->GetCachedGeometry().Position, (WidgetVector2{540, 310}));
}

// Only a canvas slot holds a size of its own; any other slot, or none, answers (0, 0).
TEST_F(WidgetLayoutTest, TheSlotSizeIsThatOfACanvasSlotOnly) {
  auto* canvas = Make<CanvasPanel>();
  auto* stack = Make<StackPanel>();
  auto* placed = Make<ImageLeafWidget>();
  auto* stacked = Make<ImageLeafWidget>();
  auto* loose = Make<ImageLeafWidget>();
  CastObject<FreePlacementSlot>(canvas->AddChild(placed))->SetSize({200, 100});
  canvas->AddChild(stack);
  stack->AddChild(stacked)->SetPadding(5, 5, 5, 5);
  // No Frame() has run and the canvas is not on the screen: the answer comes from the slot's
  // settings, not from layout.
  EXPECT_EQ(placed->GetSlotSizeOrZero(), (WidgetVector2{200, 100}));
  EXPECT_EQ(stacked->GetSlotSizeOrZero(), (WidgetVector2{0, 0}));
  EXPECT_EQ(loose->GetSlotSizeOrZero(), (WidgetVector2{0, 0}));
  EXPECT_EQ(stack->GetSlotSizeOrZero(), (WidgetVector2{100, 30})) << "the canvas slot's default size";
}

TEST_F(WidgetLayoutTest, ScrollContainerMovesItsContentByTheOffset) {
  auto* canvas = Make<CanvasPanel>();
  canvas->AddToScreen(0);
  auto* scroll = Make<ScrollContainer>();
  auto* slot = CastObject<FreePlacementSlot>(canvas->AddChild(scroll));
  slot->SetSize({200, 100});
  // Five rows of 40 make 200 of content in a view 100 high, so the furthest offset is 200 - 100 =
  // 100.
  for (int i = 0; i < 5; ++i) {
    auto* row = Make<ImageLeafWidget>();
    row->SetImageSize({200, 40});
    scroll->AddChild(row);
  }
  scroll->SetScrollOffset(50);
  Frame();
  // Row 1 lies at 40 in the content, and the offset of 50 moves it to 40 - 50 = -10, partly above
  // the view.
  EXPECT_FLOAT_EQ(scroll->GetChildAt(1)->GetCachedGeometry().Position.Y, -10);
  EXPECT_FLOAT_EQ(scroll->GetScrollOffsetOfEnd(), 100);
}

}  // namespace

namespace {

TEST_F(WidgetLayoutTest, FontRecordsAndWholePixelMetrics) {
  FontAsset* font = GetDefaultFont();
  ASSERT_NE(font, nullptr);
  TextWidget* text = Text(u"Shrink", 30);
  FontRecord record = text->GetFontRecord();
  EXPECT_EQ(record.Size, 30);
  // The record is a copy, so these edits reach the widget only through SetFontRecord().
  record.Size -= 1;
  record.LookupByte = 7;
  text->SetFontRecord(record);
  EXPECT_EQ(text->GetFontRecord(), record);
  // Measuring through the record must agree with the font at the reduced size, 30 - 1 = 29.
  EXPECT_EQ(MeasureText(u"Shrink", record), font->MeasureText(u"Shrink", 29));

  // The glyph metrics add up to the text's width within a pixel a glyph.
  int32_t width = 0;
  // Zero marks that no glyph has come before, so the first letter gets no kerning.
  char32_t previous = 0;
  for (char16_t c : std::u16string(u"Menu")) {
    if (previous) width += font->GetKerning(20, previous, c);
    const GlyphMetrics m = font->GetGlyphMetrics(20, c, 0);
    // The left bearing and the rest of the advance together carry the pen from one glyph to the
    // next.
    width += m.LeftBearing + m.RestOfAdvance;
    previous = c;
  }
  // Whole-pixel metrics can drift from the unrounded width, so the four letters of the word get a
  // tolerance of 4.
  EXPECT_NEAR(static_cast<float>(width), font->MeasureText(u"Menu", 20).X, 4.0f);
  // The unrounded height at this size is about 23.28, and the pixel version gives 23.
  EXPECT_EQ(font->GetLineHeightPixels(20), 23);
  EXPECT_GT(font->GetGlyphMetrics(20, U'M', 0).RestOfAdvance, 0);
}

}  // namespace

namespace {

TEST_F(WidgetLayoutTest, AWrappingTextBreaksAtSpacesToItsWidth) {
  FontAsset* font = GetDefaultFont();
  ASSERT_NE(font, nullptr);
  // Widths are measured from the font so that the cases sit right at the wrapping limit: exact
  // fit, one unit short and half a word.
  const float word = font->MeasureText(u"alpha", 20).X;
  const float two = font->MeasureText(u"alpha beta", 20).X;
  struct Case {
    const char16_t* text;
    float width;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"alpha beta gamma", 0, u"alpha beta gamma"},          // no width: unchanged
      {u"alpha beta gamma", two, u"alpha beta\ngamma"},        // an exact fit stays on the line
      {u"alpha beta gamma", two - 1, u"alpha\nbeta\ngamma"},
      {u"alpha beta", word / 2, u"alpha\nbeta"},               // a word wider than the width keeps its line
      {u"alpha beta\ngamma", 1000, u"alpha beta\ngamma"},      // existing breaks stay
      {u"", 50, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(font->WrapText(c.text, 20, c.width), c.expected) << c.width;

  // The widget wraps to its laid-out width once it has one, and to WrapWidth when that is set.
  auto* canvas = Make<CanvasPanel>();
  TextWidget* text = Text(u"alpha beta gamma", 20);
  // One unit of slack beyond "alpha beta" keeps those two words on a line while "gamma" still has
  // to wrap.
  CastObject<FreePlacementSlot>(canvas->AddChild(text))->SetSize({two + 1, 100});
  canvas->AddToScreen(0);
  Frame();
  EXPECT_EQ(text->GetShownText(), u"alpha beta gamma") << "no wrap unless asked";
  text->SetAutoWrap(true);
  Frame();
  EXPECT_EQ(text->GetShownText(), u"alpha beta\ngamma");
  EXPECT_NEAR(text->GetDesiredSize().Y, 2 * font->GetLineHeight(20), 0.01f);
  // WrapWidth takes precedence over the wider laid-out width, and the shown text follows without
  // another Frame(). At one word's width each word gets its own line.
  text->WrapWidth = word;
  EXPECT_EQ(text->GetShownText(), u"alpha\nbeta\ngamma");
}

}  // namespace
