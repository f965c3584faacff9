// Black-box runs of the menu screens: on an ordinary level menu key D (Four) opens the unlock
// tree, drawn with its nodes and the connectors placed between them, key B (Two) the settings
// area with its rows (the arrows move its focused row, Enter follows it to the level sliders),
// and the overlay's escape (Tab) on an open menu closes it; the front-end
// level opens its main menu at start, whose Play row leads to the level choice. Each run captures the
// screen; the test compares the light pixels where the screens' titles and nodes stand.
#include "GridwalkProcess.h"
#include "LaunchTestSupport.h"

#include <cairo.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/assets/ImageFile.h"

namespace {

// The number of pixels in a box of a captured PNG that the test accepts (given red, green, blue);
// -1 when it cannot be read.
template <typename Accept>
int CountPixels(const std::string& file, int x0, int y0, int x1, int y1, Accept accept) {
  std::string problem;
  cairo_surface_t* surface = ReadPngSurface(file, problem);
  if (!surface) return -1;
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      uint32_t pixel;
      std::memcpy(&pixel, data + y * stride + 4 * x, 4);
      count += accept((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF) ? 1 : 0;
    }
  cairo_surface_destroy(surface);
  return count;
}

// Pixels whose channels all exceed the floor.
int PixelsAbove(const std::string& file, int floor, int x0, int y0, int x1, int y1) {
  return CountPixels(file, x0, y0, x1, y1, [floor](int r, int g, int b) { return r > floor && g > floor && b > floor; });
}
int BrightPixels(const std::string& file, int x0, int y0, int x1, int y1) { return PixelsAbove(file, 100, x0, y0, x1, y1); }

// Pixels tinted like the focused rows' gold (red well above blue).
int GoldPixels(const std::string& file, int x0, int y0, int x1, int y1) {
  return CountPixels(file, x0, y0, x1, y1, [](int r, int, int b) { return r > 100 && r > b + 40; });
}
int GreyPixels(const std::string& file, int x0, int y0, int x1, int y1) { return PixelsAbove(file, 80, x0, y0, x1, y1); }

class MenuKeysRunTest : public ::testing::Test {
 protected:
  // Runs to one frame past the capture and answers the PNG's path.
  std::string Capture(const std::string& name, const std::string& script, int frame, const std::string& map = "") {
    const std::filesystem::path run = folder.Path() / name;
    std::filesystem::create_directories(run / "saves");
    const std::string shot = (run / "shot.png").string();
    std::vector<std::string> arguments = {"-console", "-fixed-seed", "-fixed-dt=0.1",
                                          "-frames=" + std::to_string(frame + 2), "-save-dir=" + (run / "saves").string(),
                                          "-capture=" + shot, "-capture-frame=" + std::to_string(frame), "-map=" + (map.empty() ? std::string("MoverYard") : map)};
    if (!script.empty()) {
      std::ofstream(run / "keys.input") << script;
      arguments.push_back("-input=" + (run / "keys.input").string());
    }
    const GridwalkResult result = RunGridwalk(arguments, run, 60);
    EXPECT_EQ(result.code, 0) << result.out << result.err;
    EXPECT_TRUE(std::filesystem::exists(shot)) << result.out;
    return shot;
  }
  // The bands of the in-game menu's title (y 110) and the pause menu's (y 300).
  static int MenuTitle(const std::string& shot) { return BrightPixels(shot, 560, 80, 720, 140); }
  // The unlock tree's first node, at (608, 200) to (672, 264).
  static int NodeBox(const std::string& shot) { return GreyPixels(shot, 612, 204, 668, 260); }

  TempDir folder{"gw-menukeys"};
};

TEST_F(MenuKeysRunTest, MenuKeyDOpensTheUnlockTreeWithItsNodesAndConnectors) {
  const std::string plain = Capture("plain", "", 30);
  const std::string tree = Capture("tree", "10 Four 1\n11 Four 0\n", 30);
  EXPECT_GT(MenuTitle(tree), MenuTitle(plain) + 50) << "the tree's title is up";
  EXPECT_GT(NodeBox(tree), NodeBox(plain) + 500) << "and its first node";
  // The connector from the first node down to the left one crosses (560, 290).
  EXPECT_GT(PixelsAbove(tree, 40, 550, 280, 570, 300), PixelsAbove(plain, 40, 550, 280, 570, 300));
}

TEST_F(MenuKeysRunTest, MenuKeyBOpensTheSettingsAreaWithItsRowsFilledFromTheModel) {
  const std::string plain = Capture("plain", "", 30);
  const std::string settings = Capture("settings", "10 Two 1\n11 Two 0\n", 30);
  EXPECT_GT(MenuTitle(settings), MenuTitle(plain) + 50) << "the area's title is up";
  // The first row's selector shows the start size, right of the labels (x 640 to 900, y 160 to 190).
  EXPECT_GT(BrightPixels(settings, 640, 160, 900, 190), BrightPixels(plain, 640, 160, 900, 190) + 30);
  // The rows reach down past the middle of the screen.
  EXPECT_GT(BrightPixels(settings, 400, 400, 880, 470), BrightPixels(plain, 400, 400, 880, 470) + 30);
}

TEST_F(MenuKeysRunTest, TheArrowsMoveTheFocusedRowOfTheSettingsAreaAndEnterOnItsLastRowOpensTheLevelSliders) {
  const std::string open = Capture("settings", "10 Two 1\n11 Two 0\n", 30);
  const std::string down = Capture("down", "10 Two 1\n11 Two 0\n15 Down 1\n16 Down 0\n", 30);
  const std::string wrapped = Capture("wrapped", "10 Two 1\n11 Two 0\n15 Up 1\n16 Up 0\n", 30);
  const std::string sliders = Capture("sliders", "10 Two 1\n11 Two 0\n15 Up 1\n16 Up 0\n20 Enter 1\n21 Enter 0\n", 30);
  // The labels of the first row (y 160 to 183), the second (185 to 207) and the last (527 to 547).
  const auto first = [](const std::string& shot) { return GoldPixels(shot, 480, 160, 620, 183); };
  const auto second = [](const std::string& shot) { return GoldPixels(shot, 480, 185, 620, 207); };
  const auto last = [](const std::string& shot) { return GoldPixels(shot, 480, 527, 620, 547); };
  EXPECT_GT(first(open), 50) << "the area opens on its first row, focused";
  EXPECT_EQ(second(open), 0);
  EXPECT_GT(second(down), 50) << "Down moves the focus to the second row";
  EXPECT_EQ(first(down), 0) << "and takes it from the first";
  EXPECT_GT(last(wrapped), 50) << "Up from the first row wraps to the last";
  // Enter on it opens the level sliders: the first slider's value stands right of its bar, and
  // the area it left is off the screen.
  EXPECT_GT(BrightPixels(sliders, 736, 224, 758, 250), BrightPixels(open, 736, 224, 758, 250) + 10);
  EXPECT_EQ(last(sliders), 0) << "the settings area stays drawn beneath the sliders";
}

TEST_F(MenuKeysRunTest, TheOverlaysEscapeOnTheOpenSettingsAreaClosesItAndResumes) {
  const std::string open = Capture("settings", "10 Two 1\n11 Two 0\n", 30);
  const std::string closed = Capture("closed", "10 Two 1\n11 Two 0\n20 Tab 1\n21 Tab 0\n", 30);
  EXPECT_LT(MenuTitle(closed) + 50, MenuTitle(open)) << "the title went with the menu";
  // The pause shade went too: a corner only the background reaches is lighter again.
  EXPECT_GT(PixelsAbove(closed, 15, 1200, 20, 1260, 60), PixelsAbove(open, 15, 1200, 20, 1260, 60));
}

// The start level draws only its background: the escape menu's title band and the pause shade
// over a corner tell the in-game menu and the paused level apart from plain play.
TEST_F(MenuKeysRunTest, OnTheStartLevelTabOpensTheInGameMenuOverThePausedLevelAndTabAgainClosesIt) {
  const std::string script = "10 Tab 1\n11 Tab 0\n40 Tab 1\n41 Tab 0\n";
  const std::string plain = Capture("plain", "", 30, "Start");
  const std::string open = Capture("open", script, 30, "Start");
  const std::string closed = Capture("closed", script, 50, "Start");
  const auto corner = [](const std::string& shot) { return PixelsAbove(shot, 15, 1200, 660, 1260, 700); };
  EXPECT_GT(MenuTitle(open), MenuTitle(plain) + 50) << "the menu's title is up";
  EXPECT_GT(GoldPixels(open, 550, 205, 650, 232), 50) << "its first row has the focus";
  EXPECT_LT(corner(open), corner(plain)) << "the level behind it is paused under the shade";
  EXPECT_LT(MenuTitle(closed), 50) << "Tab at 40 closed it";
  EXPECT_EQ(corner(closed), corner(plain)) << "and the pause went with it";
}

TEST_F(MenuKeysRunTest, OnTheStartLevelThePauseMenuKeyOpensThePauseMenuOnTop) {
  const std::string plain = Capture("plain", "", 20, "Start");
  const std::string paused = Capture("paused", "10 P 1\n11 P 0\n", 20, "Start");
  const std::string resumed = Capture("resumed", "10 P 1\n11 P 0\n15 P 1\n16 P 0\n", 20, "Start");
  // The pause menu's title (y 270 to 330) and its first row (y 380 to 412).
  const auto title = [](const std::string& shot) { return BrightPixels(shot, 540, 270, 740, 330); };
  EXPECT_GT(title(paused), title(plain) + 50);
  EXPECT_GT(BrightPixels(paused, 580, 380, 680, 412), BrightPixels(plain, 580, 380, 680, 412) + 30);
  EXPECT_LT(title(resumed), 50) << "a second press closes it, heard once";
}

TEST_F(MenuKeysRunTest, BackOnTheSettingsAreaWithAChangedRowAsksItsQuestionAndYesReturnsToTheEscapeMenu) {
  // The escape menu's Settings row opens the area; Down and Right change its second row.
  const std::string script =
      "10 Tab 1\n11 Tab 0\n14 Down 1\n15 Down 0\n18 Enter 1\n19 Enter 0\n24 Down 1\n25 Down 0\n"
      "28 Right 1\n29 Right 0\n32 BackSpace 1\n33 BackSpace 0\n44 Enter 1\n45 Enter 0\n";
  const std::string plain = Capture("plain", "", 40, "Start");
  const std::string asked = Capture("asked", script, 40, "Start");
  const std::string answered = Capture("answered", script, 52, "Start");
  // The end of the question's line (y 320 to 350), right of where the escape menu's rows reach.
  const auto question = [](const std::string& shot) { return BrightPixels(shot, 712, 320, 770, 350); };
  EXPECT_GT(question(asked), question(plain) + 50) << "the question is on the screen";
  EXPECT_LT(MenuTitle(asked), 50) << "and the area it asks about has left it";
  EXPECT_LT(question(answered), 50) << "Enter answered it";
  EXPECT_GT(MenuTitle(answered), 50) << "the escape menu is back";
  EXPECT_GT(GoldPixels(answered, 550, 240, 655, 268), 50) << "on its Settings row";
}

TEST_F(MenuKeysRunTest, TheFrontEndLevelOpensItsMainMenuAtStart) {
  const std::string shot = Capture("frontend", "", 20, "FrontEnd");
  EXPECT_GT(MenuTitle(shot), 50);
  // Its Play row has the focus.
  EXPECT_GT(GoldPixels(shot, 590, 300, 690, 335), 50);
}

TEST_F(MenuKeysRunTest, EnterOnTheMainMenusPlayRowOpensTheLevelChoiceWithTheCataloguesGroups) {
  const std::string plain = Capture("frontend", "", 30, "FrontEnd");
  const std::string choice = Capture("choice", "10 Enter 1\n11 Enter 0\n", 30, "FrontEnd");
  // Its title (y 175 to 225) and the group row's selector with the first group (x 630 to 770).
  EXPECT_GT(BrightPixels(choice, 460, 175, 820, 225), BrightPixels(plain, 460, 175, 820, 225) + 50);
  EXPECT_GT(BrightPixels(choice, 630, 425, 770, 460), BrightPixels(plain, 630, 425, 770, 460) + 30);
}

TEST_F(MenuKeysRunTest, TheMainMenusLevelsRowOpensTheLevelPickerWhoseRowsTheArrowsStepThrough) {
  const std::string plain = Capture("frontend", "", 35, "FrontEnd");
  const std::string picker = Capture("picker", "10 Down 1\n11 Down 0\n15 Enter 1\n16 Enter 0\n", 35, "FrontEnd");
  const std::string stepped =
      Capture("stepped", "10 Down 1\n11 Down 0\n15 Enter 1\n16 Enter 0\n20 Down 1\n21 Down 0\n", 35, "FrontEnd");
  // The entry row's selector with the first entry (x 610 to 750, y 440 to 475).
  EXPECT_GT(BrightPixels(picker, 610, 440, 750, 475), BrightPixels(plain, 610, 440, 750, 475) + 30);
  // The picker opens on its commit row (y 405 to 432); Down takes the focus to the entry row's
  // label (y 440 to 470) and opens nothing.
  EXPECT_GT(GoldPixels(picker, 515, 405, 690, 432), 50);
  EXPECT_EQ(GoldPixels(picker, 515, 440, 590, 470), 0);
  EXPECT_GT(GoldPixels(stepped, 515, 440, 590, 470), 50);
  EXPECT_EQ(GoldPixels(stepped, 515, 405, 690, 432), 0);
}

TEST_F(MenuKeysRunTest, TheYardsStartHintShowsInTheInGameTuningViewAboveItsEntryLines) {
  const std::string shot = Capture("yard", "", 30, "MotionYard");
  // The hint's text (x 20 to 280, y 80 to 105) and the entry lines of the first layout below it.
  EXPECT_GT(BrightPixels(shot, 20, 80, 280, 105), 100);
  EXPECT_GT(BrightPixels(shot, 20, 122, 60, 157), 20);
}

TEST_F(MenuKeysRunTest, EnterOnTheGroupRowFliesToTheGroupsFirstLevelAndTakesTheMenusAway) {
  const std::filesystem::path run = folder.Path() / "flight";
  std::filesystem::create_directories(run / "saves");
  std::ofstream(run / "keys.input") << "10 Enter 1\n11 Enter 0\n20 Enter 1\n21 Enter 0\n";
  const std::string shot = (run / "shot.png").string();
  const GridwalkResult result =
      RunGridwalk({"-console", "-fixed-seed", "-fixed-dt=0.1", "-frames=200", "-save-dir=" + (run / "saves").string(),
                   "-capture=" + shot, "-capture-frame=190", "-map=FrontEnd", "-input=" + (run / "keys.input").string()},
                  run, 60);
  ASSERT_EQ(result.code, 0) << result.out << result.err;
  EXPECT_THAT(result.out, ::testing::HasSubstr("level Start:")) << "the first group's first level is opened";
  EXPECT_LT(MenuTitle(shot), 50) << "the menus went before it";
}

}  // namespace
