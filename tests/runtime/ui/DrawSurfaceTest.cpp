/*
 * Checks the draw lists that a DrawSurface records and the pictures painted from such lists. Calls
 * on a surface append entries in call order, using the colour or projection set before them, and
 * the painter replays the entries onto a cairo image. The tests look either at the entries or at
 * single pixels, which cairo stores as 32-bit values in the order alpha, red, green, blue.
 * Overlays and widgets reach the picture through UiApplication, so those tests run a frame before
 * they paint. An image from PaintScreenImage belongs to the caller, who destroys it.
 */
#include "runtime/ui/DrawSurface.h"

#include <cairo.h>

#include <cmath>

#include "runtime/ui/ScreenCapture.h"
#include "runtime/render/TextureAsset.h"
#include "runtime/ui/FontAsset.h"
#include "runtime/ui/ImageLeafWidget.h"
#include "runtime/ui/ScreenOverlayBase.h"
#include "runtime/ui/WidgetPainter.h"
#include "runtime/ui/WorldWidgetPart.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/ViewingObject.h"
#include "tests/runtime/ui/UiTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

// Records three entries a frame, a text, a line and a box outline, and counts its calls; the
// overlay test relies on that number and on the text coming first.
class UiTestOverlay : public ScreenOverlayBase {
  GW_CLASS(UiTestOverlay, ScreenOverlayBase)
 public:
  int draws = 0;
  void DrawOverlay(DrawSurface& surface) override {
    ++draws;
    surface.SetColour({1, 1, 0, 1});
    // Measured with the same font and scale as the DrawText below, or the right edge would not
    // come out at W.
    const WidgetVector2 size = surface.MeasureText(u"Score", nullptr, 1.5f);
    // Right-aligned as the status lines are: x = W - w.
    surface.DrawText(u"Score", nullptr, {surface.GetViewportSize().X - size.X, 10}, 1.5f);
    // Spans the full width at y 700 and is 3 thick, so the pixel at (640, 700) is covered for the
    // painting check.
    surface.DrawLine({0, 700}, {1280, 700}, 3);
    surface.DrawBoxOutline({10, 10}, {100, 50});
  }
};

using DrawSurfaceTest = UiTest;

TEST_F(DrawSurfaceTest, EveryCallIsRecordedWithTheCurrentColour) {
  DrawSurface surface(1280, 720);
  surface.SetColour(DrawSurface::GetNamedColour("Red"));
  surface.DrawText(u"Hi", nullptr, {5, 6}, 2);
  surface.DrawPolygon({100, 100}, 20, 8);
  // A new colour touches later entries only: entry 0 stays red, while the material rectangle at
  // index 3 takes this half-transparent green.
  surface.SetColour({0, 1, 0, 0.5f});
  surface.DrawScreenItem(nullptr, {0, 0}, {64, 64}, {0, 0}, {1, 1}, {1, 1, 1, 1});
  surface.DrawMaterialRect(nullptr, {1, 2}, {3, 4});
  ScreenTextItem text;
  text.Text = DisplayText(WideText(u"Item"));
  text.Position = {7, 8};
  surface.DrawItem(text);
  ScreenTileItem tile;
  tile.Size = {16, 16};
  tile.Colour = {0, 0, 1, 1};
  surface.DrawItem(tile);
  // Six calls give six entries: 0 text, 1 polygon, 2 screen item, 3 material rectangle, 4 text
  // item, 5 tile. The tile is recorded as a ScreenItem and keeps its own blue instead of the
  // surface's green.
  const std::vector<DrawListEntry>& list = surface.GetDrawList();
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[4].Op, DrawOp::TextItem);
  EXPECT_EQ(list[4].Text, WideText(u"Item"));
  EXPECT_EQ(list[5].Op, DrawOp::ScreenItem);
  EXPECT_EQ(list[5].Colour, (LinearColour{0, 0, 1, 1}));
  EXPECT_EQ(list[5].Blend, 2);
  EXPECT_EQ(list[0].Op, DrawOp::Text);
  EXPECT_EQ(list[0].Text, WideText(u"Hi"));
  EXPECT_EQ(list[0].Colour, (LinearColour{1, 0, 0, 1}));
  EXPECT_EQ(list[0].Size, surface.MeasureText(u"Hi", nullptr, 2));
  // The polygon's last two arguments, 20 and 8, are kept in the Size of its entry.
  EXPECT_EQ(list[1].Size, (WidgetVector2{20, 8}));
  EXPECT_EQ(list[2].Blend, 2) << "the default blend";
  EXPECT_EQ(list[3].Colour, (LinearColour{0, 1, 0, 0.5f}));
  // An unknown name gives a default colour instead of failing.
  EXPECT_EQ(DrawSurface::GetNamedColour("NoSuchColour"), (LinearColour{}));
  EXPECT_NE(DrawSurface::GetOverlayFontA(), nullptr);
}

TEST_F(DrawSurfaceTest, ATextItemDrawsAtThePositionItIsGiven) {
  DrawSurface surface(1280, 720);
  // Black on purpose: the item is magenta, so an entry that took the surface's colour would stand
  // out.
  surface.SetColour({0, 0, 0, 1});
  ScreenTextItem item({3, 4}, {1, 0, 1, 1});
  EXPECT_EQ(item.Layout.Position, (WidgetVector2{3, 4})) << "the layout starts from the position and colour";
  EXPECT_EQ(item.Layout.Colour, (LinearColour{1, 0, 1, 1}));
  EXPECT_EQ(item.SecondColour, ScreenTextItem::kFixedColour);
  EXPECT_EQ(item.ThirdColour, item.SecondColour);
  item.Text = DisplayText(WideText(u"Lap"));
  item.Scale = 2;
  item.Draw(surface, nullptr);  // the constructor's position
  item.Draw(surface, 50, 60);
  const WidgetVector2 moved{70, 80};
  item.Draw(surface, &moved);
  item.Draw(surface, nullptr);  // keeps the last one
  const std::vector<DrawListEntry>& list = surface.GetDrawList();
  ASSERT_EQ(list.size(), 4u);
  // A draw with a position moves the item for good, and a null position leaves it where it is,
  // which is why (70, 80) comes twice.
  const WidgetVector2 expected[] = {{3, 4}, {50, 60}, {70, 80}, {70, 80}};
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].Op, DrawOp::TextItem);
    EXPECT_EQ(list[i].Position, expected[i]) << i;
    EXPECT_EQ(list[i].Colour, (LinearColour{1, 0, 1, 1})) << "the item's colour, not the surface's";
    EXPECT_EQ(list[i].Blend, 2);
    EXPECT_EQ(list[i].Size, surface.MeasureText(u"Lap", nullptr, 2));
  }
}

TEST_F(DrawSurfaceTest, PointsProjectThroughThePlayersView) {
  ScreenProjection view;
  view.ViewLocation = {0, 0, 100};
  view.ViewRotation = Rotation(0, 90, 0);  // looking along +Y
  UiApplication::Get().SetPlayerView(0, view);
  // Read back from the application instead of using the local view, so the way through
  // SetPlayerView is covered too.
  const ScreenProjection used = UiApplication::Get().GetPlayerView(0);
  DrawSurface surface(1280, 720);
  surface.SetProjection(used);
  // 500 ahead at the eye's own height of 100, so it falls on the middle of the screen, 1280 / 2
  // and 720 / 2, at a depth of 500.
  const ProjectedPoint ahead = surface.ProjectPoint({0, 500, 100});
  EXPECT_NEAR(ahead.X, 640, 0.01f);
  EXPECT_NEAR(ahead.Y, 360, 0.01f);
  EXPECT_NEAR(ahead.Depth, 500, 0.01f);
  // 90 degrees across: a point as far to the right as it is ahead lands on the right edge.
  const ProjectedPoint edge = surface.ProjectPoint({-500, 500, 100});
  // The sideways distance over the depth is 500 / 500 = 1, a full half width of 640 from the
  // centre; fabs accepts either edge.
  EXPECT_NEAR(std::fabs(edge.X - 640), 640, 0.5f);
  // 50 above the eye. Screen y grows downwards, so a higher point has a y below 360.
  const ProjectedPoint above = surface.ProjectPoint({0, 500, 150});
  EXPECT_LT(above.Y, 360) << "up is up the screen";
  EXPECT_LE(surface.ProjectPoint({0, -500, 100}).Depth, ScreenProjection::kNearDepth) << "behind";
  // A marker value: a projection that fails must leave the output as it was, which the comparison
  // below shows.
  WidgetVector2 screen{-1, -1};
  EXPECT_FALSE(used.ProjectWorldToScreen({0, -500, 100}, screen));
  EXPECT_EQ(screen, (WidgetVector2{-1, -1}));
  EXPECT_TRUE(used.ProjectWorldToScreen({0, 500, 100}, screen));
}

TEST_F(DrawSurfaceTest, OverlayDrawsAfterTheWidgetsEachFrame) {
  auto* overlay = CreateObject<UiTestOverlay>();
  made_.push_back(overlay);
  UiApplication::Get().AddOverlay(0, overlay);
  auto* backdrop = Make<ImageLeafWidget>();
  backdrop->SetTint({0, 0, 1, 1});
  backdrop->AddToScreen(0);
  Frame();
  Frame();
  EXPECT_EQ(overlay->draws, 2);
  const std::vector<DrawListEntry>& list = UiApplication::Get().GetOverlayDrawList(0);
  // Two frames have run and there are still three entries, so the list starts afresh each frame
  // instead of growing.
  ASSERT_EQ(list.size(), 3u);
  // The text starts at 1280 - w and is w wide, so the sum is 1280 whatever the font measures.
  EXPECT_FLOAT_EQ(list[0].Position.X + list[0].Size.X, 1280);

  cairo_surface_t* image = PaintScreenImage(0);
  // The stride counts bytes and may exceed four times the width, so the row offset is added to the
  // byte pointer before the cast to pixels.
  const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image) + 700 * cairo_image_surface_get_stride(image));
  EXPECT_EQ(row[640], 0xFFFFFF00u) << "the overlay's yellow line lies over the blue widget";
  cairo_surface_destroy(image);

  // The overlay is not taken off the screen first: destroying it has to be enough for the next
  // frame to leave an empty list.
  Destroy(overlay);
  Frame();
  EXPECT_TRUE(UiApplication::Get().GetOverlayDrawList(0).empty());
}

TEST_F(DrawSurfaceTest, MissingPicturesAndFontsDrawNothingWithoutFailing) {
  auto* texture = CreateObject<TextureAsset>();
  made_.push_back(texture);
  texture->File = WideText(u"textures/no-such-picture.png");
  texture->Colour = {0, 1, 0, 1};
  EXPECT_EQ(texture->GetImageSurface(), nullptr);
  EXPECT_EQ(texture->GetImageSurface(), nullptr) << "tried once, not again every frame";
  auto* image = Make<ImageLeafWidget>();
  image->SetTexture(texture);
  image->AddToScreen(0);
  auto* font = CreateObject<FontAsset>();
  made_.push_back(font);
  font->File = WideText(u"fonts/no-such-font.ttf");
  EXPECT_FALSE(font->EnsureLoaded());
  // A font that cannot be loaded measures as zero, so callers get an empty size and need no check
  // of their own.
  EXPECT_EQ(font->MeasureText(u"abc", 20), (WidgetVector2{}));
  DrawSurface surface(100, 100);
  surface.DrawText(u"abc", font, {0, 0}, 1);
  surface.DrawScreenItem(nullptr, {0, 0}, {10, 10}, {}, {1, 1}, {1, 1, 1, 1});
  Frame();
  cairo_surface_t* painted = PaintScreenImage(0);
  cairo_t* cr = cairo_create(painted);
  // Replays the surface's list over the painted screen, so the text with the unloadable font and
  // the item without a picture go through the painter as well.
  PaintDrawList(cr, surface.GetDrawList());
  cairo_destroy(cr);
  auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(painted) + 360 * cairo_image_surface_get_stride(painted));
  cairo_surface_t* empty = PaintScreenImage(7);  // a player with nothing on the screen
  // Read from a picture without widgets, so the comparison needs no fixed background colour. The
  // value is copied out before the image is destroyed.
  const uint32_t background = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(empty))[0];
  cairo_surface_destroy(empty);
  EXPECT_EQ(row[640], background) << "the picture whose file does not load draws nothing";
  // A texture without a file is its plain colour.
  texture->File = WideText();
  // row points into this image's data, so it must not be read again until it is set from the new
  // image below.
  cairo_surface_destroy(painted);
  painted = PaintScreenImage(0);
  row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(painted) + 360 * cairo_image_surface_get_stride(painted));
  // The texture's colour {0, 1, 0, 1} as a pixel. No frame ran since File was emptied, so painting
  // picks up the change by itself.
  EXPECT_EQ(row[640], 0xFF00FF00u);
  cairo_surface_destroy(painted);
}

TEST_F(DrawSurfaceTest, WorldWidgetPartsArePaintedAtTheirProjectedPointOnlyWhenShownInFrontOfTheView) {
  TestWorld test;
  PlayerControl* control = test.world().CreateLocalPlayer(0)->GetPlayerControl();
  test.BeginPlay();
  test.Tick(0.1f);
  const ViewingObject* view = control->GetViewingObject();
  // The positions are built from the eye and its direction vectors, so the test does not depend on
  // where the player starts or looks.
  const Vector3 eye = view->GetViewLocation();
  const Vector3 ahead = view->GetViewRotation().GetForwardVector();
  const Vector3 right = view->GetViewRotation().GetRightVector();
  Actor* actor = test.Spawn<Actor>();
  struct Case {
    const char* name;
    Vector3 location;
    LinearColour colour;
    bool hidden;
  };
  // Sideways over forward distance gives 100 / 500 = 0.2, 100 / -500 = -0.2 and -150 / 400 =
  // -0.375. A part painted by mistake would therefore sit apart from the blue one and be found by
  // the scan below.
  const Case cases[] = {
      {"in front, off centre", eye + ahead * 500 + right * 100, {0, 0, 1, 1}, false},
      {"behind the view", eye - ahead * 500 + right * 100, {1, 0, 0, 1}, false},
      {"hidden in game", eye + ahead * 400 - right * 150, {0, 1, 0, 1}, true},
  };
  for (const Case& c : cases) {
    auto* part = CreateObject<WorldWidgetPart>(actor);
    part->SetWidgetClass(ImageLeafWidget::StaticClass());
    part->SetDrawSize({40, 20});
    // The cases hold world points, so this relies on the actor adding no offset or turn of its
    // own.
    part->SetRelativeLocation(c.location);
    part->SetHiddenInGame(c.hidden);
    // InitWidget makes the part's widget before the part is registered, so that its tint can be
    // set here.
    CastObject<ImageLeafWidget>(part->InitWidget())->SetTint(c.colour);
    part->RegisterComponent();
  }
  // A part without a widget is skipped too.
  CreateObject<WorldWidgetPart>(actor)->RegisterComponent();
  test.Tick(0.1f);

  Vector2 at;
  ASSERT_TRUE(control->ProjectWorldToScreen(cases[0].location, at));
  cairo_surface_t* image = PaintScreenImage(0);
  // Cuts the coordinates down to whole pixels and checks no bounds, so callers have to stay inside
  // the image. It reads whatever image points to at the time of the call.
  const auto pixel = [&](float x, float y) {
    const unsigned char* data = cairo_image_surface_get_data(image);
    return reinterpret_cast<const uint32_t*>(data + static_cast<int>(y) * cairo_image_surface_get_stride(image))[static_cast<int>(x)];
  };
  const uint32_t background = pixel(0, 0);
  EXPECT_EQ(pixel(at.x, at.y), 0xFF0000FFu) << "centred on the projected point";
  // A size of 40 by 20 reaches 20 and 10 from the centre, so offsets of 19 and 9 lie inside, and
  // 22 and 12 outside.
  EXPECT_EQ(pixel(at.x - 19, at.y - 9), 0xFF0000FFu);
  EXPECT_EQ(pixel(at.x + 19, at.y + 9), 0xFF0000FFu);
  EXPECT_EQ(pixel(at.x + 22, at.y), background) << "at its draw size";
  EXPECT_EQ(pixel(at.x, at.y - 12), background);
  int others = 0;
  for (int y = 0; y < cairo_image_surface_get_height(image); ++y)
    for (int x = 0; x < cairo_image_surface_get_width(image); ++x) {
      const uint32_t p = pixel(static_cast<float>(x), static_cast<float>(y));
      // Anything that is neither background nor the expected blue counts, so a blended pixel along
      // the part's edge would fail the check too.
      others += p != background && p != 0xFF0000FFu;
    }
  EXPECT_EQ(others, 0) << "the part behind the view and the hidden one paint nothing";
  cairo_surface_destroy(image);

  cairo_surface_t* other = PaintScreenImage(7);  // a player without a control sees no world
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(other) +
                                              static_cast<int>(at.y) * cairo_image_surface_get_stride(other))[static_cast<int>(at.x)],
            background);
  cairo_surface_destroy(other);
}

}  // namespace
