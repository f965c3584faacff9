/*
 * Tests classes that are defined by JSON files and built on a native parent class. Each test
 * writes files into a data folder of its own, loads a class by object path, creates objects from
 * the record and reads what the defaults and sections did to them. DataLamp is the native parent,
 * and it keeps counters and a list that show how often and in which order it was touched. Class
 * records are not removed between tests, so each test needs class names that no other test has
 * loaded.
 */
#include "runtime/assets/DataClassLoader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/assets/AssetRegistry.h"
#include "runtime/assets/JsonValue.h"
#include "runtime/object/ObjectTable.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Paths.h"
#include "runtime/reflect/Describe.h"
#include "tests/support/LogCapture.h"

namespace {

class DataLamp : public ObjectBase {
  GW_CLASS(DataLamp, ObjectBase)
 public:
  DataLamp() { ++constructions; }
  int32_t Brightness = 1;
  float Scale = 1.0f;
  WideText Label;
  std::vector<std::string> applied;  // the section handler's record, in order
  int constructedCalls = 0;
  // Brightness differs from 1 once a class file's default has been applied, so this records
  // whether OnConstructed came after the defaults. It says nothing for a class that leaves
  // Brightness at 1.
  bool defaultsSeenAtConstructed = false;
  void OnConstructed() override {
    ++constructedCalls;
    defaultsSeenAtConstructed = Brightness != 1;
  }
  // Shared by every lamp and never reset, so a test must compare it with a value taken beforehand.
  static inline int constructions = 0;
};

// A data folder of its own, restored afterwards.
class DataClassLoaderTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = GetDataDirectory();
    // The process id and the test's name keep test processes that run at the same time out of each
    // other's folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("gw_classes_" + std::to_string(getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_ / "classes");
    SetDataDirectory(folder_);
  }
  void TearDown() override {
    // The tests leave the lamps they create alone, so they are destroyed here.
    for (ObjectBase* object : ObjectTable::Get().CollectObjectsOfClass(DataLamp::StaticClass())) Destroy(object);
    CollectDestroyedObjects();
    SetDataDirectory(previous_);
    std::filesystem::remove_all(folder_);
  }
  void Write(const std::string& name, const std::string& json) {
    // The stream is a temporary that closes at the end of the statement, so the whole text is in
    // the file before a loader opens it.
    std::ofstream(folder_ / "classes" / (name + ".json")) << json;
  }
  static std::u16string PathOf(const std::string& name) {
    // Each byte becomes one UTF-16 unit, which is right for ASCII names only.
    const std::u16string wide(name.begin(), name.end());
    return u"/Data/classes/" + wide + u"." + wide;
  }

  std::filesystem::path previous_;
  std::filesystem::path folder_;
  LogCapture log;
};

}  // namespace

// Describes the three members that the class files set; the bookkeeping members stay undescribed.
GW_DESCRIBE_CLASS(DataLamp, d) {
  GW_MEMBER(d, Brightness);
  GW_MEMBER(d, Scale);
  GW_MEMBER(d, Label);
}

TEST_F(DataClassLoaderTest, AClassFileMakesAClassThatObjectsAreCreatedFrom) {
  Write("RedLamp", R"({"parent": "DataLamp", "defaults": {"Brightness": 7, "Label": "red"}})");
  std::vector<std::string> problems;
  ClassRecord* red = LoadDataClass(PathOf("RedLamp"), &problems);
  ASSERT_NE(red, nullptr);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(red->superClass, DataLamp::StaticClass());
  EXPECT_TRUE(red->IsDataDefined());
  EXPECT_EQ(LoadDataClass(PathOf("RedLamp")), red);  // once per path
  EXPECT_EQ(FindClassByName(u"RedLamp"), red);
  // The general lookup by path, with the native parent as the required base, must end at the same
  // record and not make another.
  EXPECT_EQ(LoadClassByPath(WideText(PathOf("RedLamp")), DataLamp::StaticClass()), red);

  const int before = DataLamp::constructions;
  auto* lamp = CastObject<DataLamp>(CreateObject(red));
  ASSERT_NE(lamp, nullptr);
  // One created object costs exactly one constructor call, so no spare object is built on the way
  // to it.
  EXPECT_EQ(DataLamp::constructions, before + 1);
  EXPECT_EQ(lamp->GetClass(), red);
  EXPECT_EQ(lamp->Brightness, 7);
  EXPECT_EQ(lamp->Label, WideText(u"red"));
  EXPECT_FLOAT_EQ(lamp->Scale, 1.0f);  // no default given: the constructor's value
  EXPECT_EQ(lamp->constructedCalls, 1);
  EXPECT_TRUE(lamp->defaultsSeenAtConstructed);  // OnConstructed runs after the data defaults
}

// A failed load is remembered while the path names the same file; a path that now names a file
// in another data folder is tried there (a loaded class stays as it is).
TEST_F(DataClassLoaderTest, AFailedLoadIsTriedAgainOnceTheDataFolderNamesAnotherFile) {
  LogCapture log;
  EXPECT_EQ(LoadDataClass(PathOf("LateLamp")), nullptr) << "no such file here";
  Write("LateLamp", R"({"parent": "DataLamp"})");
  EXPECT_EQ(LoadDataClass(PathOf("LateLamp")), nullptr) << "the same file: the failure is remembered";

  const std::filesystem::path other = folder_.string() + "_other";
  std::filesystem::create_directories(other / "classes");
  std::ofstream(other / "classes" / "LateLamp.json") << R"({"parent": "DataLamp", "defaults": {"Brightness": 3}})";
  SetDataDirectory(other);
  ClassRecord* late = LoadDataClass(PathOf("LateLamp"));
  ASSERT_NE(late, nullptr);
  SetDataDirectory(folder_);
  // The path maps again to the file whose load failed, yet the loaded record wins over that
  // remembered failure.
  EXPECT_EQ(LoadDataClass(PathOf("LateLamp")), late) << "a loaded class is kept";
  std::filesystem::remove_all(other);
}

TEST_F(DataClassLoaderTest, ADataParentAppliesItsDefaultsFirst) {
  Write("BaseGlow", R"({"parent": "DataLamp", "defaults": {"Brightness": 3, "Scale": 2.5}})");
  Write("BrightGlow", R"({"parent": "/Data/classes/BaseGlow.BaseGlow", "defaults": {"Brightness": 9}})");
  // Only the child is asked for; the path in its parent member brings in BaseGlow, which the next
  // lines find by name.
  ClassRecord* bright = LoadDataClass(PathOf("BrightGlow"));
  ASSERT_NE(bright, nullptr);
  ClassRecord* base = FindClassByName(u"BaseGlow");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(bright->superClass, base);
  EXPECT_TRUE(ClassRecordChainTest(bright, DataLamp::StaticClass()));
  auto* lamp = static_cast<DataLamp*>(CreateObject(bright));
  // The values are laid down from the base outwards: the constructor gives 1 and 1.0, BaseGlow 3
  // and 2.5, then BrightGlow 9. Brightness ends at 9 and Scale keeps the 2.5 that the child does
  // not mention.
  EXPECT_EQ(lamp->Brightness, 9);
  EXPECT_FLOAT_EQ(lamp->Scale, 2.5f);
}

TEST_F(DataClassLoaderTest, ProblemsNameFileEntryAndFieldAndTheRestStillLoads) {
  Write("OddLamp", R"({"parent": "DataLamp",
                       "defaults": {"Brightnes": 4, "Brightness": "high", "Scale": 0.5},
                       "lights": []})");
  std::vector<std::string> problems;
  ClassRecord* odd = LoadDataClass(PathOf("OddLamp"), &problems);
  ASSERT_NE(odd, nullptr);  // bad members do not stop the class
  // The misspelt member, the text given for a number and the unknown section make one line each;
  // Scale is good and adds none.
  ASSERT_EQ(problems.size(), 3u);
  const std::string file = (folder_ / "classes" / "OddLamp.json").string();
  EXPECT_EQ(problems[0], file + ": defaults: field 'Brightnes': no such member");
  // Only the start is compared, so the wording of the type error may change. With position 0,
  // rfind matches at the start of the line or not at all.
  EXPECT_EQ(problems[1].rfind(file + ": defaults: field 'Brightness': ", 0), 0u) << problems[1];
  EXPECT_EQ(problems[2], file + ": lights: unknown section");
  EXPECT_TRUE(log.HasError("field 'Brightnes': no such member"));
  // The check gives the same lines although OddLamp is loaded by now, so it does not report the
  // class's own name as taken.
  EXPECT_EQ(CheckDataClassFile(PathOf("OddLamp")), problems);

  auto* lamp = static_cast<DataLamp*>(CreateObject(odd));
  // The refused text leaves the constructor's 1, while the good Scale beside it is still applied.
  EXPECT_EQ(lamp->Brightness, 1);
  EXPECT_FLOAT_EQ(lamp->Scale, 0.5f);

  // Classes that cannot be made answer null, with the reason.
  Write("Orphan", R"({"parent": "NoSuchLampClass", "defaults": {"Brightness": 2}})");
  Write("Stray", R"({"defaults": {}})");
  Write("Broken", R"({"parent": )");
  // The two files name each other as parent, so following the chain from LoopA leads to LoopB and
  // back; the loader has to notice this and stop.
  Write("LoopA", R"({"parent": "/Data/classes/LoopB.LoopB"})");
  Write("LoopB", R"({"parent": "/Data/classes/LoopA.LoopA"})");
  Write("DataLamp", R"({"parent": "ObjectBase"})");  // the name is a native class's
  const struct {
    const char* name;
    const char* problem;
  } failures[] = {
      {"Orphan", "Orphan.json: parent: no class named 'NoSuchLampClass'"},
      {"Stray", "Stray.json: parent: needs the parent class's name or path as a string"},
      {"Broken", "Broken.json: is not valid JSON"},
      {"LoopA", "parent chain leads back to it"},
      {"DataLamp", "DataLamp.json: a class named 'DataLamp' exists already"},
      {"Missing", "Missing.json: cannot be read"},
  };
  for (const auto& failure : failures) {
    const std::vector<std::string> lines = CheckDataClassFile(PathOf(failure.name));
    EXPECT_EQ(LoadDataClass(PathOf(failure.name)), nullptr) << failure.name;
    // One matching line is enough, since a file may give several; when none matches, the first
    // line is printed to help.
    bool found = false;
    for (const std::string& line : lines) found = found || line.find(failure.problem) != std::string::npos;
    EXPECT_TRUE(found) << failure.name << ": " << (lines.empty() ? "(no problems)" : lines.front());
  }
  // A load that failed must not leave a half-made class behind under its name.
  EXPECT_EQ(FindClassByName(u"Orphan"), nullptr);
}

TEST_F(DataClassLoaderTest, SectionHandlersCheckAtLoadAndApplyToEachObject) {
  // A section has two functions: the first checks its JSON when the file is loaded or checked, the
  // second applies it to every object created. The registration is not undone at the end, so the
  // name stays taken for tests that follow in the same process.
  RegisterDataClassSection("applied", {
      [](const JsonValue& section, std::vector<std::string>& problems) {
        if (!section.IsArray()) problems.emplace_back("expects an array");
      },
      [](ObjectBase* object, const JsonValue& section, const ClassRecord* dataClass) {
        // The cast is unchecked, so a class file with this section must descend from DataLamp.
        auto* lamp = static_cast<DataLamp*>(object);
        // The class passed in is the one whose file holds the section, not the object's own class.
        // That is why a SectionLamp object records SectionBase:a before its own two entries.
        for (const JsonValue& item : section.Items()) lamp->applied.push_back(dataClass->name.ToNarrowString() + ":" + item.AsString());
      }});
  Write("SectionBase", R"({"parent": "DataLamp", "applied": ["a"]})");
  Write("SectionLamp", R"({"parent": "/Data/classes/SectionBase.SectionBase", "defaults": {"Brightness": 5},
                           "applied": ["b", "c"]})");
  ClassRecord* cls = LoadDataClass(PathOf("SectionLamp"));
  ASSERT_NE(cls, nullptr);
  auto* lamp = static_cast<DataLamp*>(CreateObject(cls));
  EXPECT_EQ(lamp->applied, (std::vector<std::string>{"SectionBase:a", "SectionLamp:b", "SectionLamp:c"}));
  auto* second = static_cast<DataLamp*>(CreateObject(cls));
  // The sections are applied once per object: the second lamp has its own 3 entries, not 6.
  EXPECT_EQ(second->applied.size(), 3u);

  // An empty object is valid JSON of the wrong kind, so the refusal comes from the registered
  // check function, before any object exists.
  Write("SectionOdd", R"({"parent": "DataLamp", "applied": {}})");
  const std::vector<std::string> lines = CheckDataClassFile(PathOf("SectionOdd"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("SectionOdd.json: applied: expects an array"), std::string::npos);
}
