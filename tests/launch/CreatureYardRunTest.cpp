// Black-box runs of the creature yard: the creature and the pack hunt the player's character from
// the level's data, and two runs with the same seed strike at the same moments.
#include "GridwalkProcess.h"
#include "LaunchTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The console lines of the hunters' blows, in order.
std::vector<std::string> BlowLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.find("pack member") != std::string::npos || line.find("creature ") != std::string::npos)
      if (line.find(" hit ") != std::string::npos || line.find(" strikes ") != std::string::npos) lines.push_back(line);
  return lines;
}

TEST(CreatureYardRunTest, TheHuntersStrikeAtTheSameMomentsInTwoRunsWithTheSameSeed) {
  TempDir first, second;
  const std::vector<std::string> arguments = {"-map=CreatureYard", "-console", "-fixed-seed", "-fixed-dt=0.0166667",
                                              "-frames=1500"};
  const GridwalkResult a = RunGridwalk(arguments, first.Path());
  const GridwalkResult b = RunGridwalk(arguments, second.Path());
  ASSERT_EQ(a.code, 0) << a.out << a.err;
  EXPECT_THAT(a.out, testing::Not(testing::HasSubstr("Error")));
  const std::vector<std::string> blows = BlowLines(a.out);
  EXPECT_FALSE(blows.empty()) << a.out;
  EXPECT_EQ(blows, BlowLines(b.out));
}

}  // namespace
