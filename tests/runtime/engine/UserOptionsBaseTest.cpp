// The user options kept from run to run: stored into the user's options.ini and read back by a
// new options object, as the next run of the program makes it.
#include "runtime/engine/UserOptionsBase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "runtime/config/ConfigStore.h"
#include "runtime/engine/EngineObject.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

class TestUserOptions : public UserOptionsBase {
  GW_CLASS(TestUserOptions, UserOptionsBase)

 public:
  void ApplyUserOptions() override {
    UserOptionsBase::ApplyUserOptions();
    appliedFloat = Volume;
  }
  bool Subtitles = false;
  int32_t Level = 3;
  uint8_t Preset = 1;
  float Volume = 1.0f;
  WideText Code{u"US"};
  float appliedFloat = 0.0f;  // not described: not stored
};

}  // namespace

GW_DESCRIBE_CLASS(TestUserOptions, d) {
  d.Member("Subtitles", &TestUserOptions::Subtitles)
      .Member("Level", &TestUserOptions::Level)
      .Member("Preset", &TestUserOptions::Preset)
      .Member("Volume", &TestUserOptions::Volume)
      .Member("Code", &TestUserOptions::Code);
}

namespace {

class UserOptionsBaseTest : public ::testing::Test {
 protected:
  void SetUp() override { NewRun(); }
  void TearDown() override {
    CollectDestroyedObjects();
    DeleteConfigStore();
  }
  // A new process's configuration store over the same folders.
  void NewRun() {
    std::filesystem::create_directories(folder.Path() / "data");
    SetConfigStore(std::make_unique<ConfigStore>(folder.Path() / "data", folder.Path() / "user"));
  }
  std::filesystem::path UserFile() const { return folder.Path() / "user" / "options.ini"; }
  std::string ReadUserFile() const {
    std::ifstream in(UserFile());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TempDir folder{"gw-useroptions"};
};

TEST_F(UserOptionsBaseTest, StoredOptionsAreReadBackByTheNextRun) {
  auto* first = CreateObject<TestUserOptions>(GetTemporaryPackage());
  first->LoadUserOptions(0, false, 0);
  EXPECT_FALSE(first->HasStoredOptions());  // the first run finds nothing
  first->Subtitles = true;
  first->Level = -7;
  first->Preset = 200;
  first->Volume = 0.1f;  // no short decimal: must come back as the same float
  first->Code = WideText(u"Grüße aus Köln");
  EXPECT_TRUE(first->StoreUserOptions());
  EXPECT_EQ(first->GetStoreCount(), 1);
  EXPECT_NE(ReadUserFile().find("[UserOptions]"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "data" / "options.ini"));

  NewRun();
  auto* second = CreateObject<TestUserOptions>(GetTemporaryPackage());
  second->LoadUserOptions(0, false, 0);
  EXPECT_TRUE(second->HasStoredOptions());
  EXPECT_TRUE(second->Subtitles);
  EXPECT_EQ(second->Level, -7);
  EXPECT_EQ(second->Preset, 200);
  EXPECT_EQ(second->Volume, 0.1f);
  EXPECT_EQ(second->Code, WideText(u"Grüße aus Köln"));
  Destroy(first);
  Destroy(second);
}

TEST_F(UserOptionsBaseTest, AValueThatDoesNotFitItsOptionIsLoggedAndTheOptionKeepsItsValue) {
  std::filesystem::create_directories(folder.Path() / "user");
  std::ofstream(UserFile()) << "[UserOptions]\nSubtitles=maybe\nLevel=12abc\nPreset=9\nVolume=nan\nUnknown=1\n";
  NewRun();
  LogCapture log;
  auto* options = CreateObject<TestUserOptions>(GetTemporaryPackage());
  options->LoadUserOptions(0, false, 0);
  EXPECT_FALSE(options->Subtitles);
  EXPECT_EQ(options->Level, 3);
  EXPECT_EQ(options->Preset, 9);  // the one good line is read
  EXPECT_EQ(options->Volume, 1.0f);
  EXPECT_EQ(log.CountWarnings("is not a value of that option"), 3);
  // Storing again writes the kept values and leaves the unknown key alone.
  EXPECT_TRUE(options->StoreUserOptions());
  const std::string text = ReadUserFile();
  EXPECT_NE(text.find("Level=3"), std::string::npos) << text;
  EXPECT_NE(text.find("Unknown=1"), std::string::npos) << text;
  Destroy(options);
}

TEST_F(UserOptionsBaseTest, AUserFileThatCannotBeReadIsNeverOverwritten) {
  std::filesystem::create_directories(UserFile());  // exists, but is no file that can be read
  NewRun();
  auto* options = CreateObject<TestUserOptions>(GetTemporaryPackage());
  options->LoadUserOptions(0, false, 0);
  EXPECT_FALSE(options->HasStoredOptions());
  EXPECT_FALSE(options->StoreUserOptions());
  EXPECT_TRUE(std::filesystem::is_directory(UserFile()));
  DeleteConfigStore();
  EXPECT_FALSE(options->StoreUserOptions());  // no store: nothing to write to
  Destroy(options);
}

// The engine reads the stored options into the session object it makes, and applies them.
TEST_F(UserOptionsBaseTest, TheEngineReadsAndAppliesTheStoredOptionsOfItsSessionObject) {
  std::ofstream(folder.Path() / "data" / "engine.ini") << "[Engine]\nSessionClass=TestUserOptions\n";
  std::filesystem::create_directories(folder.Path() / "user");
  std::ofstream(UserFile()) << "[UserOptions]\nVolume=0.25\n";
  NewRun();
  auto* engine = CreateObject<EngineObject>(GetTemporaryPackage());
  engine->Init(nullptr);
  auto* options = CastObject<TestUserOptions>(engine->GetSessionObject());
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->Volume, 0.25f);
  EXPECT_EQ(options->appliedFloat, 0.25f);
  EXPECT_EQ(options->GetApplyCount(), 1);
  Destroy(engine);
}

}  // namespace
