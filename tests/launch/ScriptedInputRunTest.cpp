// Black-box runs with a scripted input file.
#include "GridwalkProcess.h"
#include "LaunchTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

namespace {

// Each test writes a small input script into its own temporary folder, runs the program on it and
// searches the captured output with regular expressions. A good script is judged by the action
// lines it causes and their frame numbers, a bad or absent one by exit code 1 and an error naming
// file and line. Matches returns the hits from left to right without overlap, so comparing its
// list also checks order and number.
std::vector<std::string> Matches(const std::string& text, const std::string& pattern) {
  const std::regex expression(pattern);
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator(); ++it)
    found.push_back(it->str());
  return found;
}

struct ScriptedInputRunTest : testing::Test {
  TempDir folder;
  std::string Script(const std::string& name, const std::string& text) {
    const std::filesystem::path file = folder.Path() / name;
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // process reads it.
    std::ofstream(file) << text;
    return file.string();
  }
};

}  // namespace

TEST_F(ScriptedInputRunTest, AnActionPressedAndReleasedByTheScriptRunsItsHandlerOnExactlyThoseFrames) {
  const std::string script = Script("jump.txt",
                                    "# jump, let go, jump again\n"
                                    "2 SpaceBar 1\n"
                                    "3 SpaceBar 0\n"
                                    "5 spacebar 1   # names compare without case\n"
                                    "5 MouseX 2.5\n"
                                    "7 SpaceBar 0\n");
  // Eight frames are numbered 0 to 7, so the release on frame 7 still falls within the run.
  GridwalkProcess process({"-console", "-fixed-dt=0.125", "-frames=8", "-input=" + script}, folder.Path());
  const int code = process.Wait();
  EXPECT_EQ(code, 0) << process.Err();
  // The whole list must be equal: holding the key through frame 6 adds no line, and the MouseX
  // entry causes no Jump.
  EXPECT_EQ(Matches(process.Out(), "action Jump [a-z]+ \\(frame [0-9]+\\)"),
            (std::vector<std::string>{"action Jump pressed (frame 2)", "action Jump released (frame 3)",
                                      "action Jump pressed (frame 5)", "action Jump released (frame 7)"}))
      << process.Out();
}

TEST_F(ScriptedInputRunTest, AScriptWithABadLineStopsTheRunBeforeStartUpNamingTheLine) {
  const std::string script = Script("bad.txt", "1 SpaceBar 1\n# fine so far\n3 NoSuchKey 1\n");
  GridwalkProcess process({"-console", "-fixed-dt=0.125", "-frames=3", "-input=" + script}, folder.Path());
  EXPECT_EQ(process.Wait(), 1);
  // The [^\n]* part skips the folder in front of the file name, which differs between runs.
  EXPECT_EQ(Matches(process.Out(), "Error: -input: [^\\n]*bad\\.txt:3: \"NoSuchKey\" is not a key or axis name").size(), 1u)
      << process.Out();
  EXPECT_EQ(Matches(process.Out(), "Error").size(), 1u) << process.Out();
  EXPECT_THAT(process.Out(), testing::HasSubstr("Frames: 0")) << "no frame ran";

  GridwalkProcess missing({"-console", "-frames=3", "-input=" + (folder.Path() / "none.txt").string()}, folder.Path());
  EXPECT_EQ(missing.Wait(), 1);
  // A script file that does not exist is reported with line number 0.
  EXPECT_THAT(missing.Out(), testing::HasSubstr("none.txt:0:"));
}
