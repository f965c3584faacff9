// gridwalk tool=layout: the same seed gives the same layouts, the output's form, the rows it
// refuses, a 40-piece row that cannot be finished, bad piece names in data, and the picture.
#include "GridwalkProcess.h"
#include "LaunchTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "runtime/assets/JsonValue.h"

namespace {

// Runs tool=layout and tool=check-data as separate processes and judges them by exit code, printed
// text and the picture file written. Tests of bad or changed data call DataWith first, which
// copies the shipped data, lets the test edit the rules rows and returns the -data-dir switch to
// add to the run. Tests on shipped data leave that switch out. Lines splits the output for the
// test that checks its form line by line.
struct LayoutToolTest : testing::Test {
  TempDir folder;
  using Result = GridwalkResult;
  Result Run(const std::vector<std::string>& arguments) { return RunGridwalk(arguments, folder.Path()); }
  // A copy of the shipped data whose rules table is changed by edit; answers the -data-dir switch.
  std::string DataWith(void (*edit)(JsonValue& rulesRows), const char* copyName = "data") {
    // A test that needs two copies must give them different names, as the copy throws on files
    // that already exist.
    const std::filesystem::path data = folder.Path() / copyName;
    std::filesystem::copy(std::filesystem::path(GW_SOURCE_DIR) / "data", data,
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path table = data / "tables" / "RulesTable.json";
    JsonValue rows = ParseJson(ReadFile(table));
    // The edits index rows 0 to 2 directly, so fewer than three rows would put them out of range.
    // ADD_FAILURE is used because ASSERT cannot leave a function that returns a value.
    if (!rows.IsArray() || rows.Items().size() < 3) {
      ADD_FAILURE() << table << " is not the rules rows";
      return {};
    }
    edit(rows);
    // The temporary stream closes at the end of the statement, so the table is complete before the
    // program reads it.
    std::ofstream(table, std::ios::trunc) << rows.Dump(1);
    return "-data-dir=" + data.string();
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(LayoutToolTest, SameSeedSameLayoutsInTheDocumentedForm) {
  const Result first = Run({"tool=layout", "-row=1", "-count=3"});
  const Result second = Run({"tool=layout", "-row=1", "-count=3"});
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(first.out, second.out);

  // The groups are the layout's number, its height, the extra flag and the number of piece lines
  // that follow; the last one tells the loop below how far to read.
  const std::regex header(R"(layout (\d+) height (\d+) extra ([01]) pieces (\d+))");
  // A name, a whole number and three numbers with exactly one decimal place; regex_match needs the
  // whole line to fit, so trailing text fails.
  const std::regex piece(R"([A-Za-z]+ \d+ -?\d+\.\d -?\d+\.\d -?\d+\.\d)");
  const std::vector<std::string> lines = Lines(first.out);
  std::vector<std::string> heights;
  size_t at = 0;
  // The cursor at runs on through all three layouts: it passes one header, then as many piece
  // lines as that header announced, and must then stand on the next header. A wrong count
  // therefore fails at the following layout.
  for (int k = 1; k <= 3; ++k) {
    std::smatch match;
    ASSERT_LT(at, lines.size());
    ASSERT_TRUE(std::regex_match(lines[at], match, header)) << lines[at];
    EXPECT_EQ(match[1], std::to_string(k));
    heights.push_back(match[2]);
    const int pieces = std::stoi(match[4]);
    EXPECT_GE(pieces, 2);
    ++at;
    // rfind with position 0 looks only at the start of the line, so this is a test for a prefix;
    // the last of the three numbers is left open.
    EXPECT_EQ(lines[at].rfind("C 3030 30000.0 30000.0 ", 0), 0u) << "the start piece on the centre cell";
    // The cursor has not moved since the check above, so the start piece is matched against the
    // form too and counts as one of the pieces.
    for (int i = 0; i < pieces; ++i, ++at) {
      ASSERT_LT(at, lines.size());
      EXPECT_TRUE(std::regex_match(lines[at], piece)) << lines[at];
    }
  }
  // Pins the heights of the default seed. Two equal runs cannot show that a change to the
  // generator altered the layouts for everyone; this can.
  EXPECT_EQ(heights, (std::vector<std::string>{"40000", "50000", "40000"}));

  const Result other = Run({"tool=layout", "-row=1", "-count=3", "-seed=9"});
  EXPECT_NE(other.out, first.out) << "the seed changes the layout";
}

TEST_F(LayoutToolTest, RowsOutsideOneToFourAndBadNumbersAreErrors) {
  // Each set must fail as a whole: code 1, a message on stderr and no layout on stdout. The
  // twenty-digit seed is above 2 to the power 64 (about 1.8e19), so it must be refused and not
  // wrapped to some other seed.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"tool=layout", "-row=0"},
                                             {"tool=layout", "-row=5"},
                                             {"tool=layout", "-row=x"},
                                             {"tool=layout"},
                                             {"tool=layout", "-row=1", "-count=0"},
                                             {"tool=layout", "-row=1", "-seed=-1"},
                                             // Only the plain decimal form counts.
                                             {"tool=layout", "-row=+1"},
                                             {"tool=layout", "-row= 1"},
                                             {"tool=layout", "-row=1 "},
                                             {"tool=layout", "-row=0x1"},
                                             {"tool=layout", "-row=1", "-count=+2"},
                                             {"tool=layout", "-row=1", "-count= 2"},
                                             {"tool=layout", "-row=1", "-seed=+3"},
                                             {"tool=layout", "-row=1", "-seed=99999999999999999999"},
                                             // More layouts than one run can finish in seconds.
                                             {"tool=layout", "-row=1", "-count=1001"},
                                             {"tool=layout", "-row=1", "-count=100000"}}) {
    const Result result = Run(arguments);
    EXPECT_EQ(result.code, 1) << arguments.back();
    EXPECT_EQ(result.out.find("layout 1"), std::string::npos);
    EXPECT_NE(result.err.find("layout:"), std::string::npos) << arguments.back();
  }
  const Result echoed = Run({"tool=layout", "-row=1\n\x1b[2JInfo: forged"});
  EXPECT_EQ(echoed.code, 1);
  EXPECT_NE(echoed.err.find("row \"1\\n\\u001b[2JInfo: forged\" is not 1 to 4"), std::string::npos) << echoed.err;
}

TEST_F(LayoutToolTest, AFortyPieceRowThatCannotBeFinishedStillEnds) {
  // Forty 3 x 3 blocks keep each other away from every cell the walk can reach, until the names
  // yield to the variants.
  const std::string data = DataWith([](JsonValue& rows) {
    rows[0].Set("LimitBase", JsonValue::MakeSigned(40));
    // Row 1 gets forty names, all H, to match its limit of 40. Row 2 below gets only the higher
    // limit and keeps its shipped names, so both ways to a long level are run.
    rows[0].Set("PieceNames", JsonValue::MakeArray(std::vector<JsonValue>(40, JsonValue::MakeString("H"))));
    rows[1].Set("LimitBase", JsonValue::MakeSigned(40));
  });
  for (const char* row : {"-row=1", "-row=2"}) {
    for (const char* seed : {"-seed=0", "-seed=1", "-seed=2"}) {
      // Starts the process directly to set a bound of 10 seconds. The ASSERT below ends the test
      // at the first hang, so the six combinations do not each wait out their time.
      GridwalkProcess process({"tool=layout", row, seed, data}, folder.Path());
      const int code = process.Wait(10);
      ASSERT_EQ(code, 0) << row << " " << seed << " (-1000: still running, killed)";
      EXPECT_NE(process.Out().find("layout 1 height"), std::string::npos);
    }
  }
  // The blocks that find no place yield to the variants, so the level is finished after all.
  const Result yielded = Run({"tool=layout", "-row=1", data});
  // A count of 40 shows that no piece was dropped; ending in time alone would not.
  EXPECT_NE(yielded.out.find("pieces 40"), std::string::npos) << yielded.out;
  EXPECT_EQ(yielded.out.find("ended after"), std::string::npos) << yielded.out;
}

TEST_F(LayoutToolTest, RowFoursBlocksNeverStrandALevel) {
  // With this seed the third layout's remaining block names have no legal place left; they yield
  // to the variants and every piece, the exit among them, is placed.
  const Result result = Run({"tool=layout", "-row=4", "-count=3", "-seed=696"});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(result.out.find("ended after"), std::string::npos) << result.out;
  // Shows that the run got as far as the third layout, the one this seed is for. Without it, a run
  // that stopped early would also lack the words "ended after".
  EXPECT_NE(result.out.find("layout 3 height"), std::string::npos) << result.out;
}

TEST_F(LayoutToolTest, APieceNameThatNamesNoPieceIsAnErrorNamingTheRow) {
  const std::string data = DataWith([](JsonValue& rows) {
    // Rows count from 0 here and from 1 in the switch, so rows[2] is the Row3 that -row=3 plays. B
    // stays beside the bad name, so the row still lists a piece.
    rows[2].Set("PieceNames", JsonValue::MakeArray({JsonValue::MakeString("Tower"), JsonValue::MakeString("B")}));
  });
  const Result result = Run({"tool=layout", "-row=3", data});
  EXPECT_EQ(result.code, 1);
  // A bad name makes the exit code 1 but does not stop the run: the problem and the layout both
  // appear on stdout.
  EXPECT_NE(result.out.find("rules row Row3: piece 'Tower'"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("layout 1 height"), std::string::npos) << "the layout went on";
}

TEST_F(LayoutToolTest, APieceRowTheGameCannotPlayFromIsAnErrorNamingTheTable) {
  // The empty edit leaves the rules as they are; only the copy is wanted, because this test
  // changes another table.
  const std::string data = DataWith([](JsonValue&) {});
  const std::filesystem::path table = folder.Path() / "data" / "tables" / "LevelTiles.json";
  // Read once before the loop, so each case starts from the shipped rows and the faults do not add
  // up.
  const std::string shipped = ReadFile(table);
  struct Case {
    const char* field;
    const char* value;
    const char* says;
  };
  for (const Case& c : {Case{"FirstPieceName", "", "row 'C': no FirstPieceName"},
                        Case{"Folder", "../levels", "row 'C': Folder '../levels' is not a plain folder name"},
                        Case{"Folder", "/etc", "row 'C': Folder '/etc' is not a plain folder name"}}) {
    JsonValue rows = ParseJson(shipped);
    rows[0].Set(c.field, JsonValue::MakeString(c.value));
    std::ofstream(table, std::ios::trunc) << rows.Dump(1);
    const Result result = Run({"tool=layout", "-row=1", data});
    EXPECT_EQ(result.code, 1) << c.says << "\n" << result.out;
    // The message must carry the full path of the table, then the row and the field at fault.
    EXPECT_NE(result.out.find(table.string() + ": level-piece table " + c.says), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("layout 1 height"), std::string::npos) << "the layout went on";
  }
}

TEST_F(LayoutToolTest, ARowThatLeavesItsFieldsOutPlaysAsItsDefaultsWrittenOut) {
  const std::string bare = DataWith(
      [](JsonValue& rows) { rows[0] = JsonValue::MakeObject({{"Name", JsonValue::MakeString("Row1")}}); }, "bare");
  const std::string written = DataWith(
      [](JsonValue& rows) {
        // This list and the integers below repeat the program's defaults by hand. If a default
        // that shapes the layouts changes there, it has to change here as well, or the two outputs
        // differ.
        std::vector<JsonMember> fields = {{"Name", JsonValue::MakeString("Row1")},
                                          {"ExtraChance", JsonValue::MakeFloat(0.6)},
                                          {"TimeBudget", JsonValue::MakeFloat(180.0)},
                                          {"StepFactor", JsonValue::MakeFloat(1.2)},
                                          {"EndMultiplier", JsonValue::MakeFloat(0.1)},
                                          {"PieceNames", JsonValue::MakeArray({JsonValue::MakeString("H"), JsonValue::MakeString("B"),
                                                                               JsonValue::MakeString("C")})}};
        // The integer fields go through MakeSigned and the fractions above through MakeFloat, so
        // each is written as the kind of number it is.
        for (auto [field, value] : std::vector<std::pair<const char*, int>>{
                 {"LevelIndex", 0}, {"FlaggedLevelIndex", 0}, {"Flagged", 0}, {"Allowance", 180}, {"OffersExtra", 0},
                 {"RoundedBase", 1}, {"LimitBase", 10}, {"SwitchBase", 5}, {"SwitchCap", 25}, {"FlaggedLimitBase", 5},
                 {"FlaggedLimitCap", 20}, {"AllowanceStart", 180}, {"AllowanceReward", 5}, {"RunRewardValue", 50},
                 {"ExtraEventValue", 300}, {"RowRewardValue", 200}, {"EventBValue", 20}, {"EventAValue", 50},
                 {"UnlockCost", 5000}, {"ScoreDivisor", 1000}})
          fields.push_back({field, JsonValue::MakeSigned(value)});
        rows[0] = JsonValue::MakeObject(std::move(fields));
      },
      "written");
  // A row with nothing but its name must also pass check-data: leaving fields out is allowed, not
  // merely tolerated by the layout tool.
  const Result checked = Run({"tool=check-data", bare});
  EXPECT_EQ(checked.code, 0) << checked.out << checked.err;
  const Result fromDefaults = Run({"tool=layout", "-row=1", "-count=3", bare});
  const Result fromFields = Run({"tool=layout", "-row=1", "-count=3", written});
  ASSERT_EQ(fromDefaults.code, 0) << fromDefaults.out << fromDefaults.err;
  EXPECT_NE(fromDefaults.out.find("layout 3 height"), std::string::npos) << fromDefaults.out;
  // The comparison sees only what the layouts print, so a differing default that has no effect on
  // them would pass here.
  EXPECT_EQ(fromDefaults.out, fromFields.out);
}

TEST_F(LayoutToolTest, CheckDataChecksTheRulesTablesAndTheLevelPieces) {
  // The shipped data must pass first; otherwise the failure below would prove nothing about the
  // two planted faults.
  const Result shipped = Run({"tool=check-data"});
  EXPECT_EQ(shipped.code, 0) << shipped.out;
  const std::string data = DataWith([](JsonValue& rows) { rows[1].Set("ScoreDivisor", JsonValue::MakeString("ten")); });
  const std::filesystem::path piece = folder.Path() / "data" / "tiles" / "Cell.json";
  // A second fault of another kind in the same run: check-data has to go on after the bad table
  // and report both.
  std::ofstream(piece, std::ios::trunc) << R"({"actors": [{"class": "NoSuchActor", "name": "Floor"}]})";
  const Result broken = Run({"tool=check-data", data});
  EXPECT_EQ(broken.code, 1);
  // The message counts rows from 0 and adds the name, so the second row is "row 1 'Row2'".
  EXPECT_NE(broken.out.find("RulesTable.json: row 1 'Row2'"), std::string::npos) << broken.out;
  EXPECT_NE(broken.out.find("tiles/Cell.json: actor 0 'Floor'"), std::string::npos) << broken.out;
}

TEST_F(LayoutToolTest, PictureOfTheLastLayout) {
  const std::filesystem::path picture = folder.Path() / "grid.png";
  const Result result = Run({"tool=layout", "-row=4", "-count=2", "-picture=" + picture.string()});
  ASSERT_EQ(result.code, 0) << result.err;
  const std::string png = ReadFile(picture);
  // Guards the reads below, which reach up to byte 23.
  ASSERT_GT(png.size(), 24u);
  // Byte 0 of the PNG signature is not a letter, so the name starts at byte 1.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // Joins four bytes, highest first, as PNG stores its numbers: 0, 0, 2, 208 gives 2 * 256 + 208 =
  // 720. The cast to uint8_t comes first because a plain char may be signed, and bytes from 128 up
  // would then spread ones into the higher bits.
  auto word = [&](size_t at) {
    return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
           (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
  };
  // The width stands at byte 16, after the 8-byte signature and the length and type of the first
  // chunk; the height follows at 20.
  EXPECT_EQ(word(16), 720u);
  EXPECT_EQ(word(20), 720u);

  // The folder "no" is never created, so the picture cannot be written and the run must say so by
  // its exit code.
  const Result refused = Run({"tool=layout", "-row=1", "-picture=" + (folder.Path() / "no" / "x.png").string()});
  EXPECT_EQ(refused.code, 1);
}

}  // namespace
