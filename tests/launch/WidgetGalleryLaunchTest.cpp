// Black-box runs of the widget gallery: scripted mouse input steps its selector, and the capture
// shows the lit pips, the atlas cell and the wrapped items; the run repeats byte for byte.
#include "GridwalkProcess.h"
#include "LaunchTestSupport.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class WidgetGalleryLaunchTest : public ::testing::Test {
 protected:
  std::string Capture(const std::string& name, const std::string& input) {
    const std::filesystem::path run = folder.Path() / name;
    std::filesystem::create_directories(run / "saves");
    std::vector<std::string> arguments = {"-console", "-fixed-seed", "-fixed-dt=0.05", "-frames=13",
                                          "-show-widget=WidgetGallery", "-capture=" + (run / "shot.png").string(),
                                          "-capture-frame=12", "-save-dir=" + (run / "saves").string()};
    if (!input.empty()) {
      std::ofstream(run / "gallery.input") << input;
      arguments.push_back("-input=" + (run / "gallery.input").string());
    }
    const GridwalkResult result = RunGridwalk(arguments, run, 30);
    EXPECT_EQ(result.code, 0) << result.out << result.err;
    return (run / "shot.png").string();
  }
  TempDir folder{"gw-widgetgallery"};
};

// The pointer goes to the selector's right half and clicks twice (the shipped gallery input).
const char* const kClicks =
    "2 MouseX 440\n2 MouseY 155\n6 LeftMouseButton 1\n7 LeftMouseButton 0\n8 LeftMouseButton 1\n9 LeftMouseButton 0\n";

TEST_F(WidgetGalleryLaunchTest, TwoClicksStepTheSelectorAndTheCaptureShowsTheWidgets) {
  const std::string clicked = Capture("clicked", kClicks);
  const std::string again = Capture("again", kClicks);
  const std::string still = Capture("still", "");
  EXPECT_EQ(ReadFile(clicked), ReadFile(again)) << "the same run draws the same picture";
  EXPECT_NE(ReadFile(clicked), ReadFile(still)) << "the clicks changed the selector's text";

  cairo_surface_t* image = cairo_image_surface_create_from_png(clicked.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  auto red = [&](int x, int y) { return (reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 16) & 0xFF; };
  // Five pips from x = 295, 26 apart: the first two lit (warm), the others dark.
  for (int pip = 0; pip < 5; ++pip) {
    const uint32_t r = red(305 + 26 * pip, 217);
    if (pip < 2) {
      EXPECT_GT(r, 200u) << pip;
    } else {
      EXPECT_LT(r, 100u) << pip;
    }
  }
  // The wrap panel's five 40-wide items in 100: two, two and one on three lines.
  EXPECT_GT(red(280, 450), 200u);  // line 1, item 1 (orange)
  EXPECT_GT(red(280, 500), 200u);  // line 3, item 5 (light)
  EXPECT_LT(red(320, 500), 100u);  // line 3 holds one item
  cairo_surface_destroy(image);
}

}  // namespace
