// The hub as the runtime runs it: made for a world from the configured class, reached from the
// world's objects, its timer on the world's timers, shut down with the world.
#include "game/central/WorldHub.h"

#include <gtest/gtest.h>

#include <fstream>

#include "game/central/BoundCallbackObject.h"
#include "game/central/CentralAccess.h"
#include "game/state/SaveSlotBlob.h"
#include "game/central/ProgramContext.h"
#include "game/central/ProgressCatalog.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "game/central/RunRules.h"
#include "game/state/GameSaveData.h"
#include "game/library/CompletionStats.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/state/GameStateManager.h"
#include "runtime/config/ConfigStore.h"
#include "runtime/world/GameWideObjectBase.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/WorldQueries.h"
#include "tests/support/HubTestFixture.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/ScopedDataFolder.h"
#include "runtime/platform/Paths.h"
#include "game/screens/ScreenBase.h"
#include "game/screens/ScreenManager.h"
#include "runtime/tasks/CoreTicker.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

namespace {

// Starts a recording hub in a test world from a configuration in a temporary folder. The folder is
// declared before the world, so it is destroyed after it. The hub is a plain pointer that the
// fixture does not delete, and the tests check it for null before using it.
class WorldHubInWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hub = StartRecordingHub(test, config.Path(), u"Start");
  }
  // Runs before the members are destroyed, so the store is gone while its folder still exists.
  void TearDown() override { DeleteConfigStore(); }

  TempDir config{"gw-hubworld"};
  TestWorld test;
  TravelRecordingHub* hub = nullptr;
};

TEST_F(WorldHubInWorldTest, TheWorldsObjectsReachTheirHubAndItsServices) {
  ASSERT_NE(hub, nullptr);
  EXPECT_TRUE(hub->IsInitialized());
  EXPECT_EQ(hub->GetWorld(), &test.world());
  EXPECT_EQ(test.world().GetGameWideOwner(), hub);
  Actor* actor = test.Spawn<Actor>();
  EXPECT_EQ(GetWorldHub(actor), hub);
  EXPECT_EQ(GetKeyedMeterStore(actor), hub->GetMeterStore());
  EXPECT_EQ(GetOwnerIfEngineClass(actor), test.world().GetPersistentLevel());
  EXPECT_EQ(GetOwnerIfEngineClass(hub), nullptr);
  EXPECT_TRUE(IsWorldHub(hub));
  EXPECT_FALSE(IsWorldHub(actor));
  // No local player: no control and no overlay.
  EXPECT_EQ(GetLocalPlayerControl(actor), nullptr);
  EXPECT_EQ(GetPlayerScreenOverlay(actor), nullptr);
  EXPECT_EQ(GetPlayerScreenOverlay(nullptr), nullptr);
  EXPECT_EQ(GetPlayerScreenOverlayOf(actor), nullptr);
  EXPECT_EQ(GetScreenManager(actor), hub->GetScreenManager());
  EXPECT_EQ(GetProgramSession(), test.engine().GetSessionObject());
  // Outside any world: no hub.
  EXPECT_EQ(GetWorldHub(hub->GetGameStateManager()), nullptr);
  EXPECT_EQ(GetWorldHub(nullptr), nullptr);

  test.BeginPlay();
  // The start of play of the test world does not start the hub's play; this separate call does,
  // after the actors have started.
  StartPlayOfGameWideObject(&test.world());
  EXPECT_TRUE(hub->HasStartedPlay());
  DestroyWorld(&test.world());
  EXPECT_TRUE(hub->IsShutDown());
  EXPECT_EQ(GetRegisteredWorldHub(), nullptr);
}

TEST_F(WorldHubInWorldTest, TheHubTimerRunsTheStartOfPlayAgainAfterItsInterval) {
  ASSERT_NE(hub, nullptr);
  test.BeginPlay();
  hub->StartHubTimer();
  EXPECT_FLOAT_EQ(hub->GetHubTimerRemaining(), 1200.0f);
  CompletionStats* before = hub->Completion.Get();
  // Eleven ticks of 100 use up 1100 of the 1200, so the timer has not fired and the statistics
  // object is still the same one.
  test.Tick(100.0f, 11);
  EXPECT_EQ(hub->Completion.Get(), before);
  hub->SetTimerPaused(true);
  const float left = hub->GetHubTimerRemaining();
  EXPECT_FLOAT_EQ(left, 100.0f);
  // These 500 would be far more than the 100 left, so an unchanged remainder shows that the pause
  // holds the timer.
  test.Tick(100.0f, 5);
  EXPECT_FLOAT_EQ(hub->GetHubTimerRemaining(), left);
  hub->SetTimerPaused(false);
  test.Tick(100.0f, 1);
  // The tick before uses up the last 100 exactly. This small extra one carries the timer past its
  // end, so the check does not hang on how a remainder of exactly zero is treated.
  test.Tick(1.0f, 1);
  EXPECT_NE(hub->Completion.Get(), before);  // the start of play ran: new completion statistics
  EXPECT_EQ(hub->GetHubTimerRemaining(), -1.0f);  // no looping

  hub->StartHubTimer();
  hub->StopTimer();
  EXPECT_FALSE(hub->HubTimerHandle.IsValid());
  EXPECT_EQ(hub->GetHubTimerRemaining(), -1.0f);
}

// The runtime's order: the hub loads the slot at its runtime start, the level's actors start play
// (and may change the save data, as a reward collected there does), then the hub starts play and
// loads again. That later load, like the hub timer's, keeps what the actors changed.
TEST_F(WorldHubInWorldTest, AChangeMadeAtTheLevelsStartOfPlaySurvivesTheHubsStartOfPlay) {
  ASSERT_NE(hub, nullptr);
  TempDir saves{"gw-hubworld-saves"};
  const std::filesystem::path previousSaves = GetSaveDirectory();
  // Saves go to a temporary folder during the test, and the previous folder is put back at the
  // end.
  SetSaveDirectory(saves.Path());
  SaveSystemHolder::SetPresent(true);
  GameStateManager* manager = hub->GetGameStateManager();
  ASSERT_NE(manager, nullptr);
  GameSaveData* data = manager->GetSaveData();  // what the runtime start's load left
  ASSERT_NE(data, nullptr);
  // Differs from the loaded value by 25, so a later load that brought the old data back would
  // show.
  const int32_t changed = data->Options.OptionInt + 25;
  test.BeginPlay();
  data->Options.OptionInt = changed;
  manager->RequestSave();
  StartPlayOfGameWideObject(&test.world());
  // A start of play can replace the save data object, as the WorldHubTest suite shows for a hub
  // without a requested save. After the request above, the same object has to stay.
  EXPECT_EQ(manager->GetSaveData(), data);
  EXPECT_EQ(manager->GetSaveData()->Options.OptionInt, changed);
  hub->OnHubTimer();  // the hub timer's start of play
  EXPECT_EQ(manager->GetSaveData()->Options.OptionInt, changed);
  // What is written is the changed data: a fresh read of the slot finds it.
  manager->SaveNow();
  // With the save written, this load reads the slot again. The data pointer is fetched anew below,
  // because a load may put another object in place of the old one.
  manager->LoadSave();
  ASSERT_NE(manager->GetSaveData(), nullptr);
  EXPECT_EQ(manager->GetSaveData()->Options.OptionInt, changed);
  SetSaveDirectory(previousSaves);
}

TEST_F(WorldHubInWorldTest, ATravelOfTheHubIsTheWorldsTravelAtTheEndOfTheFrame) {
  ASSERT_NE(hub, nullptr);
  test.BeginPlay();
  // The qualified call goes past the recording hub's own version, so the world really travels
  // instead of the request only being noted in the test's list.
  hub->WorldHub::OpenLevelByName(NameValue("Start"), true, WideText(u"?game=1"));
  EXPECT_TRUE(test.world().HasPendingTravel());
  EXPECT_EQ(test.world().GetTravelOptions(), u"?game=1");
  // The travel stays pending until the world ticks; only then do the map name and the current
  // level change.
  test.Tick(0.1f);
  EXPECT_FALSE(test.world().HasPendingTravel());
  EXPECT_EQ(test.world().GetMapName(), u"Start");
  EXPECT_EQ(GetCurrentLevelName(hub), u"Start");
  EXPECT_FALSE(IsCurrentMapOneOfTwo(hub));
  EXPECT_EQ(test.world().GetGameWideOwner(), hub);  // the hub stays with its world
}

TEST_F(WorldHubInWorldTest, TheHubsPlatformUserIsItsWorldsFirstLocalPlayers) {
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(GetPlatformUserIndexOfHub(hub), -1);  // no local player in this world yet
  EXPECT_EQ(GetSaveUserIndex(hub), -1);
  LocalPlayer* player = test.world().CreateLocalPlayer(0);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(GetPlatformUserIndexOfHub(hub), 0);
  EXPECT_EQ(GetSaveUserIndex(hub), 0);
  EXPECT_TRUE(QueryPlatformServiceFor(hub, 0));
  hub->LoadSaveAndLinkPlatform();
  ASSERT_NE(hub->GetPlatformCallbackObject(), nullptr);
  EXPECT_EQ(hub->GetPlatformCallbackObject()->PlatformResultSource, 0);
  // The player exists, but its index is not passed on unchecked: for a user the platform does not
  // know the answer is -1, the same as without a player.
  player->platformUserIndex = 3;  // a user the platform does not know
  EXPECT_EQ(GetPlatformUserIndexOfHub(hub), -1);
}

TEST_F(WorldHubInWorldTest, NoConfiguredClassMakesNoHub) {
  DeleteConfigStore();
  // Replaces the fixture's store with one whose folders hold no configuration, so no hub class can
  // be found for the new world.
  SetConfigStore(std::make_unique<ConfigStore>(config / "none", config / "user"));
  World* other = CreateWorldInEngine(&test.engine(), NameValue("Other"));
  EXPECT_EQ(StartGameWideObject(other, WideText(u"Start"), WideText()), nullptr);
  EXPECT_EQ(other->GetGameWideOwner(), nullptr);
  // This second world is not the fixture's, so the test destroys it itself.
  DestroyWorld(other);
}

TEST_F(WorldHubInWorldTest, TheSavedLevelNameComesFromTheRunRecordsOnlyDuringARun) {
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(GetHubSavedLevelName(nullptr), WideText());
  GameSaveData* save = hub->GetGameStateManager()->GetSaveData();
  ASSERT_NE(save, nullptr);
  save->Options.SecondOptionText = WideText(u"Start2");
  save->KindTables.Text = WideText(u"Vault1");
  EXPECT_EQ(GetHubSavedLevelName(hub), WideText(u"Start2"));
  // The rules object is what marks a run. Once it is set, the name comes from KindTables.Text
  // instead of Options.SecondOptionText, with the save data unchanged.
  test.world().SetRulesObject(test.Spawn<RunRules>());
  EXPECT_EQ(GetHubSavedLevelName(hub), WideText(u"Vault1"));
}

TEST_F(WorldHubInWorldTest, TruncatingTheTrackDropsOnlyTheItemsFromTheNewItemsCataloguePositionOn) {
  ASSERT_NE(hub, nullptr);
  auto* catalog = CastObject<ProgressCatalog>(hub->GetProgressCatalogObject());
  ASSERT_NE(catalog, nullptr);
  auto variant = [](const char16_t* key, int32_t number) {
    VariantRecord record;
    record.Key = NameValue(key);
    record.Number = number;
    return record;
  };
  // The order of this list decides what a truncation drops: Meadow 1 is at position 0, Meadow 2 at
  // 1, Caves 1 at 2 and Vault 1 at 3.
  catalog->VariantRecords = {variant(u"Meadow", 1), variant(u"Meadow", 2), variant(u"Caves", 1), variant(u"Vault", 1)};
  Actor* context = test.Spawn<Actor>();
  int32_t position = -1;
  ASSERT_TRUE(FindCatalogueIndexOfVariant(context, NameValue(u"Caves"), 1, position));
  EXPECT_EQ(position, 2);
  EXPECT_FALSE(FindCatalogueIndexOfVariant(nullptr, NameValue(u"Caves"), 1, position)) << "no hub, no catalogue";

  TwoTrackProgressRecord record;
  // Without a context there is no catalogue to compare positions with, so these calls only append
  // and the track ends up with all four items.
  for (const auto& [key, number] : {std::pair{u"Meadow", 1}, {u"Meadow", 2}, {u"Caves", 1}, {u"Vault", 1}})
    TruncateTrackItems(record, nullptr, {NameValue(key), number}, false);
  ASSERT_EQ(record.ItemArrays[0].Num(), 4);
  // Going back to the caves forgets the vault, and only the vault.
  TruncateTrackItems(record, context, {NameValue(u"Caves"), 1}, true);
  // Caves 1 is at catalogue position 2, so the items from there on, Caves and Vault, leave the
  // track and Caves is put back at its end. Both Meadow items stay, and the current index points
  // at the last item, 2.
  ASSERT_EQ(record.ItemArrays[0].Num(), 3);
  EXPECT_EQ(record.ItemArrays[0][0].Name, NameValue(u"Meadow"));
  EXPECT_EQ(record.ItemArrays[0][1].Number, 2);
  EXPECT_EQ(record.ItemArrays[0][2].Name, NameValue(u"Caves"));
  EXPECT_EQ(record.CurrentItemIndices[0], 2);
}

TEST(WorldHubFrontEndTest, OnAFrontEndMapStartOfPlayOpensTheFixedMenuAndTravelsNowhere) {
  struct Case {
    const char16_t* map;
    bool frontEnd;
  };
  for (const Case c : {Case{u"FrontEnd", true}, Case{u"mainmenu", true}, Case{u"Cellar", false}}) {
    // The shipped data (the menus among it) with one more level.
    const std::filesystem::path shipped = GetDataDirectory();
    ScopedDataFolder data;
    std::filesystem::copy(shipped, data.Path(), std::filesystem::copy_options::recursive);
    // Each map in the cases needs a level file to load; one without actors is enough.
    data.Write("levels/" + WideText(c.map).ToUtf8() + ".json", R"({"actors": []})");
    LocalControlWorld world;
    world.test.world().LoadMap(c.map);
    ASSERT_EQ(IsCurrentMapOneOfTwo(world.hub), c.frontEnd) << WideText(c.map).ToUtf8();
    world.hub->StartPlay();
    // Ten ticks of 0.1 make a full second, longer than the half second a queued level change
    // waits, so a travel that was going to happen has happened by the count below.
    for (int tick = 0; tick < 10; ++tick) TickCoreTickers(0.1f);
    EXPECT_EQ(world.hub->travels.size(), c.frontEnd ? 0u : 1u) << WideText(c.map).ToUtf8();
    ScreenManager* manager = world.hub->GetScreenManager();
    ASSERT_NE(manager, nullptr);
    if (c.frontEnd) {
      EXPECT_NE(manager->OpenMenu, nullptr) << "the fixed menu: " << WideText(c.map).ToUtf8();
    }
  }
}

}  // namespace
