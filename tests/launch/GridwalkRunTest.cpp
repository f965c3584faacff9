// Black-box runs of the built program.
#include "GridwalkProcess.h"
#include "LaunchTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include <cairo.h>

namespace {

// Lines of the output that hold the part.
int CountLines(const std::string& text, const std::string& part) {
  // Counts lines, not occurrences: a line that holds the part twice adds one, and a part with a
  // newline in it can never match.
  int count = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline runs to the end of the text. In "a\nb" the second search finds
    // nothing, so end becomes 3, start then becomes 4 and the loop stops.
    if (end == std::string::npos) end = text.size();
    if (text.substr(start, end - start).find(part) != std::string::npos) ++count;
    start = end + 1;
  }
  return count;
}

// The runs of one test share this folder as their root, so a configuration file, saved state or
// instance lock from one run is still there for the next. Each test gets its own fixture object
// and so its own folder.
struct GridwalkRunTest : testing::Test {
  TempDir folder;
  using Result = GridwalkResult;
  Result Run(const std::vector<std::string>& arguments, const std::filesystem::path& root) {
    // The default bound of 10 seconds applies here: a run that hangs is killed and gives the code
    // -1000, which no test expects.
    return RunGridwalk(arguments, root);
  }
  Result Run(const std::vector<std::string>& arguments) { return Run(arguments, folder.Path()); }
};

}  // namespace

// The summary counts two frames more than the limit: 5 gives 7 here, as 3 gives 5 in later tests.
TEST_F(GridwalkRunTest, FrameLimitWithAFixedStepStopsAfterTheSeventhFrame) {
  const Result run = Run({"-console", "-fixed-dt=0.125", "-frames=5"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(CountLines(run.out, "Instance: first"), 1) << run.out;
  EXPECT_EQ(CountLines(run.out, "Seeds: "), 1);
  EXPECT_EQ(CountLines(run.out, "Frames: 7, tick time: 0.125"), 1) << run.out;
  // The shorter text catches a second summary line with other numbers, which the check above would
  // miss.
  EXPECT_EQ(CountLines(run.out, "Frames: "), 1);
}

// The printed time at frame n is (n - 6) * 0.125: 0.125 at frame 7, 1.0 at frame 14 and 1.25 at
// frame 16. A step of 0.125 adds up exactly in binary, so the difference between equal and greater
// is not blurred by rounding.
TEST_F(GridwalkRunTest, RunTimeLimitStopsOnlyWhenTheTotalFromTheSeventhFrameIsGreater) {
  const Result run = Run({"-console", "-seconds=1", "-fixed-dt=0.125"});
  EXPECT_EQ(run.code, 0) << run.err;
  // After frame 14 the total is exactly 1.0, which does not stop the loop; frame 16 asks to.
  EXPECT_EQ(CountLines(run.out, "Frames: 16, tick time: 1.250"), 1) << run.out;
}

TEST_F(GridwalkRunTest, FixedSeedSwitchesGiveZeroSeedsOtherwiseTwoReadings) {
  for (const char* seedSwitch : {"-fixed-seed", "-zero-seed"}) {
    const Result run = Run({"-console", seedSwitch, "-fixed-dt=0.125", "-frames=1"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(CountLines(run.out, "Seeds: 0 0"), 1) << seedSwitch << run.out;
  }
  // Without either switch the two seeds must be real readings, so they have to differ from each
  // other.
  const Result run = Run({"-console", "-frames=1", "-fixed-dt=0.125"});
  std::smatch match;
  // The match points into run.out, so that string has to outlive it. ASSERT stops the test here,
  // because the groups read below mean nothing without a match.
  ASSERT_TRUE(std::regex_search(run.out, match, std::regex("Seeds: ([0-9]+) ([0-9]+)"))) << run.out;
  EXPECT_NE(match[1].str(), match[2].str());
}

TEST_F(GridwalkRunTest, ASecondProcessIsALaterInstanceAndStillRuns) {
  {
    // Both processes get the same root and so the same runtime folder, which is what lets the
    // second notice the first. The 30 seconds only have to outlast the second run.
    GridwalkProcess first({"-console", "-seconds=30"}, folder.Path());
    // The second process may start only once the first has reported its place; otherwise either
    // could come first.
    ASSERT_TRUE(first.WaitForOutput("Instance: first", 10)) << first.Out() << first.Err();
    const Result second = Run({"-console", "-fixed-dt=0.125", "-frames=5"});
    EXPECT_EQ(second.code, 0);
    EXPECT_EQ(CountLines(second.out, "Instance: later"), 1) << second.out;
    EXPECT_EQ(CountLines(second.out, "Frames: 7"), 1);
    first.Kill();  // as a crash would: no stale lock may stay behind
  }
  // No other process is alive now, so it is the switch alone that makes this run a later instance.
  const Result alone = Run({"-console", "-secondary", "-fixed-dt=0.125", "-frames=1"});
  EXPECT_EQ(CountLines(alone.out, "Instance: later"), 1) << alone.out;
  // A plain run is first again, which shows that neither the killed process nor the -secondary run
  // still holds the place.
  const Result after = Run({"-console", "-fixed-dt=0.125", "-frames=1"});
  EXPECT_EQ(CountLines(after.out, "Instance: first"), 1) << after.out;
}

TEST_F(GridwalkRunTest, UtilityCommandExitCodes) {
  // The command is taken with and without a leading dash, and both spellings must fail alike on an
  // unknown name.
  EXPECT_EQ(Run({"tool=no-such-command"}).code, 1);
  EXPECT_EQ(Run({"-tool=no-such-command"}).code, 1);
  const Result shipped = Run({"tool=check-config"});
  EXPECT_EQ(shipped.code, 0) << shipped.out << shipped.err;
  EXPECT_THAT(shipped.out, testing::HasSubstr("check-config: no problems"));

  // A configuration folder with an unknown setting (as the data folder, and as the user's).
  folder.Write("bad/config/engine.ini",
               "[Engine]\nEngineClass=GameEngine\n[FrameSettings]\nFrame.NoSuchThing=1\n[NoSuchSection]\nA=1\n");
  const Result badData = Run({"tool=check-config", "-data-dir=" + (folder.Path() / "bad").string()});
  EXPECT_EQ(badData.code, 1);
  EXPECT_THAT(badData.out, testing::HasSubstr("unknown setting \"Frame.NoSuchThing\" in section \"FrameSettings\""));
  EXPECT_THAT(badData.out, testing::HasSubstr("unknown section \"NoSuchSection\""));
  // The child's XDG_CONFIG_HOME is the config folder under the root, so this file is the user's
  // own. The next run leaves out -data-dir, so the bad data folder above plays no part in its
  // result.
  folder.Write("config/gridwalk/engine.ini", "[FrameSettings]\nFrame.AllowIdle=often\n");
  const Result badUser = Run({"tool=check-config"});
  EXPECT_EQ(badUser.code, 1);
  EXPECT_THAT(badUser.out, testing::HasSubstr("\"Frame.AllowIdle\" cannot take the value \"often\""));
}

TEST_F(GridwalkRunTest, CheckConfigRefusesValuesTheRunRefuses) {
  struct Case {
    const char* file;  // in the user's configuration folder
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"engine.ini", "[FrameSettings]\nMaxFrameRate=-5\n", "\"MaxFrameRate\" cannot take the value \"-5\""},
      {"input.ini", "[AxisMappings]\nMoveForward=W,nan\n", "scale \"nan\" is not a finite number"},
      {"input.ini", "[AxisMappings]\nMoveForward=W,inf\n", "scale \"inf\" is not a finite number"},
      {"input.ini", "[AxisMappings]\nMoveForward=W,-inf\n", "scale \"-inf\" is not a finite number"},
      {"input.ini", "[AxisMappings]\nMoveForward=W,1e400\n", "scale \"1e400\" is not a finite number"},
      {"input.ini", "[ActionMappings]\nJump=NoSuchKey\n", "key \"NoSuchKey\" is not known"},
      {"input.ini", "[AxisMappings]\nMoveForward=NoSuchKey,1\n", "key \"NoSuchKey\" is not known"},
  };
  for (const Case& c : cases) {
    const std::filesystem::path file = folder.Path() / "config" / "gridwalk" / c.file;
    folder.Write(("config/gridwalk/" + std::string(c.file)).c_str(), c.text);
    const Result result = Run({"tool=check-config"});
    EXPECT_EQ(result.code, 1) << c.text << result.out;
    EXPECT_THAT(result.out, testing::HasSubstr(file.string() + ":2: ")) << c.text;
    EXPECT_THAT(result.out, testing::HasSubstr(c.says)) << result.out;
    // The next case may use another file name, and a refused file left here would give exit code 1
    // by itself and hide a case that passes wrongly.
    std::filesystem::remove(file);
  }
  // The run itself: one warning, and the default rate.
  folder.Write("config/gridwalk/engine.ini", "[FrameSettings]\nMaxFrameRate=-5\n");
  // The value that makes check-config fail does not stop a normal run: it warns once and still
  // exits with 0.
  const Result run = Run({"-console", "-frames=2"});
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(CountLines(run.out, "MaxFrameRate: cannot take the value \"-5\""), 1) << run.out;
}

TEST_F(GridwalkRunTest, OutsideTextInTheLogAndTheSummaryCannotForgeALine) {
  // The escape character followed by [2J clears a terminal, so it must come out as visible text
  // instead of the raw byte.
  folder.Write("bad/config/engine.ini", "[Engine]\nEngineClass=GameEngine\n[FrameSettings]\nFrame.\x1b[2JNo=1\n");
  const Result config = Run({"tool=check-config", "-data-dir=" + (folder.Path() / "bad").string()});
  EXPECT_EQ(config.code, 1);
  EXPECT_EQ(config.out.find('\x1b'), std::string::npos) << config.out;
  EXPECT_THAT(config.out, testing::HasSubstr("unknown setting \"Frame.\\u001b[2JNo\""));
  // Printed raw, the newline in this value would begin a new line that looks like an error of the
  // program's own.
  const Result widget = Run({"-console", "-frames=2", "-show-widget=A\nError: LogUi: forged\x1b[2J"});
  EXPECT_EQ(widget.code, 1);
  EXPECT_EQ(widget.out.find('\x1b'), std::string::npos) << widget.out;
  // The leading newline in the search matters: the words themselves do appear in the output, but
  // only inside the quoted, escaped value.
  EXPECT_EQ(widget.out.find("\nError: LogUi: forged"), std::string::npos) << widget.out;
  EXPECT_THAT(widget.out, testing::HasSubstr("-show-widget=\"A\\nError: LogUi: forged\\u001b[2J\""));
}

TEST_F(GridwalkRunTest, TheRenderThreadRunsTheFrameWorkAndEndsAtExit) {
  // The summary must equal that of the same run without the switch. A hang at exit would be killed
  // by the time bound and give -1000 instead of 0.
  const Result run = Run({"-console", "-render-thread", "-fixed-dt=0.125", "-frames=5"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(CountLines(run.out, "Frames: 7, tick time: 0.125"), 1) << run.out;
}

TEST_F(GridwalkRunTest, UnknownSwitchesAndBadValuesAreReportedAndChangeNothing) {
  // The limit of 3 still gives 5 frames, so the refused switches beside it did not disturb the
  // valid one.
  const Result run = Run({"-console", "-no-such-switch", "-fixed-dt=lots", "-frames=3"});
  EXPECT_EQ(run.code, 0);
  EXPECT_THAT(run.out, testing::HasSubstr("unknown switch \"-no-such-switch\""));
  EXPECT_THAT(run.out, testing::HasSubstr("-fixed-dt=\"lots\" is not a positive number"));
  EXPECT_EQ(CountLines(run.out, "Frames: 5"), 1) << run.out;
}

TEST_F(GridwalkRunTest, ARunLimitThatCannotBeHonouredIsOneErrorLineAndStopsTheRun) {
  // The values cover zero, negatives, plain text, a number too large for any integer type, and
  // nan, which compares false with everything and so slips past a simple "less than or equal to
  // zero" test.
  for (const char* limit : {"-frames=0", "-frames=-1", "-frames=lots", "-frames=99999999999999999999999", "-seconds=0",
                            "-seconds=-2", "-seconds=nan"}) {
    const Result run = Run({"-console", limit, "-fixed-dt=0.125"});
    EXPECT_EQ(run.code, 1) << limit;  // a run without end is killed at the bound (-1000)
    EXPECT_EQ(CountLines(run.out, "Error"), 1) << limit << "\n" << run.out;
    EXPECT_EQ(CountLines(run.out, "the run stops"), 1) << limit << "\n" << run.out;
  }
}

TEST_F(GridwalkRunTest, AnOverlongCommandLineIsRefusedWithOneLine) {
  // Linux passes a single argument of this size to a program, so the refusal is the program's own;
  // a failed execve would give 127 instead.
  const Result run = Run({"-console", std::string(40000, 'x')});
  EXPECT_EQ(run.code, 255);
  EXPECT_EQ(CountLines(run.err, "command line is longer than"), 1) << run.err;
}

TEST_F(GridwalkRunTest, EchoedSwitchesCannotForgeLinesOrReachTheTerminal) {
  // The literal is split before 31m because a hex escape takes every hex digit that follows, and 3
  // and 1 would become part of \x9b. The bytes c2 9b are the UTF-8 form of U+009B, a one-character
  // control code that can start a terminal sequence just as escape and [ do.
  const Result run = Run({"-console", "-frames=1", "-x\nLogLaunch: Frames: 99\x1b[2J\xc2\x9b" "31m"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out.find("\nLogLaunch: Frames: 99"), std::string::npos) << run.out;
  EXPECT_THAT(run.out, testing::HasSubstr("unknown switch \"-x\\nLogLaunch: Frames: 99\\u001b[2J\\u009b31m\""));
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
}

TEST_F(GridwalkRunTest, ATerminationRequestEndsTheRunThroughTheShutdown) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    GridwalkProcess process({"-console"}, folder.Path());
    // A signal sent before the program is ready for it would kill it by default, so the test waits
    // for output from the start-up first.
    ASSERT_TRUE(process.WaitForOutput("Seeds: ", 10)) << process.Err();
    process.Signal(signal);
    // Wait gives -1000 for a death by signal, so 0 means that the program ended by itself. The
    // single summary line below shows that it went through its normal end.
    EXPECT_EQ(process.Wait(), 0) << signal;
    EXPECT_EQ(CountLines(process.Out(), "Frames: "), 1) << signal << process.Out();
  }
}

TEST_F(GridwalkRunTest, CaptureThatCannotBeWrittenIsOneErrorLineAndExitCodeOne) {
  struct Case {
    std::vector<std::string> switches;
    std::string error;
  };
  const std::string missingFolder = (folder.Path() / "no-such-folder" / "shot.png").string();
  const std::string late = (folder.Path() / "late.png").string();
  // The limit of 3 ends each run at frame 5, so frame 50 is never reached. The signed and the
  // space-led 5 name a frame the run does reach, so only their spelling can be the reason for
  // refusal.
  for (const Case& c : {Case{{"-capture=" + missingFolder}, "-capture: cannot write"},
                        Case{{"-capture=" + late, "-capture-frame=50"}, "the run ended before frame 50"},
                        Case{{"-capture=" + late, "-capture-frame=0"}, "is not a frame number"},
                        Case{{"-capture=" + late, "-capture-frame=+5"}, "is not a frame number"},
                        Case{{"-capture=" + late, "-capture-frame= 5"}, "is not a frame number"},
                        Case{{"-show-widget=NoSuchWidgetClass"}, "no widget class of that name loads"}}) {
    std::vector<std::string> arguments = {"-console", "-fixed-dt=0.125", "-frames=3"};
    arguments.insert(arguments.end(), c.switches.begin(), c.switches.end());
    const Result run = Run(arguments);
    EXPECT_EQ(run.code, 1) << c.error << "\n" << run.out << run.err;
    EXPECT_EQ(CountLines(run.out, c.error), 1) << run.out;
    EXPECT_EQ(CountLines(run.out, "Frames: 5"), 1) << "the run still goes to its end";
  }
  // Checked after all cases: none of the refused or unreached captures may leave a file behind.
  EXPECT_FALSE(std::filesystem::exists(late));
}

// One rule and one error line for -res, whoever reads the size: the screen the widgets lay out on
// and the viewport never disagree.
TEST_F(GridwalkRunTest, AResolutionThatIsNotPlainWidthByHeightIsOneErrorLine) {
  for (const char* value : {"abc", "+5x7", " 5x7", "640x480x"}) {
    SCOPED_TRACE(value);
    const Result run = Run({"-console", "-fixed-dt=0.125", "-frames=3", std::string("-res=") + value});
    // Unlike a capture that fails, a refused size does not fail the run: it goes on with the
    // default screen and exits with 0.
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_EQ(CountLines(run.out, "is not WIDTHxHEIGHT; the screen stays 1280x720"), 1) << run.out;
  }
}

// The shipped test screen is a game widget shown with a fade of 0.5 s, whose title is too wide
// for its box: at 0.125 s a frame its first five settled frames (2 to 6) show the alpha 0, 0.25,
// 0.5, 0.75, 0.75, and the title stays hidden while its font shrinks a unit a frame (72 -> 70),
// then shows inside the box.
TEST_F(GridwalkRunTest, CaptureShowsTheTestScreenFadingInWhileItsTitleShrinksToFit) {
  struct Frame {
    int frame;
    float alpha;
    bool titleShown;
  };
  // The frame with alpha 0 must stay first, because the loop takes the screen's own blue from it
  // and measures the later frames against that.
  const Frame frames[] = {{2, 0.0f, false}, {3, 0.25f, false}, {4, 0.5f, true}, {5, 0.75f, true}, {6, 0.75f, true}};
  float clear = -1;  // the screen's own blue, seen through the widget at alpha 0
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.frame);
    const std::string shot = (folder.Path() / ("screen" + std::to_string(f.frame) + ".png")).string();
    // Each frame comes from a run of its own. The fixed seed and step make the runs repeat, so the
    // shots line up as one fade, and a limit of frame + 1 ends the run two frames after the
    // captured one.
    const Result run = Run({"-console", "-fixed-seed", "-fixed-dt=0.125", "-frames=" + std::to_string(f.frame + 1),
                            "-show-widget=/Data/ui/CaptureTestScreen.CaptureTestScreen", "-capture=" + shot,
                            "-capture-frame=" + std::to_string(f.frame)});
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_EQ(CountLines(run.out, "Captured frame " + std::to_string(f.frame) + " to "), 1) << run.out;
    cairo_surface_t* image = cairo_image_surface_create_from_png(shot.c_str());
    // A failed load still returns a surface, but one in an error state, so the status is checked
    // before its pixels are read.
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image), 1280);
    EXPECT_EQ(cairo_image_surface_get_height(image), 720);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    // The stride is in bytes, so the row offset is added before the cast to 32-bit pixels. Blue is
    // the lowest byte of a pixel and red is bits 16 to 23.
    auto pixel = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(data + y * stride)[x]; };
    // The backdrop's blue (0.22) over the screen's own, by the widget's alpha.
    const float blue = static_cast<float>(pixel(5, 5) & 0xFF);
    if (clear < 0) clear = blue;
    // The backdrop's full blue is 0.22 * 255 = 56.1. With a clear value of 20, alpha 0.25 would
    // give 20 + 0.25 * 36.1, about 29; the 1.5 leaves room for rounding to whole levels.
    EXPECT_NEAR(blue, clear + f.alpha * (0.22f * 255.0f - clear), 1.5f);
    // Title pixels (its warm yellow) in the title's band, and where they lie.
    int titlePixels = 0, left = 1280, right = -1;
    for (int y = 60; y < 160; ++y)
      for (int x = 0; x < 1280; ++x)
        if (((pixel(x, y) >> 16) & 0xFF) > 120) {
          ++titlePixels;
          left = std::min(left, x), right = std::max(right, x);
        }
    // The pixel data belongs to the surface, so the pixel lambda must not be called after this.
    cairo_surface_destroy(image);
    if (f.titleShown) {
      EXPECT_GT(titlePixels, 1000);
      // The box runs from 260 to 1020, which leaves 260 pixels free on each side of the 1280 wide
      // screen.
      EXPECT_GE(left, 260) << "inside its box";
      EXPECT_LE(right, 1020 + 3) << "inside its box (the shadow may reach 3 pixels past it)";
    } else {
      EXPECT_EQ(titlePixels, 0);
    }
  }
}
