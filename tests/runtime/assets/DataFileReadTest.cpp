// Every kind of data file is read once: a load that failed is answered from memory, even after the
// file was mended (a broken file costs one read and one report, however often it is asked for),
// and a file's problems are listed up to a bound.
#include "runtime/assets/DataFileRead.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/WideText.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/assets/DataClassLoader.h"
#include "runtime/assets/DataTable.h"
#include "runtime/assets/JsonValue.h"
#include "runtime/audio/SoundAsset.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/StructDescriptor.h"
#include "runtime/ui/FontAsset.h"
#include "runtime/world/LevelFile.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

struct CountRow {
  int32_t Count = 0;
};

// Truncating matters because the tests write the same file twice: remains of the broken text after
// the mended text would spoil it.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

GW_DESCRIBE_STRUCT(CountRow, d) { d.Member("Count", &CountRow::Count); }

TEST(DataFileReadTest, AFailedLoadOfEveryKindIsAnsweredFromMemoryAfterTheFileIsMended) {
  ScopedDataFolder data;
  const std::filesystem::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Two kinds below need a real font, so the test stops here on a machine that lacks this one.
  ASSERT_TRUE(std::filesystem::is_regular_file(font));
  // One row for each kind of file. Its load function reduces the loader's own result to true or
  // false, so that one loop can drive them all.
  struct Kind {
    const char* what;
    std::filesystem::path file;  // under the data folder
    std::string mended;          // what the file holds when it is good
    std::function<bool()> load;  // true when it loaded
  };
  const Kind kinds[] = {
      {"table", "tables/Counts.json", R"([{"Name": "A", "Count": 1}])",
       [] { return LoadDataTable(WideText(u"/Data/tables/Counts.Counts"), StructOf<CountRow>()) != nullptr; }},
      {"level", "levels/Field.json", R"({"actors": []})",
       [&] {
         // The problems go into a list that is thrown away; only whether a value came back counts
         // here.
         std::vector<std::string> problems;
         return !ReadLevelFile(data.Path() / "levels/Field.json", problems).IsDiscarded();
       }},
      {"class", "classes/Lamp.json", R"({"parent": "ObjectBase"})",
       [] { return LoadDataClass(u"/Data/classes/Lamp.Lamp") != nullptr; }},
      {"font asset", "fonts/Face.json", R"({"File": ")" + font.string() + R"("})",
       [] { return LoadObjectByPath(WideText(u"/Data/fonts/Face.Face"), FontAsset::StaticClass()) != nullptr; }},
      {"sound", "sounds/Ping.json", R"({"Duration": 1})",
       [] { return SoundAsset::Load(WideText(u"/Data/sounds/Ping.Ping")) != nullptr; }},
      {"font file", "fonts/Face.ttf", "",  // mended by copying a font there
       [&] {
         // Each call makes a fresh asset, so the second refusal cannot come from state kept in the
         // object; the failure must be remembered for the font file itself.
         auto* asset = CreateObject<FontAsset>();
         asset->File = WideText::FromUtf8((data.Path() / "fonts/Face.ttf").string());
         const bool loaded = asset->EnsureLoaded();
         Destroy(asset);
         return loaded;
       }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    // This text is neither JSON nor a font, so the first load fails for every kind.
    WriteFile(data.Path() / kind.file, "{ not json");
    EXPECT_FALSE(kind.load());
    // A font is binary and is copied in place; an empty mended text marks that row. Overwriting is
    // needed because the broken file is already there.
    if (kind.mended.empty())
      std::filesystem::copy_file(font, data.Path() / kind.file, std::filesystem::copy_options::overwrite_existing);
    else
      WriteFile(data.Path() / kind.file, kind.mended);
    // The file is good by now, so a false here can only come from the remembered failure.
    EXPECT_FALSE(kind.load()) << "a failed load is not tried again";
  }
  CollectDestroyedObjects();
}

TEST(DataFileReadTest, AFileOfManyProblemsListsTheFirstAndCountsTheRest) {
  ScopedDataFolder data;
  std::string rows = "[";
  // Builds [1,1,...,1] with 1000 rows, none of them an object, so each row is a problem of its
  // own.
  for (int i = 0; i < 1000; ++i) rows += i ? ",1" : "1";
  WriteFile(data.Path() / "tables/Ones.json", rows + "]");
  std::vector<std::string> errors;
  // Bad rows do not stop the table: it is still made and the problems come back in the list.
  ASSERT_NE(LoadDataTable(WideText(u"/Data/tables/Ones.Ones"), StructOf<CountRow>(), &errors), nullptr);
  // The extra entry is the closing line that counts the rest. With a bound of 20, for example,
  // there would be 21 lines and the last would speak of 980 more.
  ASSERT_EQ(errors.size(), kMaxProblemsPerFile + 1);
  EXPECT_NE(errors[0].find("Ones.json: row 0: is not an object"), std::string::npos) << errors[0];
  std::string more = std::to_string(1000 - kMaxProblemsPerFile);
  more += " more problem(s) not listed";
  EXPECT_NE(errors.back().find("Ones.json: " + more), std::string::npos) << errors.back();

  std::string actors = R"({"actors": [)";
  // The std::string around the comma is needed because two plain character pointers cannot be
  // joined with +.
  for (int i = 0; i < 1000; ++i) actors += std::string(i ? "," : "") + "1";
  WriteFile(data.Path() / "levels/Ones.json", actors + "]}");
  const std::vector<std::string> problems = CheckLevelFile(data.Path() / "levels/Ones.json");
  // Levels go through another reader, yet they must keep the same bound and the same closing line
  // as tables.
  ASSERT_EQ(problems.size(), kMaxProblemsPerFile + 1);
  EXPECT_NE(problems.back().find("Ones.json: " + more), std::string::npos) << problems.back();
}
