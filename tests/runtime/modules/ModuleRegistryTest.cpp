/*
 * Runs a module registry against fake modules that write their start and stop calls into one
 * shared log. The fixture's Add registers a factory under a loader and a phase; nothing is logged
 * until a phase load or FindOrLoad starts the module. The order of the log's entries then proves
 * load order, single loading and reverse shutdown.
 */
#include "runtime/modules/ModuleRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RecordingModule : ModuleInterface {
  RecordingModule(std::vector<std::string>& log, std::string name, bool accept)
      : log_(log), name_(std::move(name)), accept_(accept) {}
  bool StartupModule() override {
    log_.push_back("start " + name_);
    return accept_;
  }
  void ShutdownModule() override { log_.push_back("stop " + name_); }
  // A reference to the fixture's list, so calls from different modules land in one sequence and
  // their relative order can be checked.
  std::vector<std::string>& log_;
  std::string name_;
  bool accept_;
};

struct ModuleRegistryTest : testing::Test {
  ModuleRegistry registry;
  std::vector<std::string> log;
  void Add(const char* name, ModuleLoader loader, int phase, bool accept = true) {
    // The factory keeps the raw name pointer and uses it only when the module is made, so callers
    // must pass strings that live that long, such as literals.
    registry.Register(NameValue(name), loader, phase,
                      [this, name, accept] { return std::make_unique<RecordingModule>(log, name, accept); });
  }
};

}  // namespace

TEST_F(ModuleRegistryTest, PhasesLoadTheirOwnLoadersModulesInNameOrderAndReportRefusals) {
  Add("Zeta", ModuleLoader::Engine, 1);
  Add("Alpha", ModuleLoader::Engine, 1);
  Add("Game", ModuleLoader::Project, 1);
  Add("Broken", ModuleLoader::Engine, 2, false);
  Add("Later", ModuleLoader::Engine, 2);
  Add("OnRequest", ModuleLoader::Engine, kModuleLoadOnRequest);

  EXPECT_TRUE(registry.LoadPhaseModules(ModuleLoader::Engine, 1));
  EXPECT_EQ(log, (std::vector<std::string>{"start Alpha", "start Zeta"}));
  EXPECT_FALSE(registry.IsLoaded(NameValue("Game")));
  // Broken refuses its startup, which makes the phase answer false, yet Later in the same phase is
  // still loaded.
  EXPECT_FALSE(registry.LoadPhaseModules(ModuleLoader::Engine, 2));
  EXPECT_TRUE(registry.IsLoaded(NameValue("later")));
  EXPECT_FALSE(registry.IsLoaded(NameValue("Broken")));
  EXPECT_FALSE(registry.IsLoaded(NameValue("OnRequest")));
  EXPECT_TRUE(registry.LoadPhaseModules(ModuleLoader::Engine, 5));  // nothing in it
}

TEST_F(ModuleRegistryTest, FindOrLoadOnceUnloadAndShutdownInReverseLoadOrder) {
  Add("A", ModuleLoader::Engine, kModuleLoadOnRequest);
  Add("B", ModuleLoader::Engine, kModuleLoadOnRequest);
  EXPECT_EQ(registry.Get(NameValue("A")), nullptr);
  ModuleInterface* a = registry.FindOrLoad(NameValue("A"));
  ASSERT_NE(a, nullptr);
  // Names match without regard to case, and a loaded module is returned as it is; the log below
  // holds a single "start A".
  EXPECT_EQ(registry.FindOrLoad(NameValue("a")), a);
  registry.FindOrLoad(NameValue("B"));
  EXPECT_EQ(registry.FindOrLoad(NameValue("Missing")), nullptr);
  EXPECT_FALSE(registry.Unload(NameValue("Missing"), true));
  registry.Shutdown();
  EXPECT_EQ(log, (std::vector<std::string>{"start A", "start B", "stop B", "stop A"}));
  EXPECT_FALSE(registry.IsLoaded(NameValue("A")));
  EXPECT_NE(registry.FindOrLoad(NameValue("A")), nullptr);  // can load again
  EXPECT_TRUE(registry.Unload(NameValue("A"), false));
  // With false as the second argument the module is unloaded without a ShutdownModule call, so the
  // last entry is still its start.
  EXPECT_EQ(log.back(), "start A");
}
