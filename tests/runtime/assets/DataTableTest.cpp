/*
 * Tests tables of rows read from JSON files, and the lazy references that find tables and other
 * objects by path. The table tests write a file, load it with a row struct's description and look
 * at the rows, the reported problems and the typed lookups. The reference tests follow the global
 * search serial: a failed search is recorded with the serial's value and stands until the serial
 * moves, unless the retry flag is set or a load makes the object. That serial, the retry flag and
 * the registered loaders are shared by the whole process, so the order of steps inside those tests
 * matters.
 */
#include "runtime/assets/DataTable.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "runtime/assets/AssetRegistry.h"
#include "runtime/object/LazyObjectReference.h"
#include "runtime/object/ObjectSearchSerial.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Paths.h"
#include "runtime/reflect/Describe.h"
#include "tests/runtime/reflect/ReflectTestTypes.h"
#include "tests/support/TempDir.h"

namespace {

// The defaults are values that no row in the tests writes, so a field that was left out can be
// told from one that was read.
struct BaseRow {
  int32_t Amount = 180;
  float Chance = 0.6f;
};
struct RuleRow : BaseRow {
  WideText Label;
  DynamicArray<int32_t> Steps;
  TestColour Colour = TestColour::Red;
  TestInner Inner;
};
// Has no tie to BaseRow or RuleRow; it serves to ask a table for the wrong row type.
struct OtherRow {
  int32_t Value = 0;
};

// A data folder of its own, restored afterwards.
class DataTableTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = GetDataDirectory();
    std::filesystem::create_directories(folder_ / "tables");
    SetDataDirectory(folder_);
  }
  void TearDown() override {
    // Runs while temp_ still exists, as members are destroyed only after TearDown, so the global
    // directory does not point at a folder that is gone.
    SetDataDirectory(previous_);
  }
  void Write(const std::string& name, const std::string& json) {
    std::ofstream(folder_ / "tables" / (name + ".json")) << json;
  }

  std::filesystem::path previous_;
  TempDir temp_{"gw-tables"};
  // Refers to the path inside temp_, so it must stay declared after it: members are initialised in
  // the order of declaration.
  const std::filesystem::path& folder_ = temp_.Path();
};

}  // namespace

GW_DESCRIBE_STRUCT(BaseRow, d) { d.Member("Amount", &BaseRow::Amount).Member("Chance", &BaseRow::Chance); }
GW_DESCRIBE_STRUCT(RuleRow, d) {
  // The parent link makes Amount and Chance readable in a RuleRow's JSON, and it lets a table of
  // RuleRow answer for BaseRow.
  d.Parent<BaseRow>().Member("Label", &RuleRow::Label).Member("Steps", &RuleRow::Steps);
  d.Member("Colour", &RuleRow::Colour).Member("Inner", &RuleRow::Inner);
}
GW_DESCRIBE_STRUCT(OtherRow, d) { d.Member("Value", &OtherRow::Value); }

TEST_F(DataTableTest, GoodRowsLoadAndEachBadRowIsReportedByFileRowAndField) {
  // Rows count from 0. Rows 0 and 5 are good; rows 1 to 4 have an unknown field, text for an
  // integer, a fraction for an integer inside a nested struct, and no Name.
  Write("Rules", R"([
    {"Name": "Easy", "Amount": 10, "Chance": 0.25, "Label": "Gentle", "Steps": [1, 2, 3], "Colour": "Blue",
     "Inner": {"Count": 4, "Weights": [1.0, 2.0]}},
    {"Name": "Typo", "Amount": 20, "Chanse": 0.5},
    {"Name": "WrongType", "Amount": "lots"},
    {"Name": "Nested", "Inner": {"Count": 1.5}},
    {"Amount": 1},
    {"Name": "Hard"}
  ])");
  std::vector<std::string> errors;
  DataTable* table = LoadDataTable(WideText(u"/Data/tables/Rules.Rules"), StructOf<RuleRow>(), &errors);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows.Num(), 2);
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[0].find("Rules.json: row 1 'Typo': field 'Chanse': unknown field"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("row 2 'WrongType': field 'Amount': expects an integer"), std::string::npos) << errors[1];
  // The message names each level on the way down, so a fault inside a nested struct can be traced
  // to its field.
  EXPECT_NE(errors[2].find("row 3 'Nested': field 'Inner': field 'Count'"), std::string::npos) << errors[2];
  EXPECT_NE(errors[3].find("row 4: field 'Name'"), std::string::npos) << errors[3];

  const RuleRow* easy = FindTableRow<RuleRow>(table, NameValue("Easy"));
  ASSERT_NE(easy, nullptr);
  EXPECT_EQ(easy->Amount, 10);
  // Exact comparison is sound here because 0.25 has an exact binary form.
  EXPECT_EQ(easy->Chance, 0.25f);
  EXPECT_EQ(easy->Label.View(), u"Gentle");
  EXPECT_EQ(easy->Steps.Num(), 3);
  EXPECT_EQ(easy->Colour, TestColour::Blue);
  EXPECT_EQ(easy->Inner.Weights[1], 2.0f);
  const RuleRow* hard = FindTableRow<RuleRow>(table, NameValue("Hard"));
  ASSERT_NE(hard, nullptr);
  EXPECT_EQ(hard->Amount, 180);  // fields a row leaves out keep the row struct's defaults
  // One bad field drops the whole row, although Typo's Amount was good.
  EXPECT_EQ(FindTableRow<RuleRow>(table, NameValue("Typo")), nullptr);
  // An empty name matches nothing; in particular it does not bring up the row that had no Name.
  EXPECT_EQ(FindTableRow<RuleRow>(table, NameValue()), nullptr);

  // The row type's ancestor answers too; an unrelated row type never does.
  EXPECT_EQ(static_cast<const void*>(FindTableRow<BaseRow>(table, NameValue("Easy"))), static_cast<const void*>(easy));
  EXPECT_EQ(FindTableRow<OtherRow>(table, NameValue("Easy")), nullptr);
  DynamicArray<RuleRow*> rows;
  CollectTableRows<RuleRow>(table, u"", rows);
  // Collecting appends and does not clear: each call adds Easy and Hard, so two calls give 4
  // entries with Easy at 0 and 2.
  CollectTableRows<RuleRow>(table, u"", rows);
  ASSERT_EQ(rows.Num(), 4);
  EXPECT_EQ(rows[0], easy);
  EXPECT_EQ(rows[2], easy);
  DynamicArray<OtherRow*> none;
  // A row type that does not fit adds nothing, where a blind cast would hand out rows of the wrong
  // struct.
  CollectTableRows<OtherRow>(table, u"", none);
  EXPECT_EQ(none.Num(), 0);

  // Loaded once: the path finds it again, and a lazy reference resolves to it.
  EXPECT_EQ(LoadDataTable(WideText(u"/Data/tables/Rules.Rules"), StructOf<RuleRow>()), table);
  LazyObjectReference lazy(WideText(u"/Data/tables/Rules.Rules"));
  EXPECT_EQ(ResolveLazyObjectReference(lazy), table);
  Destroy(table->GetOwner());
  CollectDestroyedObjects();
}

TEST_F(DataTableTest, PathsMapOnlyIntoTheDataFolder) {
  std::filesystem::path file;
  ASSERT_TRUE(MapObjectPathToDataFile(u"/Data/tables/Rules.Rules", file));
  EXPECT_EQ(file, folder_ / "tables" / "Rules.json");
  // The object name may be left out; when it is given it must repeat the file's name, which is why
  // Rules.Other is refused below.
  EXPECT_TRUE(MapObjectPathToDataFile(u"/Data/tables/Rules", file));
  // Refused are a parent step in the path or at its end, an object name unlike the file's, another
  // root, an empty folder name, a backslash, a line break and an empty file name.
  for (const char16_t* bad : {u"/Data/../Rules.Rules", u"/Data/tables/..", u"/Data/tables/Rules.Other", u"/Other/tables/A.A",
                              u"/Data//A.A", u"/Data/tables/a\\b.a\\b", u"/Data/tables/A\nB.A\nB", u"/Data/tables/"}) {
    EXPECT_FALSE(MapObjectPathToDataFile(bad, file)) << WideText(bad).ToUtf8();
  }
  EXPECT_EQ(LoadDataTable(WideText(u"/Data/tables/Missing.Missing"), StructOf<RuleRow>()), nullptr);
  // The file is valid JSON but holds an object at the top, where a table needs an array; unlike a
  // bad row, this stops the whole table.
  Write("NotRows", R"({"Name": "x"})");
  std::vector<std::string> errors;
  EXPECT_EQ(LoadDataTable(WideText(u"/Data/tables/NotRows.NotRows"), StructOf<RuleRow>(), &errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("not a JSON array"), std::string::npos);
}

TEST_F(DataTableTest, LazyReferencesSearchOnlyWhenTheSerialMoved) {
  LazyObjectReference empty;
  EXPECT_EQ(ResolveLazyObjectReference(empty), nullptr);
  LazyObjectReference missing(WideText(u"/Data/tables/Nothing.Nothing"));
  EXPECT_EQ(ResolveLazyObjectReference(missing), nullptr);
  EXPECT_NE(missing.tag, 0);  // the failed search was recorded

  // These objects are made in memory, so the reference finds them by searching for the path and no
  // file is involved.
  Package* package = static_cast<Package*>(CreateObject(Package::StaticClass(), nullptr, NameValue("/Game/Things")));
  ObjectBase* thing = CreateObject(TestEverything::StaticClass(), package, NameValue("Thing"));
  LazyObjectReference reference(WideText(u"/Game/Things.Thing"));
  EXPECT_EQ(ResolveLazyObjectReference(reference), thing);
  EXPECT_EQ(GetObjectPathName(thing).View(), u"/Game/Things.Thing");
  // The weak part answers while the object lives, whatever the path says.
  reference.path.path = u"/Game/Elsewhere.Other";
  EXPECT_EQ(ResolveLazyObjectReference(reference), thing);
  Destroy(package);
  CollectDestroyedObjects();
}

namespace {

// A loader for one path only: counts its calls and makes the object once allowed to.
int gCountedLoads = 0;
// Off at first, so the loader can be seen to fail before the test lets it succeed.
bool gCountedLoadMakes = false;
// Answers null for every other path, so that the registration, which is not undone, leaves other
// assets alone. The object is made inside a package named after the path, which gives it the full
// path /Data/tables/Counted.Counted that the search looks for.
ObjectBase* CountedLoader(const WideText& path, const std::filesystem::path&) {
  if (path.View() != u"/Data/tables/Counted.Counted") return nullptr;
  ++gCountedLoads;
  if (!gCountedLoadMakes) return nullptr;
  ObjectBase* package = CreateObject(Package::StaticClass(), nullptr, NameValue("/Data/tables/Counted"));
  return CreateObject(TestEverything::StaticClass(), package, NameValue("Counted"));
}

}  // namespace

TEST_F(DataTableTest, AMissingObjectIsSearchedAgainOnlyAfterTheSerialMovedOrWhileRetrying) {
  Package* package = static_cast<Package*>(CreateObject(Package::StaticClass(), nullptr, NameValue("/Game/Late")));
  LazyObjectReference late(WideText(u"/Game/Late.Thing"));
  EXPECT_EQ(ResolveLazyObjectReference(late), nullptr);
  // The failed search stamps the reference with the current serial; while the two are equal,
  // resolving does not search again.
  EXPECT_EQ(late.tag, ObjectSearchSerial);
  // Made without a load: the serial stayed, so the recorded failed search stands until it moves.
  ObjectBase* thing = CreateObject(TestEverything::StaticClass(), package, NameValue("Thing"));
  EXPECT_EQ(ResolveLazyObjectReference(late), nullptr);
  ChangeObjectSearchSerial();
  // The stamp is now behind the serial, so the search runs again and finds the object that was
  // there all along.
  EXPECT_EQ(ResolveLazyObjectReference(late), thing);

  // While the retry flag is set, a search that finds nothing is not recorded.
  ObjectSearchRetryFlag = true;
  LazyObjectReference retried(WideText(u"/Game/Late.Other"));
  EXPECT_EQ(ResolveLazyObjectReference(retried), nullptr);
  // A tag of 0 means that no failed search is on record, so the next resolve searches without
  // waiting for the serial.
  EXPECT_EQ(retried.tag, 0);
  ObjectBase* other = CreateObject(TestEverything::StaticClass(), package, NameValue("Other"));
  EXPECT_EQ(ResolveLazyObjectReference(retried), other);
  // The flag is global; left on, it would change how failed searches are recorded in the steps
  // below and in later tests.
  ObjectSearchRetryFlag = false;

  // Every resolve of a still-missing object tries a load; a load that makes it moves the serial,
  // so the search after it finds the object, and later resolves take the weak part.
  Write("Counted", "[]");
  RegisterAssetLoader(&CountedLoader);
  LazyObjectReference counted(WideText(u"/Data/tables/Counted.Counted"));
  EXPECT_EQ(ResolveLazyObjectReference(counted), nullptr);
  EXPECT_EQ(ResolveLazyObjectReference(counted), nullptr);
  // The first failure did not stop the second resolve from asking the loader, hence 2 calls.
  EXPECT_EQ(gCountedLoads, 2);
  gCountedLoadMakes = true;
  ObjectBase* made = ResolveLazyObjectReference(counted);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(GetObjectPathName(made).View(), u"/Data/tables/Counted.Counted");
  EXPECT_EQ(ResolveLazyObjectReference(counted), made);
  // The third call made the object; the resolve after it was answered without the loader, so the
  // count stays at 3.
  EXPECT_EQ(gCountedLoads, 3);
  Destroy(made->GetOwner());
  Destroy(package);
  CollectDestroyedObjects();
}
