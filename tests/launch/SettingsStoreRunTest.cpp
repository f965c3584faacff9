// Black-box run of the settings on an ordinary level: the menu escape (Tab) opens the escape
// menu, Down and Enter follow its settings entry, Down to a two-state row and Right change it, and
// back leaves. The user's configuration folder then holds the changed value, nothing is written
// into the data folder, and a second run with the same folder shows the value in the area.
#include "GridwalkProcess.h"
#include "LaunchTestSupport.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/assets/ImageFile.h"

namespace {

// The light pixels of the frame limit row's value box in a capture (-1 when it cannot be read).
int ValueBoxPixels(const std::string& file) {
  std::string problem;
  cairo_surface_t* surface = ReadPngSurface(file, problem);
  if (!surface) return -1;
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  int count = 0;
  for (int y = 335; y < 354; ++y)
    for (int x = 620; x < 700; ++x) {
      uint32_t pixel;
      std::memcpy(&pixel, data + y * stride + 4 * x, 4);
      count += ((pixel >> 16) & 0xFF) > 100 && ((pixel >> 8) & 0xFF) > 100 ? 1 : 0;
    }
  cairo_surface_destroy(surface);
  return count;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class SettingsStoreRunTest : public ::testing::Test {
 protected:
  // One run in the folder's root (its home and configuration folders) with the keys; the
  // capture's path.
  std::string Run(const std::filesystem::path& root, const std::string& keys, int frames, int captureFrame) {
    std::filesystem::create_directories(root / "saves");
    std::ofstream(root / "keys.input") << keys;
    const std::string shot = (root / ("shot" + std::to_string(++runs) + ".png")).string();
    const GridwalkResult result =
        RunGridwalk({"-console", "-fixed-seed", "-fixed-dt=0.1", "-frames=" + std::to_string(frames),
                     "-save-dir=" + (root / "saves").string(), "-capture=" + shot,
                     "-capture-frame=" + std::to_string(captureFrame), "-map=MoverYard",
                     "-input=" + (root / "keys.input").string()},
                    root, 60);
    EXPECT_EQ(result.code, 0) << result.out << result.err;
    return shot;
  }
  // Opens the settings area from the escape menu; seven rows down is the frame limit (two states).
  static std::string OpenSettings() { return "10 Tab 1\n11 Tab 0\n20 Down 1\n21 Down 0\n30 Enter 1\n31 Enter 0\n"; }
  static std::string DownToTheTwoStateRow() {
    std::string keys;
    for (int i = 0; i < 7; ++i) keys += std::to_string(42 + 4 * i) + " Down 1\n" + std::to_string(43 + 4 * i) + " Down 0\n";
    return keys;
  }

  TempDir folder{"gw-settingsstore"};
  int runs = 0;
};

TEST_F(SettingsStoreRunTest, AChangedRowIsStoredInTheUserFolderAndTheNextRunShowsIt) {
  const std::filesystem::path changed = folder.Path() / "changed";
  const std::filesystem::path fresh = folder.Path() / "fresh";
  const std::string keys = OpenSettings() + DownToTheTwoStateRow() + "80 Right 1\n81 Right 0\n90 BackSpace 1\n91 BackSpace 0\n";
  const std::string stepped = Run(changed, keys, 102, 85);
  const std::string before = Run(folder.Path() / "before", OpenSettings() + DownToTheTwoStateRow(), 87, 85);
  EXPECT_NE(ValueBoxPixels(stepped), ValueBoxPixels(before)) << "the focused row shows its new value";
  const std::filesystem::path options = changed / "config" / "gridwalk" / "options.ini";
  ASSERT_TRUE(std::filesystem::exists(options));
  EXPECT_NE(ReadFile(options).find("RuntimeFlag=1"), std::string::npos) << "the changed value is stored";

  // A second run with that folder opens the area on the stored value; a fresh folder does not.
  const std::string again = Run(changed, OpenSettings(), 52, 50);
  const std::string plain = Run(fresh, OpenSettings(), 52, 50);
  EXPECT_NE(ReadFile(fresh / "config" / "gridwalk" / "options.ini").find("RuntimeFlag=0"), std::string::npos);
  EXPECT_GT(ValueBoxPixels(plain), 0);
  EXPECT_NE(ValueBoxPixels(again), ValueBoxPixels(plain)) << "the area shows the stored value";
  // The data folder holds no user file.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(GW_SOURCE_DIR) / "data" / "config" / "options.ini"));
}

}  // namespace
