// Black-box runs of the actor yard (the actor bases, the hazards, the docks and the small kinds
// placed by data): the level loads every actor and plays its frames without an error; the
// player's character walks onto a coin and uses the switch beside it, and the coin is paid and
// recorded once across two runs on the same save folder.
#include "GridwalkProcess.h"
#include "LaunchTestSupport.h"

#include <cairo.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(ActorYardRunTest, TheActorYardLoadsAndPlays) {
  TempDir folder;
  const GridwalkResult run =
      RunGridwalk({"-map=ActorYard", "-console", "-fixed-seed", "-fixed-dt=0.1", "-frames=100"}, folder.Path());
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_THAT(run.out, testing::HasSubstr("level ActorYard: 49 actor(s)"));
  EXPECT_THAT(run.out, testing::Not(testing::HasSubstr("Error")));
  EXPECT_THAT(run.out, testing::Not(testing::HasSubstr("Warning")));
}

TEST(ActorYardRunTest, TheCoinIsPaidOnceAndTheSwitchAnswersTheUseKey) {
  TempDir folder;
  const std::filesystem::path saves = folder.Path() / "saves";
  std::filesystem::create_directories(saves);
  const std::filesystem::path input = folder.Path() / "yard.input";
  // A few steps forward onto the coin, then the use key beside the switch.
  std::ofstream(input) << "14 W 1\n17 W 0\n20 E 1\n21 E 0\n";
  const auto play = [&] {
    return RunGridwalk({"-map=ActorYard", "-console", "-fixed-seed", "-fixed-dt=0.1", "-frames=40",
                        "-input=" + input.string(), "-save-dir=" + saves.string()},
                       folder.Path());
  };
  const GridwalkResult first = play();
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_THAT(first.out, testing::HasSubstr("LogActors: Coin collected: kind 1, amount 2"));
  EXPECT_THAT(first.out, testing::HasSubstr("LogInput: action Interact pressed (frame 20)\n"));
  EXPECT_THAT(first.out, testing::HasSubstr("LogActors: Switch toggled to state 2"));
  const GridwalkResult info =
      RunGridwalk({"tool=save-info", "-slot=PlayerSlot1", "-save-dir=" + saves.string()}, folder.Path());
  ASSERT_EQ(info.code, 0) << info.err;
  EXPECT_THAT(info.out, testing::HasSubstr("OptionInt=2,"));
  EXPECT_THAT(info.out, testing::HasSubstr("FirstText=\"YardCoin\""));

  // The second run finds the coin recorded: nothing is paid or appended; the switch still works.
  const GridwalkResult second = play();
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_THAT(second.out, testing::Not(testing::HasSubstr("Coin collected")));
  EXPECT_THAT(second.out, testing::HasSubstr("LogActors: Switch toggled to state 2"));
  const GridwalkResult again =
      RunGridwalk({"tool=save-info", "-slot=PlayerSlot1", "-save-dir=" + saves.string()}, folder.Path());
  EXPECT_THAT(again.out, testing::HasSubstr("OptionInt=2,"));
  const size_t at = again.out.find("FirstText=\"YardCoin\"");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(again.out.find("FirstText=\"YardCoin\"", at + 1), std::string::npos) << "one entry";
}

TEST(ActorYardRunTest, TheCaptureShowsTheSwitchsLabelAtItsProjectedPoint) {
  TempDir folder;
  const std::filesystem::path input = folder.Path() / "yard.input";
  std::ofstream(input) << "14 W 1\n17 W 0\n20 E 1\n21 E 0\n";
  const std::filesystem::path shot = folder.Path() / "yard.png";
  const GridwalkResult run =
      RunGridwalk({"-map=ActorYard", "-console", "-fixed-seed", "-fixed-dt=0.1", "-frames=20", "-input=" + input.string(),
                   "-save-dir=" + (folder.Path() / "saves").string(), "-capture=" + shot.string(), "-capture-frame=15"},
                  folder.Path());
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  cairo_surface_t* image = cairo_image_surface_create_from_png(shot.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  const auto light = [&](int x, int y) {
    const uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
    return ((p >> 16) & 0xff) > 0xc0 && ((p >> 8) & 0xff) > 0xc0 && (p & 0xff) > 0xc0;
  };
  // The switch straight ahead of the view projects to about (640, 412); its label is laid out at
  // its 500 x 500 draw size centred there, the white "Use" in the top-left corner.
  int lit = 0;
  for (int y = 190; y < 220; ++y)
    for (int x = 385; x < 430; ++x) lit += light(x, y);
  EXPECT_GT(lit, 20) << "the label's text";
  int beside = 0;
  for (int y = 190; y < 220; ++y)
    for (int x = 300; x < 380; ++x) beside += light(x, y);
  EXPECT_EQ(beside, 0) << "nothing light left of the label";
  cairo_surface_destroy(image);
}

}  // namespace
