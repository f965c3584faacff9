// The hub's meter store as the game runs it: its meters come from data/config/meters.ini, and the
// best fraction each meter reaches is kept in the save data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "game/central/CatalogTableRows.h"
#include "game/central/LevelTravel.h"
#include "game/central/ProgressCatalog.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/RunScore.h"
#include "game/characters/AiControlledCharacter.h"
#include "game/library/CompletionStats.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/assets/DataTable.h"
#include "runtime/config/ConfigSchema.h"
#include "runtime/world/PlayerControl.h"
#include "tests/support/HubTestFixture.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// Meters in the configuration are written to disk before MakeHub, because the tests read the store
// from the hub made afterwards. A test that needs its own meters calls WriteMeters first.
class WorldMeterStoreTest : public HubTestFixture {
 protected:
  void WriteMeters(const std::string& text) const {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before a hub is made.
    std::ofstream(root / "data" / "config" / "meters.ini") << text;
  }
  // Returns -1 when the save holds no entry for the meter. The fractions the tests expect run from
  // 0 to 1, so -1 cannot be mistaken for one.
  float Saved(TravelRecordingHub* hub, const char* name) {
    const float* saved = hub->GetGameStateManager()->GetSaveData()->MeterValues.Find(NameValue(name));
    return saved ? *saved : -1.0f;
  }
};

TEST_F(WorldMeterStoreTest, TheHubsStoreRegistersTheMetersOfTheConfigurationAndSkipsBadMaxima) {
  // Six entries, of which Kills and Levels have usable maxima. The negative, the word, the
  // infinite and the empty value are refused, which gives the four warnings counted below.
  WriteMeters("[Meters]\nKills=10\nLevels=1\nNegative=-3\nWord=ten\nInfinite=inf\nEmpty=\n");
  LogCapture log;
  TravelRecordingHub* hub = MakeHub();
  KeyedMeterStore* store = hub->GetMeterStore();
  ASSERT_NE(store, nullptr);
  // The fixed meters are registered on top of those from the configuration, so the count is the
  // two accepted entries plus kFixedMeterCount.
  EXPECT_EQ(store->Meters.Num(), 2 + WorldMeterStore::kFixedMeterCount);
  ASSERT_NE(store->FindMeter(NameValue("Kills")), nullptr);
  EXPECT_EQ(store->FindMeter(NameValue("Kills"))->Maximum, 10.0f);
  EXPECT_EQ(store->FindMeter(NameValue("Levels"))->Maximum, 1.0f);
  EXPECT_EQ(log.CountWarnings("skipped: its maximum is no finite number of 0 or more"), 4);
}

TEST_F(WorldMeterStoreTest, TheHubsStoreRegistersTheFixedMetersWithTheirMaxima) {
  TravelRecordingHub* hub = MakeHub();
  auto* store = CastObject<WorldMeterStore>(hub->GetMeterStore());
  ASSERT_NE(store, nullptr);
  // A missing meter reads as -1, so a wrong number fails the comparison instead of dereferencing
  // null.
  auto maximum = [store](int32_t number) {
    const MeterValue* meter = store->FindMeter(WorldMeterStore::FixedMeterName(number));
    return meter ? meter->Maximum : -1.0f;
  };
  for (int32_t number = 1; number <= WorldMeterStore::kFixedMeterCount; ++number)
    ASSERT_NE(store->FindMeter(WorldMeterStore::FixedMeterName(number)), nullptr) << number;
  EXPECT_EQ(maximum(4), 2.0f);
  EXPECT_EQ(maximum(9), 20.0f);
  EXPECT_EQ(maximum(39), 5.0f);
  EXPECT_EQ(maximum(44), 42.0f);
  // The sum is 28, taken from the requirement row before the test puts its own table in place.
  EXPECT_EQ(maximum(6), 4.0f + 6 + 8 + 10) << "the shipped requirement row";

  // The catalogue's row sums to the sixth maximum, 1.0 when it sums to 0 or less; the
  // completion categories count into meters 10 to 15. Registering again replaces the values.
  auto* catalog = CastObject<ProgressCatalog>(GetHubProgressCatalogObject(hub));
  ASSERT_NE(catalog, nullptr);
  auto* table = CreateObject<DataTable>();
  table->SetRowStruct(StructOf<CatalogRequirementRow>());
  catalog->RequirementTable = table;
  // The loop below rewrites this row in place through the pointer, so no further row is added to
  // the table while it is in use.
  auto* row = static_cast<CatalogRequirementRow*>(table->AddRow(NameValue(WorldMeterStore::kRequirementRowName)));
  auto* stats = CreateObject<CompletionStats>(hub);
  hub->Completion = stats;
  // Category n gets n + 1 entries, so category 0 has 1 and category 6 has 7. The different sizes
  // let the maxima below show which categories were counted: 9 for meter 10 is 4 + 5, from
  // categories 3 and 4.
  for (int32_t category = 0; category < CompletionStats::CategoryCount; ++category)
    for (int32_t i = 0; i <= category; ++i) stats->GetCategoryArray(category).Add(CompletionEntry{});
  // A value other than 0 is set here so that the reset by the new registration shows when meter 9
  // is read again after the loop.
  store->SetValue(WorldMeterStore::FixedMeterName(9), 7.0f);
  struct Case {
    CatalogRequirementRow targets;
    float sixth;
  };
  // The sums are 10, 0 and -2. The last has three positive targets, which shows that the total
  // decides the fallback to 1.0, not each target.
  for (const Case& c : {Case{{1, 2, 3, 4}, 10.0f}, Case{{0, 0, 0, 0}, 1.0f}, Case{{-5, 1, 1, 1}, 1.0f}}) {
    *row = c.targets;
    // The row is read again on each call, so a changed row takes effect only after this.
    store->BuildStaticKeyCountTable(store->GetOwner());
    EXPECT_EQ(maximum(6), c.sixth);
  }
  EXPECT_EQ(store->GetValue(WorldMeterStore::FixedMeterName(9)), 0.0f);
  EXPECT_EQ(maximum(10), 4.0f + 5.0f);
  EXPECT_EQ(maximum(11), 3.0f);
  EXPECT_EQ(maximum(12), 2.0f);
  EXPECT_EQ(maximum(13), 7.0f);
  EXPECT_EQ(maximum(15), 1.0f + 2 + 3 + 4 + 5 + 6 + 7) << "categories 0 to 6, not 7";
  Destroy(table);
}

TEST_F(WorldMeterStoreTest, TheConfigurationCheckRefusesTheMaximaTheStoreSkips) {
  const ConfigSectionRule* rule = ConfigSchema::Get().FindSection(kMeterConfigFile, kMeterConfigSection);
  ASSERT_NE(rule, nullptr);
  ASSERT_TRUE(rule->valueCheck);
  std::string whyNot;
  // A maximum of 0 is allowed, although such a meter has no fraction to save.
  for (const char* good : {"0", "1", "10", "2.5"}) EXPECT_TRUE(rule->valueCheck(good, whyNot)) << good;
  // The value "1x" starts with a number, so the check has to look at the whole text and not stop
  // at the digits it can read.
  for (const char* bad : {"-3", "ten", "inf", "nan", "", "1x"}) EXPECT_FALSE(rule->valueCheck(bad, whyNot)) << bad;
  EXPECT_FALSE(whyNot.empty());
}

TEST_F(WorldMeterStoreTest, EveryMeterTheGameRaisesIsShipped) {
  // The shipped configuration replaces the fixture's own and must be set before MakeHub. The user
  // directory stays under the test's root.
  SetConfigStore(std::make_unique<ConfigStore>(std::filesystem::path(GW_SOURCE_DIR) / "data" / "config", root / "user"));
  TravelRecordingHub* hub = MakeHub();
  KeyedMeterStore* store = hub->GetMeterStore();
  // The names come from the constants the game code uses, so renaming a meter there without
  // changing the configuration fails here. A newly raised meter has to be added to this list by
  // hand.
  std::vector<NameValue> raised = {GameCharacter::CreatureKillMeterName(), NameValue(kExtraEventMeter),
                                   NameValue(kMeterCountKey), NameValue(kSaveFlagCountKey)};
  for (const auto& pair : kTravelMeterNames)
    for (const char16_t* name : pair) raised.push_back(NameValue(name));
  for (const char16_t* name : CompletionStats::RatioMeterNames) raised.push_back(NameValue(name));
  for (NameValue name : raised) {
    const MeterValue* meter = store->FindMeter(name);
    ASSERT_NE(meter, nullptr) << name.ToText().ToUtf8();
    // A maximum of 0 would pass the configuration check but could never record a fraction.
    EXPECT_GT(meter->Maximum, 0.0f) << name.ToText().ToUtf8();
  }
  // The control's count of meters stays below its maximum, so it never fills (and asks for a
  // save) at each start of play.
  EXPECT_LT(static_cast<float>(store->Meters.Num()), store->FindMeter(NameValue(kMeterCountKey))->Maximum);
}

TEST_F(WorldMeterStoreTest, TheSaveKeepsTheBestFractionEachMeterReached) {
  WriteMeters("[Meters]\nKills=10\nLevel=1\nEmptyMax=0\n");
  TravelRecordingHub* hub = MakeHub();
  KeyedMeterStore* store = hub->GetMeterStore();
  const NameValue kills("Kills");
  // 3 of 10 gives 0.3.
  store->Add(kills, 3.0f);
  EXPECT_FLOAT_EQ(Saved(hub, "Kills"), 0.3f);
  // This would be 0.1, below the 0.3 already saved.
  store->SetValue(kills, 1.0f);  // lower: the save keeps the best
  EXPECT_FLOAT_EQ(Saved(hub, "Kills"), 0.3f);
  store->SetFraction(kills, 1.5f);  // beyond full: kept as completed, not above it
  EXPECT_EQ(Saved(hub, "Kills"), 1.0f);
  EXPECT_TRUE(store->IsSavedMeterComplete(kills));
  store->Fill(NameValue("Level"));
  EXPECT_EQ(Saved(hub, "Level"), 1.0f);
  store->SetFraction(NameValue("EmptyMax"), 1.0f);  // a maximum of 0 has no fraction
  // The -1 from Saved means that no entry was written at all, not that a fraction of 0 was kept.
  EXPECT_EQ(Saved(hub, "EmptyMax"), -1.0f);
  // Emptying the live meter leaves the saved 1.0 from Fill in place.
  store->SetValue(NameValue("Level"), 0.0f);
  EXPECT_EQ(Saved(hub, "Level"), 1.0f);
}

// A kill as the game makes it: the creature dies of damage the player's control caused, and the
// kill meter's fraction lands in the save data.
TEST(WorldMeterStoreInWorldTest, ACreatureKillRaisesTheSavedFraction) {
  LocalControlWorldIn<PhysicsTestLevel> world(PlayerControl::StaticClass());
  KeyedMeterStore* store = GetKeyedMeterStore(world.hub);
  ASSERT_NE(store, nullptr);
  // With a maximum of 10, a single kill is worth 0.1.
  store->RegisterMeter(GameCharacter::CreatureKillMeterName(), 10.0f);
  auto* player = world.test.Spawn<PlayerControl>();
  auto* creature = world.test.Spawn<AiControlledCharacter>(Transform(Vector3(0.0f, 0.0f, 100.0f)));
  world.test.BeginPlay();
  GameSaveData* save = world.hub->GetGameStateManager()->GetSaveData();
  ASSERT_NE(save, nullptr);
  // No entry exists before the kill, so the one found afterwards comes from the damage below.
  EXPECT_EQ(save->MeterValues.Find(GameCharacter::CreatureKillMeterName()), nullptr);
  // One blow large enough to kill, with the player's control given as its cause.
  creature->CharacterTakeDamage(5000.0f, {}, player, player);
  const float* saved = save->MeterValues.Find(GameCharacter::CreatureKillMeterName());
  ASSERT_NE(saved, nullptr);
  EXPECT_FLOAT_EQ(*saved, 0.1f);
}

}  // namespace
