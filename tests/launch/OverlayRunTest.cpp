// Black-box runs of the player's screen overlay on the shipped ordinary level: with a data copy
// whose overlay class switches the status lines on, the capture shows the centred, outlined
// lines and the player marker ahead of the character's view; a scripted pause adds the pause
// layer's shade, and the overlay's own pause key, heard while the menu is up, takes it away.
#include "GridwalkProcess.h"
#include "LaunchTestSupport.h"

#include <cairo.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "runtime/assets/ImageFile.h"

namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// The captured picture's pixels (opaque: the capture paints a background first).
class Picture {
 public:
  explicit Picture(const std::string& file) {
    std::string problem;
    surface_ = ReadPngSurface(file, problem);
    EXPECT_NE(surface_, nullptr) << problem;
  }
  ~Picture() {
    if (surface_) cairo_surface_destroy(surface_);
  }
  bool Valid() const { return surface_ != nullptr; }
  int Width() const { return cairo_image_surface_get_width(surface_); }
  Rgb At(int x, int y) const {
    const auto* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    uint32_t pixel;
    std::memcpy(&pixel, row + 4 * x, 4);
    return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF)};
  }

 private:
  cairo_surface_t* surface_ = nullptr;
};

bool IsWhite(Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; }

struct OverlayRunTest : testing::Test {
  TempDir folder;
  std::filesystem::path data;
  void SetUp() override {
    data = folder.Path() / "data";
    std::filesystem::copy(std::filesystem::path(GW_SOURCE_DIR) / "data", data, std::filesystem::copy_options::recursive);
    const std::filesystem::path overlay = data / "ui" / "GameOverlay.json";
    const std::string text = ReadFile(overlay.string());
    const std::string changed = std::regex_replace(text, std::regex("\"defaults\": \\{"), "\"defaults\": {\"ShowStatusLines\": true, ");
    ASSERT_NE(changed, text);
    std::ofstream(overlay) << changed;
  }
  std::string Capture(const std::string& name, const std::string& script) {
    const std::string shot = (folder.Path() / (name + ".png")).string();
    std::vector<std::string> arguments = {"-console", "-fixed-seed", "-fixed-dt=0.1", "-frames=32", "-map=MoverYard",
                                          "-data-dir=" + data.string(), "-capture=" + shot, "-capture-frame=30"};
    if (!script.empty()) {
      const std::filesystem::path file = folder.Path() / (name + ".input");
      std::ofstream(file) << script;
      arguments.push_back("-input=" + file.string());
    }
    const GridwalkResult run = RunGridwalk(arguments, folder.Path());
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_THAT(run.out, testing::Not(testing::HasSubstr("Error"))) << run.out;
    return shot;
  }
};

TEST_F(OverlayRunTest, TheOrdinaryLevelShowsCentredOutlinedStatusLinesAndThePlayerMarker) {
  const Picture picture(Capture("plain", ""));
  ASSERT_TRUE(picture.Valid());
  // The first line's band: white text, centred on the screen, with a black outline beside it.
  int left = picture.Width(), right = -1;
  bool outlined = false;
  for (int y = 40; y < 62; ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const Rgb c = picture.At(x, y);
      if (IsWhite(c)) left = std::min(left, x), right = std::max(right, x);
      outlined = outlined || (c.r < 8 && c.g < 8 && c.b < 8);
    }
  ASSERT_GE(right, 0) << "no status line";
  EXPECT_NEAR((left + right) / 2.0, picture.Width() / 2.0, 4.0) << left << " .. " << right;
  EXPECT_TRUE(outlined);
  // The marker, the marker height ahead of the character's eye: the screen's centre, in its colour.
  const Rgb marker = picture.At(640, 360);
  EXPECT_GT(marker.r, 230);
  EXPECT_GT(marker.g, 190);
  EXPECT_LT(marker.b, 90);
  // The status display's bars: the front three slots, 230 px apart from the bottom left, each of
  // five segments in the segment colour with gaps between them.
  for (int y : {656, 426, 196}) {
    const Rgb segment = picture.At(30, y), gap = picture.At(43, y);
    EXPECT_GT(segment.g, 180) << y;
    EXPECT_LT(segment.r, 120) << y;
    EXPECT_LT(gap.g, 60) << y << ": the gap between two segments";
  }
}

TEST_F(OverlayRunTest, AScriptedPauseAddsThePauseLayersShadeAndTheOverlaysPauseKeyTakesItAway) {
  const Picture plain(Capture("plain", ""));
  const Picture paused(Capture("paused", "10 Escape 1\n11 Escape 0\n"));
  // With the pause menu up the overlay hears the menu keys: its pause key closes the menu again.
  const Picture resumed(Capture("resumed", "10 Escape 1\n11 Escape 0\n20 P 1\n21 P 0\n"));
  ASSERT_TRUE(plain.Valid() && paused.Valid() && resumed.Valid());
  // A corner that nothing but the background and the shade reach.
  const Rgb before = plain.At(20, 700), after = paused.At(20, 700), again = resumed.At(20, 700);
  EXPECT_LT(after.r + after.g + after.b, before.r + before.g + before.b - 20)
      << before.r << "," << before.g << "," << before.b << " -> " << after.r << "," << after.g << "," << after.b;
  EXPECT_EQ(again.r + again.g + again.b, before.r + before.g + before.b) << "the shade went with the pause";
}

}  // namespace
