// Level travel: the three roads of TravelToLevel in a world with its hub, and the validation of
// levels that the catalogue maps to a folder (paths from data checked before the file system).
#include "game/central/LevelTravel.h"

#include <gtest/gtest.h>

#include <fstream>

#include "game/central/LocalPlayerControl.h"
#include "game/central/ProgramContext.h"
#include "game/central/ProgressCatalog.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SideScreenWidget.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/config/ConfigStore.h"
#include "runtime/world/GameWideObjectBase.h"
#include "runtime/world/ViewingObject.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"
#include "tests/support/HubTestFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedDataFolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

namespace {

// The level "Cellar" in a world whose hub records the travels it carries out. The hub and its
// catalogue are made from the shipped data before the test's data folder takes its place.
class LevelTravelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hub = StartRecordingHub(test, config.Path(), u"Cellar");
    ASSERT_NE(hub, nullptr);
    catalog = CastObject<ProgressCatalog>(hub->GetProgressCatalogObject());
    ASSERT_NE(catalog, nullptr);
    ASSERT_NE(hub->GetScreenManager(), nullptr);
    data = std::make_unique<ScopedDataFolder>();
    data->Write("levels/Cellar.json", R"({"actors": []})");
    data->Write("tiles/Cell.json", R"({"actors": []})");
    // LoadMap answers with a negative number on failure. The level has no actors, so 0 is a
    // success here.
    ASSERT_GE(test.world().LoadMap(u"Cellar"), 0);
    context = test.Spawn<Actor>();
  }
  // The config store is global, so it would otherwise outlive this test. TearDown runs before the
  // fixture's members are destroyed, so the store goes before the config folder does.
  void TearDown() override { DeleteConfigStore(); }
  void Travel(const char16_t* level, bool flag = true, const char16_t* options = u"opt") {
    TravelToLevel(context, NameValue(level), flag, WideText(options), false);
  }
  GameSaveData& Save() { return *hub->GetGameStateManager()->GetSaveData(); }
  KeyedMeterStore& Meters() { return *hub->GetMeterStore(); }
  // Every travel meter, registered empty.
  void RegisterTravelMeters() {
    for (const auto& pair : kTravelMeterNames)
      for (const char16_t* name : pair) Meters().RegisterMeter(NameValue(name), 1.0f);
  }
  // Counts over all the pairs, so a test also notices when a wrong meter was filled.
  int FullTravelMeters() {
    int full = 0;
    for (const auto& pair : kTravelMeterNames)
      for (const char16_t* name : pair) full += Meters().GetValue(NameValue(name)) >= 1.0f;
    return full;
  }

  // Members are destroyed in reverse order, so the config folder, declared first, outlasts the
  // world and the data folder.
  TempDir config{"gw-travel"};
  TestWorld test;
  std::unique_ptr<ScopedDataFolder> data;
  TravelRecordingHub* hub = nullptr;
  ProgressCatalog* catalog = nullptr;
  Actor* context = nullptr;
};

TEST_F(LevelTravelTest, AReopenNameReopensTheRunningLevelAtOnceOrTheFixedOneWhileTheFlagIsSet) {
  catalog->ReopenNames.Add(NameValue(u"Again"));
  catalog->LevelFolderMap.Add(NameValue(u"Again"), NameValue(u"/Data/nowhere/"));  // never consulted
  Travel(u"Again");
  // The requested name serves only as a signal: the world is sent to the running level, "Cellar",
  // not to "Again", and the options go along unchanged.
  EXPECT_EQ(test.world().GetPendingTravelTarget(), u"Cellar");
  EXPECT_EQ(test.world().GetTravelOptions(), u"opt");
  EXPECT_TRUE(hub->GetPendingTravels().IsEmpty()) << "no transition through the hub";
  hub->ReopenFlag = 1;
  // The same name now leads to kReopenFixedLevel instead of the running level, because only the
  // hub's flag has changed.
  Travel(u"Again");
  EXPECT_EQ(test.world().GetPendingTravelTarget(), std::u16string(kReopenFixedLevel));
  EXPECT_EQ(GetProgressCounter(Save().TrackProgress), 1) << "the progress counter starts again";
}

TEST_F(LevelTravelTest, WithoutAHubOnlyTheUnpauseHappensAndARefusedLevelQueuesNothing) {
  TestWorld bare;
  Actor* loose = bare.Spawn<Actor>();
  // Paused first, so that the unpausing can be seen.
  SetGamePaused(loose, true);
  TravelToLevel(loose, NameValue(u"Arena"), true, WideText(), false);
  EXPECT_FALSE(IsGamePaused(loose));
  EXPECT_FALSE(bare.world().HasPendingTravel());

  // The test's levels folder holds only Cellar.json, so this mapped name fails the check for its
  // file.
  catalog->LevelFolderMap.Add(NameValue(u"Missing"), NameValue(u"/Data/levels/"));
  LogCapture log;
  Travel(u"Missing");
  TravelToLevel(context, NameValue(), true, WideText(), false);
  // Only the request with an empty name gives this warning. The refused "Missing" must not add a
  // second one.
  EXPECT_EQ(log.Count(LogVerbosity::Warning, "without a level name"), 1);
  EXPECT_TRUE(hub->GetPendingTravels().IsEmpty());
  EXPECT_TRUE(hub->LeftLevelName.IsNone()) << "nothing of the change was prepared";
}

TEST_F(LevelTravelTest, ThePreparedChangeQueuesTheTransitionAndRecordsWhatItLeaves) {
  // Filled beforehand, so that the check at the end can see the change empty it.
  Save().KindTables.Text = u"last run";
  ASSERT_NE(hub->GetScreenManager(), nullptr);
  hub->GetScreenManager()->PendingSelection = 1;
  Travel(u"Arena", true, u"opt");
  EXPECT_EQ(hub->GetScreenManager()->PendingSelection, 0) << "a prepared change drops the waiting selection";
  ASSERT_EQ(hub->GetPendingTravels().Num(), 1);
  const PendingLevelTravel& pending = hub->GetPendingTravels()[0];
  EXPECT_EQ(pending.AbsoluteTravel, 1);
  EXPECT_FLOAT_EQ(pending.DelaySeconds, 0.5f);
  // The hub is sent to the transition level first. The level that was asked for is kept in
  // TravelTargetValue, and the level being left in LeftLevelName, so both names survive the step
  // in between.
  EXPECT_EQ(pending.LevelName, NameValue(kTransitionLevelKey));
  EXPECT_EQ(pending.Options, WideText(u"opt"));
  EXPECT_EQ(hub->LeftLevelName, NameValue(u"Cellar"));
  EXPECT_EQ(hub->TravelTargetValue, NameValue(u"Arena"));
  EXPECT_TRUE(Save().KindTables.Text.IsEmpty());
  EXPECT_FALSE(test.world().HasPendingTravel()) << "the hub carries the change out";
}

TEST_F(LevelTravelTest, TheCameraFadesUnlessTheLevelIsMarkedAndThePlayersFlagIsCleared) {
  // Must be set before CreateLocalPlayer, which makes the player's control from this class.
  test.world().playerControlClass = LocalPlayerControl::StaticClass();
  test.world().CreateLocalPlayer(0);
  auto* control = CastObject<LocalPlayerControl>(test.world().GetFirstLocalPlayerControl());
  ASSERT_NE(control, nullptr);
  // Starts with the two lowest bits set. The travel clears only the lowest, so 3 becomes 2 and the
  // other bit is kept.
  control->controlModeWord = 3;
  Travel(u"Arena");
  const ViewFade& fade = control->GetViewingObject()->GetFade();
  // The fade may still be running or already be complete, and either is accepted. What counts is
  // that it ends at 1 and holds there, so the picture does not return before the level changes.
  EXPECT_TRUE(fade.active || control->GetViewingObject()->GetFadeAmount() == 1.0f);
  EXPECT_EQ(fade.to, 1.0f);
  EXPECT_TRUE(fade.holdWhenFinished);
  EXPECT_EQ(control->controlModeWord, 2);
  for (const char16_t* level : {u"Arena_NoFade_", ScreenManager::FixedNameText}) {
    // Resets the fade left by the travel to Arena to a target of 0. If either travel in this loop
    // started a fade, the target would be 1 again.
    control->GetViewingObject()->StartFade(0.0f, 0.0f, 0.0f, ViewColour{});
    Travel(level);
    EXPECT_EQ(control->GetViewingObject()->GetFade().to, 0.0f) << "no fade to a marked level or the fixed one";
  }
  // One travel to Arena and two from the loop, so the last entry, index 2, belongs to the fixed
  // level.
  ASSERT_EQ(hub->GetPendingTravels().Num(), 3);
  EXPECT_EQ(hub->GetPendingTravels()[2].LevelName, NameValue(ScreenManager::FixedNameText))
      << "the fixed level is travelled to without the transition";
}

TEST_F(LevelTravelTest, OnlyAChangeBetweenTwoTrackedLevelsFillsTheMeterOfTheLevelLeft) {
  // The running level is "Cellar": no packed key, so the first pair; track 0, its first name.
  RegisterTravelMeters();
  // The conditions are added one at a time, so each travel that leaves the meters empty lacks one
  // particular condition: no tracked level, then an untracked target, then a target equal to the
  // running level.
  Travel(u"Arena");
  EXPECT_EQ(FullTravelMeters(), 0) << "neither level is tracked";
  catalog->TrackedLevelNames.Add(NameValue(u"Cellar"));
  Travel(u"Arena");
  EXPECT_EQ(FullTravelMeters(), 0) << "the requested level is not tracked";
  Travel(u"Cellar");
  EXPECT_EQ(FullTravelMeters(), 0) << "the level that is already running";
  // The side screen on show gets the status texts of the level left, as the manager queues them.
  ScreenManager* manager = hub->GetScreenManager();
  auto* side = CreateObject<SideScreenWidget>(manager, NameValue("Side"));
  manager->SideScreen = side;
  EXPECT_TRUE(side->EntryTexts.IsEmpty()) << "no status texts for the untracked changes above";
  catalog->TrackedLevelNames.Add(NameValue(u"Arena"));
  Travel(u"Arena");
  EXPECT_EQ(FullTravelMeters(), 1);
  // With the count of 1 above, this shows that the expected meter was filled and no other.
  EXPECT_GE(Meters().GetValue(NameValue(kTravelMeterNames[0][0])), 1.0f);
  EXPECT_FALSE(side->EntryTexts.IsEmpty());
  EXPECT_EQ(side->EntryTexts, manager->QueuedTexts);

  // Emptied again, because a meter that is still full would hide whether the next travel fills
  // one.
  Meters().SetValue(NameValue(kTravelMeterNames[0][0]), 0.0f);
  data->Write("levels/Cellar_FrontMenu_.json", R"({"actors": []})");
  ASSERT_GE(test.world().LoadMap(u"Cellar_FrontMenu_"), 0);
  // Confirms that the menu level is the running one. Otherwise the 0 expected below could have
  // another cause.
  ASSERT_EQ(GetCurrentLevelName(context, true), u"Cellar_FrontMenu_");
  // Both ends of the change are now tracked, which leaves the menu level's name as the reason that
  // no meter fills.
  catalog->TrackedLevelNames.Add(NameValue(u"Cellar_FrontMenu_"));
  Travel(u"Arena");
  EXPECT_EQ(FullTravelMeters(), 0) << "a menu level is left without progress";
}

TEST_F(LevelTravelTest, ALevelIsValidatedOnlyWhenTheCatalogueGivesItAFolder) {
  EXPECT_TRUE(CanTravelToLevel(NameValue(u"Anything"))) << "an empty folder map";
  catalog->LevelFolderMap.Add(NameValue(u"Cell"), NameValue(u"/Data/tiles/"));
  catalog->LevelFolderMap.Add(NameValue(u"NoSuchPiece"), NameValue(u"/Data/tiles/"));
  // The test's tiles folder holds only Cell.json, so "Hub" would fail like "NoSuchPiece" if its
  // file were looked up.
  catalog->LevelFolderMap.Add(NameValue(u"Hub"), NameValue(u"/Data/tiles/"));
  // A map with entries still does not restrict names that it does not list.
  EXPECT_TRUE(CanTravelToLevel(NameValue(u"Anything"))) << "not in the map";
  EXPECT_TRUE(CanTravelToLevel(NameValue(u"Cell")));
  EXPECT_FALSE(CanTravelToLevel(NameValue(u"NoSuchPiece")));
  EXPECT_TRUE(CanTravelToLevel(NameValue(u"Hub"))) << "the hub level always passes";
}

// Without a data folder of its own, this test relies on tiles/Cell being present in the one in
// use.
TEST(LevelFolderPathTest, FolderPathsFromDataAreCheckedBeforeTheFileSystem) {
  EXPECT_TRUE(IsLevelInFolderRegistered(WideText(u"/Data/tiles/"), NameValue(u"Cell")));
  EXPECT_FALSE(IsLevelInFolderRegistered(WideText(u"/Data/tiles/"), NameValue(u"NoSuchPiece")));
  LogCapture log;
  // "Cell" is a level that exists, so the folder text alone causes each refusal: steps to a parent
  // folder, another root, a relative path in lower case and a drive letter. Each of the five has
  // to log its own warning.
  for (const char16_t* folder : {u"/Data/../", u"/etc/", u"/Data/tiles/../../", u"../data/tiles/", u"C:/Data/tiles/"})
    EXPECT_FALSE(IsLevelInFolderRegistered(WideText(folder), NameValue(u"Cell")));
  EXPECT_EQ(log.Count(LogVerbosity::Warning, "refused"), 5);
  // An empty level name is not registered, even in a folder that is accepted.
  EXPECT_FALSE(IsLevelInFolderRegistered(WideText(u"/Data/tiles/"), NameValue()));
}

}  // namespace
