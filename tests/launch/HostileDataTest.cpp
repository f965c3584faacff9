// Black-box runs on data files that are not what they claim to be: a pipe, a device or a huge file
// in place of a data file is a problem that names it (never a hang or a huge read), and data that
// nests, chains or repeats beyond reason is a problem that check-data names, never a crash.
#include "GridwalkProcess.h"
#include "HostileRunBounds.h"
#include "LaunchTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace {

// check-data over thousands of files takes longer, above all under AddressSanitizer on a busy
// machine; this bound only ends a run that would never end.
constexpr double kCheckBoundSeconds = 60;

// Each test gets its own temporary folder holding a full copy of the shipped data. A test spoils
// that copy through Write or by planting a special file, starts the program on it through Run,
// then judges the exit code, the printed text and the peak memory. The shipped files are never
// touched, so a case may replace or delete what it likes.
struct HostileDataTest : testing::Test {
  TempDir folder;
  std::filesystem::path data = folder.Path() / "data";
  // The tests also call this themselves, after remove_all(data), to get a fresh copy for the next
  // case. The removal has to come first: without an overwrite option the copy throws on a file
  // that already exists.
  void SetUp() override {
    std::filesystem::copy(std::filesystem::path(GW_SOURCE_DIR) / "data", data,
                          std::filesystem::copy_options::recursive);
  }
  // Takes the arguments by value because it adds -data-dir to them. A run still going at the bound
  // is killed and reports code -1000.
  GridwalkResult Run(std::vector<std::string> arguments, double bound = kBoundSeconds) {
    arguments.push_back("-data-dir=" + data.string());
    return RunGridwalk(arguments, folder.Path(), bound);
  }
  // Replaces a shipped file of the same name or adds a new one, with its folders. The temporary
  // stream closes at the end of the statement, so the whole text is on disk before a run starts.
  void Write(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((data / relative).parent_path());
    std::ofstream(data / relative, std::ios::binary | std::ios::trunc) << text;
  }
};

// Enough frames for the hub's start of play to travel to the first level.
std::vector<std::string> GameRun() { return {"-console", "-fixed-dt=0.1", "-frames=8"}; }

}  // namespace

TEST_F(HostileDataTest, APipeADeviceOrAHugeFileInPlaceOfADataFileIsNamedUnread) {
  struct Kind {
    const char* what;
    std::string file;  // under the data folder
    std::vector<std::string> run;
    std::function<void(HostileDataTest&)> point;  // makes the data name the file, when it does not
  };
  const Kind kinds[] = {
      {"level", "levels/Start.json", GameRun(), {}},
      {"widget class", "ui/MainWidget.json", GameRun(), {}},
      {"table", "tables/RulesTable.json", {"tool=layout", "-row=1"}, {}},
      {"font file", "fonts/Hostile.ttf", GameRun(),
       [](HostileDataTest& t) { t.Write("fonts/DejaVuSans.json", R"({"File": "fonts/Hostile.ttf"})"); }},
  };
  struct Form {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
  };
  // Each form defeats a plain open and read in its own way: opening a pipe that has no writer
  // blocks, /dev/zero never reaches an end, and the sparse file would fill memory with zeros.
  const Form forms[] = {
      {"named pipe", [](const std::filesystem::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }},
      {"link to /dev/zero",
       [](const std::filesystem::path& file) { std::filesystem::create_symlink("/dev/zero", file); }},
      {"huge sparse file",
       [](const std::filesystem::path& file) {
         // The bracket starts the file as a JSON array would, so its first byte gives no reason to
         // refuse it. The stream closes before truncate stretches the file, leaving a hole of
         // zeros after that one byte.
         std::ofstream(file, std::ios::binary) << "[";
         ASSERT_EQ(::truncate(file.c_str(), kHugeFileBytes), 0);
       }},
  };
  for (const Kind& kind : kinds) {
    for (const Form& form : forms) {
      SCOPED_TRACE(std::string(kind.what) + " as a " + form.what);
      std::filesystem::remove_all(data);
      SetUp();
      const std::filesystem::path file = data / kind.file;
      // mkfifo and create_symlink both fail on a path that exists, so the shipped file goes first.
      // Removing a file that is not there is no error, which lets a kind name a file of its own.
      std::filesystem::remove(file);
      // An empty std::function throws when called, so the kinds that leave point out are skipped
      // here.
      if (kind.point) kind.point(*this);
      form.make(file);
      const GridwalkResult run = Run(kind.run);
      EXPECT_NE(run.code, -1000) << "still running at the bound, killed";
      // The expected text stops at the opening bracket because the reason after it may differ
      // between the forms; the full path has to be there in each.
      EXPECT_THAT(run.out + run.err, testing::HasSubstr(file.string() + ": cannot be read (")) << run.out << run.err;
      // Catches a run that names the file and ends in time, but only after reading much of it.
      EXPECT_LT(run.peakKilobytes, kPeakLimitKilobytes);
    }
  }
}

TEST_F(HostileDataTest, CheckDataNamesTheFileOfDataThatNestsChainsOrRepeatsBeyondReason) {
  struct Case {
    const char* what;
    std::function<void(HostileDataTest&)> make;
    std::string says;
  };
  // Builds the text of nested panels around one leaf: depth 2 gives P0 holding P1 holding Leaf.
  // Each panel opens an object and an array, so the JSON nests twice as deep as the widgets. That
  // is why 20,000 panels meet the parser's limit, while 100 panels (about 200 JSON levels) pass it
  // and meet the widget limit of 64.
  auto nestedPanels = [](int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
      open += R"({"name": "P)" + std::to_string(i) + R"(", "class": "ListPanel", "children": [)";
      close += "]}";
    }
    return open + R"({"name": "Leaf", "class": "TextWidget"})" + close;
  };
  const Case cases[] = {
      {"a 200,000-deep array",
       [](HostileDataTest& t) { t.Write("levels/Deep.json", std::string(200000, '[') + std::string(200000, ']')); },
       "levels/Deep.json: nests arrays and objects deeper than"},
      {"a parent chain of 5,000 class files",
       [](HostileDataTest& t) {
         // C0 names C1 as its parent, C1 names C2, and so on to C4999, which ends at ObjectBase,
         // so only the length is wrong. Counted from C0, files C0 to C31 make 32 and C32 is the
         // first one too deep.
         for (int i = 0; i < 5000; ++i) {
           const std::string next = "C" + std::to_string(i + 1);
           const std::string parent = i == 4999 ? std::string("ObjectBase") : "/Data/chain/" + next + "." + next;
           t.Write("chain/C" + std::to_string(i) + ".json", R"({"parent": ")" + parent + R"("})");
         }
       },
       "chain/C32.json: class files load one another more than 32 deep"},
      {"3,000 user widget classes each holding the next",
       [](HostileDataTest& t) {
         // The same limit reached through children instead of parents. W0 to W31 make 32 files, so
         // W32 is refused; the problem is reported at W31, whose child asked for it, with the
         // reason for W32 in brackets.
         for (int i = 0; i < 3000; ++i) {
           const std::string next = "W" + std::to_string(i + 1);
           const std::string child =
               i == 2999 ? R"({"name": "Leaf", "class": "TextWidget"})"
                         : R"({"name": "Inner", "class": "/Data/nest/)" + next + "." + next + R"("})";
           t.Write("nest/W" + std::to_string(i) + ".json", R"({"parent": "UserWidget", "children": )" + child + "}");
         }
       },
       "nest/W31.json: children: child 'Inner': unknown or abstract widget class '/Data/nest/W32.W32' (" +
           (data / "nest/W32.json").string() + ": class files load one another more than 32 deep"},
      {"a panel tree 20,000 deep",
       [&](HostileDataTest& t) {
         t.Write("ui/DeepTree.json", R"({"parent": "UserWidget", "children": )" + nestedPanels(20000) + "}");
       },
       "ui/DeepTree.json: nests arrays and objects deeper than"},
      {"a panel tree 100 deep",
       [&](HostileDataTest& t) {
         t.Write("ui/TallTree.json", R"({"parent": "UserWidget", "children": )" + nestedPanels(100) + "}");
       },
       "ui/TallTree.json: children: widgets nest more than 64 deep: P0 > P1 > "},
      {"a key given twice",
       [](HostileDataTest& t) { t.Write("ui/Twice.json", R"({"parent": "UserWidget", "parent": "UserWidget"})"); },
       "ui/Twice.json: key \"parent\" is given twice"},
      {"a font size beyond what fonts draw",
       [](HostileDataTest& t) {
         // 4294967296 is 2 to the power 32: cut down to 32 bits it would become 0 and look like an
         // ordinary small number, so the range has to be checked before any narrowing.
         t.Write("ui/BigText.json", R"({"parent": "TextWidget", "defaults": {"FontSize": 4294967296}})");
       },
       "ui/BigText.json: defaults: field 'FontSize': number 4294967296 is out of range"},
      {"a font size beyond what fonts draw, in a widget tree",
       [](HostileDataTest& t) {
         // The same number set on a child inside a tree, where the message must also name the
         // child.
         t.Write("ui/BigTree.json", R"({"parent": "UserWidget", "children": {"name": "T", "class": "TextWidget",
                                                           "defaults": {"FontSize": 4294967296}}})");
       },
       "ui/BigTree.json: children: child 'T': field 'FontSize': number 4294967296 is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the files of the case before, so that a problem found in this run comes from this
    // case alone.
    std::filesystem::remove_all(data);
    SetUp();
    c.make(*this);
    const GridwalkResult run = Run({"tool=check-data"}, kCheckBoundSeconds);
    EXPECT_EQ(run.code, 1) << "(-1000: still running at the bound; 139: crashed)\n"
                           << run.out.substr(0, 2000) << run.err.substr(0, 2000);
    // Each expected text begins with a path relative to the data folder; joining it to data turns
    // that into the full path the program must print and leaves the rest of the message as it is.
    EXPECT_THAT(run.out, testing::HasSubstr((data / c.says).string())) << run.out.substr(0, 4000);
  }
}

TEST_F(HostileDataTest, ATableOfManyBadRowsListsTheFirstProblemsAndCountsTheRest) {
  std::string rows = "[";
  // Gives [1,1,...,1]: valid JSON whose rows are numbers instead of objects, so each row is a
  // problem.
  for (int i = 0; i < 200000; ++i) rows += i ? ",1" : "1";
  Write("tables/RulesTable.json", rows + "]");
  // Not a hang case: 200,000 rows parsed and checked under AddressSanitizer on a busy machine.
  const GridwalkResult run = Run({"tool=layout", "-row=1"}, kCheckBoundSeconds);
  EXPECT_NE(run.code, -1000);
  const std::string all = run.out + run.err;
  size_t listed = 0;
  // Counts the matches; stepping at by one after a match keeps find from returning the same one
  // again.
  for (size_t at = 0; (at = all.find("RulesTable.json: row ", at)) != std::string::npos; ++at) ++listed;
  EXPECT_GT(listed, 0u) << all.substr(0, 2000);
  EXPECT_LE(listed, 2 * 20u) << "each listed once in the log and at most once in the summary";
  // 200,000 bad rows less the 20 that are listed leaves 199,980.
  EXPECT_THAT(all, testing::HasSubstr("RulesTable.json: 199980 more problem(s) not listed"));
}

TEST_F(HostileDataTest, ACaptureOrPictureTargetThatIsNoRegularFileIsOneErrorLine) {
  const std::filesystem::path pipe = folder.Path() / "pipe.png";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  // The two targets fail differently if simply opened: a pipe without a reader blocks the writer,
  // while /dev/null accepts everything and the picture would be lost without an error.
  for (const std::string& target : {pipe.string(), std::string("/dev/null")}) {
    SCOPED_TRACE(target);
    const GridwalkResult capture = Run({"-console", "-fixed-dt=0.125", "-frames=3", "-capture=" + target});
    EXPECT_EQ(capture.code, 1) << capture.out << capture.err;
    EXPECT_THAT(capture.out, testing::HasSubstr("-capture: cannot write " + target + " (not a regular file)"));
    const GridwalkResult picture = Run({"tool=layout", "-row=1", "-picture=" + target});
    EXPECT_EQ(picture.code, 1) << picture.out << picture.err;
    EXPECT_THAT(picture.out + picture.err, testing::HasSubstr("could not be written"));
  }
}
