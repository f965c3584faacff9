// gridwalk tool=check-data on hostile copies of the shipped data: every case is exit 1 with a
// line naming the file at fault, never a hang, a skip or a "not checked" note; the shipped data
// passes. Names from the data reach the report quoted.
#include "GridwalkProcess.h"
#include "LaunchTestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <vector>

#include "runtime/assets/JsonValue.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own copy of the shipped data under a temporary folder, so a test can break,
// move or replace files without touching the source tree. Tests that break several files in turn
// put each one back before the next, so a report can be tied to a single cause.
struct CheckDataToolTest : testing::Test {
  TempDir folder;
  // Must stay below folder: members are initialised in the order they are declared, and this one
  // calls folder.Path().
  fs::path data = folder.Path() / "data";

  void SetUp() override {
    fs::copy(fs::path(GW_SOURCE_DIR) / "data", data, fs::copy_options::recursive);
  }
  GridwalkResult Check() {
    // A file that blocks the checker ends the run here. The bound only ends a run that would never
    // end: a whole check under AddressSanitizer on a busy machine takes several seconds.
    return RunGridwalk({"tool=check-data", "-data-dir=" + data.string()}, folder.Path(), 60);
  }
  // Removes the entry first, so a fresh regular file takes its place; if the entry is a link, the
  // link goes and its target is left alone. The temporary stream closes at the end of its
  // statement, so the text is on disk before the tool is run.
  void Write(const std::string& file, const std::string& text) {
    fs::remove(data / file);
    std::ofstream(data / file, std::ios::trunc) << text;
  }
  // Edits one row (by index) of a shipped table.
  void EditRow(const std::string& file, size_t row, const std::function<void(JsonValue&)>& edit) {
    JsonValue rows = ParseJson(ReadFile(data / file));
    // Checked before rows[row] is used. A failure here leaves only this helper, and the file is
    // then unedited when the caller goes on.
    ASSERT_TRUE(rows.IsArray() && rows.Items().size() > row) << file;
    edit(rows[row]);
    Write(file, rows.Dump(1));
  }
};

TEST_F(CheckDataToolTest, TheShippedDataPasses) {
  const GridwalkResult result = Check();
  EXPECT_EQ(result.code, 0) << result.out;
  EXPECT_NE(result.out.find("no problems"), std::string::npos) << result.out;
  // Exit code 0 alone would not show that every file was looked at, so the report must also be
  // without this note.
  EXPECT_EQ(result.out.find("not checked"), std::string::npos) << result.out;
}

TEST_F(CheckDataToolTest, AWrongRootIsAProblemForEveryKind) {
  const std::vector<std::string> files = {
      "catalog/CatalogGroups.json", "catalog/CatalogLevels.json", "catalog/GameCatalog.json",
      "tables/LevelTiles.json",     "tables/RulesTable.json",     "tables/SpawnGroups.json",
      "ui/GameScreenManager.json",  "ui/Popup.json",              "characters/Creature.json",
      "rules/PlayRules.json",       "library/GameRecordBook.json", "levels/Start.json",
      "tiles/Start.json",           "sounds/CharacterHurt.json",  "meshes/CharacterBody.json",
      "fonts/DejaVuSans.json"};
  // With 16 files and four roots, i % 4 uses each root four times: file 5, the spawn groups, gets
  // 5 % 4 = 1, which is null.
  const char* roots[] = {"42", "null", "\"text\"", "true"};
  // Each kind once, the root types in turn: one run per file is the cost.
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& file = files[i];
    const char* root = roots[i % 4];
    // Write would create a missing file without complaint, so a renamed data file has to be caught
    // here.
    ASSERT_TRUE(fs::exists(data / file)) << file << " is no shipped file";
    const std::string kept = ReadFile(data / file);
    Write(file, root);
    const GridwalkResult result = Check();
    EXPECT_EQ(result.code, 1) << file << " = " << root << "\n" << result.out;
    EXPECT_NE(result.out.find((data / file).string() + ":"), std::string::npos) << file << " = " << root << "\n"
                                                                                 << result.out;
    // Put back at once, so the next pass again has exactly one broken file.
    Write(file, kept);
  }
}

TEST_F(CheckDataToolTest, EveryExitTheWalkCanAskForMustBeShipped) {
  // An exit beside the level's furthest cell can join two or three pieces, or four.
  for (const char* exit : {"Exit_Lft_Bot_Top", "Exit_Lft_Top", "Exit_Rgt", "Exit"}) {
    const fs::path at = data / "tiles" / (std::string(exit) + ".json");
    // Kept outside the data folder, where the checker does not look, but in the same temporary
    // folder, so the rename is a plain move.
    const fs::path kept = folder.Path() / "kept.json";
    ASSERT_TRUE(fs::exists(at)) << at;
    fs::rename(at, kept);
    const GridwalkResult result = Check();
    EXPECT_EQ(result.code, 1) << exit << "\n" << result.out;
    EXPECT_NE(result.out.find("no level file '" + std::string(exit) + "' in 'tiles'"), std::string::npos)
        << exit << "\n" << result.out;
    fs::rename(kept, at);
  }
}

TEST_F(CheckDataToolTest, AnEntryThatIsNoRegularFileIsAProblem) {
  // Each case fills the path with something other than a regular file. Opening a pipe that has no
  // writer blocks, and the zero device never reaches an end, so a checker that simply opened and
  // read them would run into the time bound of Check.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const std::vector<Case> cases = {
      {"a named pipe", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
      {"a dangling link", [](const fs::path& at) { fs::create_symlink(at.parent_path() / "Nowhere.json", at); }},
      {"a link loop", [](const fs::path& at) { fs::create_symlink(at, at); }},
      {"a link to a device", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }},
  };
  // Files no other data file names: a file the loaders reach through another is theirs to refuse.
  for (const char* file : {"levels/Start.json", "tiles/Gate.json", "tables/LevelTiles.json", "ui/Extra.json",
                           "sounds/Extra.json"}) {
    for (const Case& c : cases) {
      const fs::path at = data / file;
      const fs::path kept = folder.Path() / "kept.json";
      // A listed path may have no shipped file behind it. Then nothing is set aside and the odd
      // entry is simply added.
      if (fs::exists(at)) fs::rename(at, kept);
      c.make(at);
      const GridwalkResult result = Check();
      EXPECT_EQ(result.code, 1) << file << " as " << c.what << "\n" << result.out;
      EXPECT_NE(result.out.find(at.string() + ": cannot be read"), std::string::npos)
          << file << " as " << c.what << "\n" << result.out;
      // Removes the link itself, not what it points to, and the folder case is still empty, so one
      // plain remove is enough for every case.
      fs::remove(at);
      // Moving the file back also empties kept, so the next case cannot restore a file left over
      // from this one.
      if (fs::exists(kept)) fs::rename(kept, at);
    }
  }
}

TEST_F(CheckDataToolTest, TableRowsAreCheckedAgainstWhatTheirUsersNeed) {
  const std::string rules = (data / "tables" / "RulesTable.json").string();
  const std::string pieces = (data / "tables" / "LevelTiles.json").string();
  // One bad value per case, always put into row 0. The report must name the table by its full path
  // and also hold the words in says, so a failure for some other reason does not pass.
  struct Case {
    const char* file;
    std::function<void(JsonValue&)> edit;
    std::string file_named;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"tables/RulesTable.json",
       [](JsonValue& row) {
         row.Set("PieceNames", JsonValue::MakeArray({JsonValue::MakeString("Z"), JsonValue::MakeString("Q")}));
       },
       rules, "piece 'Z' is no row"},
      {"tables/RulesTable.json", [](JsonValue& row) { row.Set("ScoreDivisor", JsonValue::MakeSigned(0)); }, rules,
       "ScoreDivisor is 0"},
      {"tables/RulesTable.json", [](JsonValue& row) { row.Set("LimitBase", JsonValue::MakeSigned(-5)); }, rules,
       "at least two pieces"},
      {"tables/RulesTable.json", [](JsonValue& row) { row.Set("LimitBase", JsonValue::MakeSigned(2000000000)); },
       rules, "LimitBase is above"},
      {"tables/RulesTable.json", [](JsonValue& row) { row.Set("ExtraChance", JsonValue::MakeFloat(1.5)); }, rules,
       "ExtraChance is not 0 to 1"},
      {"tables/RulesTable.json", [](JsonValue& row) { row.Set("SwitchCap", JsonValue::MakeSigned(-1)); }, rules,
       "SwitchCap"},
      {"tables/LevelTiles.json", [](JsonValue& row) { row.Set("Folder", JsonValue::MakeString("../levels")); },
       pieces, "not a plain folder name"},
      {"tables/LevelTiles.json", [](JsonValue& row) { row.Set("Folder", JsonValue::MakeString("/etc")); }, pieces,
       "not a plain folder name"},
      {"tables/LevelTiles.json", [](JsonValue& row) {
         // Copies every member but one into a new object, so the key is truly absent rather than
         // null or empty.
         std::vector<JsonMember> members;
         for (const JsonMember& member : row.Members())
           if (member.key != "FirstPieceName") members.push_back(member);
         row = JsonValue::MakeObject(std::move(members));
       }, pieces, "no FirstPieceName"},
  };
  for (const Case& c : cases) {
    const std::string kept = ReadFile(data / c.file);
    EditRow(c.file, 0, c.edit);
    const GridwalkResult result = Check();
    EXPECT_EQ(result.code, 1) << c.says << "\n" << result.out;
    EXPECT_NE(result.out.find(c.file_named + ": "), std::string::npos) << c.says << "\n" << result.out;
    EXPECT_NE(result.out.find(c.says), std::string::npos) << result.out;
    // Restores the text as it was read, not a parsed and dumped copy of it.
    Write(c.file, kept);
  }
}

// The escapes are doubled in the C++ text, so the file holds only plain JSON escapes. The control
// characters come into being when the tool parses the name, and the report must not print them
// raw.
TEST_F(CheckDataToolTest, NamesFromTheDataAreQuotedInTheReport) {
  // An actor name with a line break, an escape sequence, a right-to-left override and a NUL.
  Write("levels/Start.json",
        "{\"actors\": [{\"class\": \"NoSuchActor\", \"name\": \"Floor\\n\\u001b[2J\\u202eforged\\u0000tail\"}]}");
  const GridwalkResult result = Check();
  EXPECT_EQ(result.code, 1) << result.out;
  EXPECT_EQ(result.out.find('\x1b'), std::string::npos) << result.out;
  // These three bytes are the right-to-left override U+202E in UTF-8.
  EXPECT_EQ(result.out.find("\xe2\x80\xae"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find('\0'), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("\n\x1b"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Start.json"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("tail"), std::string::npos) << "a NUL cuts nothing\n" << result.out;
  // Goes from line break to line break and compares the six characters after each, since a line
  // starting that way would be data posing as a line of the report. If the break is the last
  // character, at + 1 equals the size, which compare accepts, and the empty rest is unequal.
  for (size_t at = result.out.find('\n'); at != std::string::npos; at = result.out.find('\n', at + 1))
    EXPECT_NE(result.out.compare(at + 1, 6, "forged"), 0) << result.out;
}

}  // namespace
