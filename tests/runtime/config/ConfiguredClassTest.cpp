// A class named by a configuration key: found when concrete and of the base; quiet when unset;
// one error line, in the form the engine's callers have always written, otherwise.
#include "runtime/config/ConfiguredClass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "runtime/config/ConfigStore.h"
#include "runtime/object/Objects.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

// The base asked for in each lookup. Of the classes below only ConfiguredPart qualifies:
// ConfiguredAbstractPart has a pure virtual method, and ConfiguredStranger is concrete but does
// not derive from this base.
class ConfiguredBase : public ObjectBase {
  GW_CLASS(ConfiguredBase, ObjectBase)
};
class ConfiguredPart : public ConfiguredBase {
  GW_CLASS(ConfiguredPart, ConfiguredBase)
};
class ConfiguredAbstractPart : public ConfiguredBase {
  GW_CLASS(ConfiguredAbstractPart, ConfiguredBase)
 public:
  virtual void Required() = 0;
};
class ConfiguredStranger : public ObjectBase {
  GW_CLASS(ConfiguredStranger, ObjectBase)
};

// The file, section and key to read, then the words that name the thing in the error line: "no
// test part class ...".
const ConfiguredClassKey gPartKey("configuredtest", "Parts", "PartClass", "test part");

class ConfiguredClassTest : public ::testing::Test {
 protected:
  // The store with the key set to value (null: the key left out).
  void Configure(const char* value) {
    std::filesystem::create_directories(folder / "data");
    std::ofstream(folder / "data" / "configuredtest.ini")
        << "[Parts]\n" << (value ? std::string("PartClass=") + value + "\n" : "");
    // The store is made after the stream above has closed, so it finds the complete file. Clearing
    // the log last lets the error counts apply to one configured value at a time.
    SetConfigStore(std::make_unique<ConfigStore>(folder / "data", folder / "user"));
    log.Clear();
  }
  // Runs before the fixture's members are destroyed, so the store goes while its folder still
  // exists.
  void TearDown() override { DeleteConfigStore(); }

  TempDir folder{"gw-configuredclass"};
  LogCapture log;
};

TEST_F(ConfiguredClassTest, AConcreteClassOfTheBaseIsFoundAndAnythingElseIsOneErrorLine) {
  Configure("ConfiguredPart");
  EXPECT_EQ(gPartKey.Find(ConfiguredBase::StaticClass(), "LogTest"), ConfiguredPart::StaticClass());
  EXPECT_EQ(log.Count(LogVerbosity::Error), 0);

  for (const char* wrong : {"NoSuchPart", "ConfiguredAbstractPart", "ConfiguredStranger"}) {
    Configure(wrong);
    EXPECT_EQ(gPartKey.Find(ConfiguredBase::StaticClass(), "LogTest"), nullptr) << wrong;
    EXPECT_EQ(log.Count(LogVerbosity::Error), 1) << wrong;
    EXPECT_EQ(log.CountErrors("no test part class \"" + std::string(wrong) +
                              "\" (configuredtest.ini [Parts] PartClass)"), 1)
        << wrong;
  }
}

TEST_F(ConfiguredClassTest, AnUnsetKeyOrNoStoreIsNoClassAndNoError) {
  // The cast gives both list elements one type, which the loop needs. Null leaves the key line
  // out; "" writes "PartClass=" with nothing after it.
  for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
    Configure(unset);
    EXPECT_EQ(gPartKey.Find(ConfiguredBase::StaticClass(), "LogTest"), nullptr);
  }
  DeleteConfigStore();
  EXPECT_EQ(gPartKey.Find(ConfiguredBase::StaticClass(), "LogTest"), nullptr);
  EXPECT_EQ(log.Count(LogVerbosity::Error), 0);
}

}  // namespace
