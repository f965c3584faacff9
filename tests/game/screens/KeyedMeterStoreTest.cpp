/*
 * Exercises a store of named meters, each with a value and a maximum, next to a save that keeps
 * one fraction per name. The fixture's meter has a maximum of 10, so a saved 0.4 stands for a live
 * value of 4. A test calls the store and then compares the live value, the recorded notifications,
 * the queued statistic and the save request. These are independent of one another, and much of
 * what is pinned here is which calls produce which of them. The clock has to be moved between two
 * save checks, because a save is recognised by its time.
 */
#include "game/screens/KeyedMeterStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/engine/FrameTiming.h"
#include "tests/support/HubTestFixture.h"
#include "tests/support/ScopedProcessClock.h"

namespace {

// Keeps the fractions exactly as the store passes them, in call order. Tests clear the list when
// notifications from their own preparation must not count.
class RecordingMeterStore : public WorldMeterStore {
  GW_CLASS(RecordingMeterStore, WorldMeterStore)

 public:
  void OnMeterChanged(NameValue name, float fraction) override { changes.emplace_back(name, fraction); }
  std::vector<std::pair<NameValue, float>> changes;
};

// Registers a batch of new meters the first time it is told of a change, so the map's elements
// move to new storage while the setter still runs.
class GrowingMeterStore : public WorldMeterStore {
  GW_CLASS(GrowingMeterStore, WorldMeterStore)

 public:
  void OnMeterChanged(NameValue, float) override {
    // The rising number makes each name distinct, so all 64 passes insert a new entry and the map
    // has to grow.
    for (int i = 0; i < 64; ++i) RegisterMeter(NameValue(u"Grown", ++grown), 1.0f);
  }
  int32_t grown = 0;
};

class KeyedMeterStoreTest : public HubTestFixture {
 protected:
  // As a member it is built before SetUp runs and outlives the test body, so the clock moves made
  // in both fall within its lifetime.
  const ScopedProcessClock clock_;
  void SetUp() override {
    HubTestFixture::SetUp();
    hub = MakeHub();
    store = CreateObject<RecordingMeterStore>(hub);
    // Gives the store its owner. Without this call the setters still work on the live meter, but
    // nothing is reported or saved, as the test of the store without an owner shows.
    store->AttachService(hub);
    store->RegisterMeter(meter, 10.0f);
    SetProcessSeconds(100.0);
  }
  GameSaveData& Save() { return *hub->GetGameStateManager()->GetSaveData(); }
  // A save was requested since the clock was last moved (written at once or marked pending).
  bool SaveRequested() {
    GameStateManager* manager = hub->GetGameStateManager();
    // An immediate write is stamped with the current process time. The clock stands still between
    // moves, so comparing the two doubles exactly is enough.
    return manager->IsSavePending() || manager->GetLastSaveTime() == GetProcessSeconds();
  }
  // Moves five seconds on, so a save already written no longer matches the current time. A save
  // still pending would go on counting.
  void NextSecond() { SetProcessSeconds(GetProcessSeconds() + 5.0); }
  // Whether the meter was reported to the platform statistics since the last call.
  bool Reported() {
    // Removing the entry, rather than looking it up, makes the next call answer for later reports
    // alone.
    const bool reported = hub->QueuedStatValues.Remove(meter);
    DeliverPlatformCompletions();  // the write completes, so the next report may write again
    return reported;
  }
  float Live() const { return store->GetValue(meter); }

  TravelRecordingHub* hub = nullptr;
  RecordingMeterStore* store = nullptr;
  const NameValue meter{"MeterA"};
};

TEST_F(KeyedMeterStoreTest, SetFractionClampsAndNotifiesTheFractionAsGiven) {
  store->SetFraction(meter, 1.5f);
  EXPECT_EQ(Live(), 10.0f);
  ASSERT_EQ(store->changes.size(), 1u);
  EXPECT_EQ(store->changes[0].second, 1.5f);
  EXPECT_TRUE(Reported());
  EXPECT_FALSE(SaveRequested());
  store->SetFraction(meter, -0.2f);
  EXPECT_EQ(Live(), 0.0f);
  EXPECT_EQ(store->changes[1].second, -0.2f);
  EXPECT_FALSE(Reported());
}

TEST_F(KeyedMeterStoreTest, SetValueClampsAndSavesOnlyWhenAlreadyFull) {
  store->SetValue(meter, -3.0f);
  EXPECT_EQ(Live(), 0.0f);
  // NaN fails every ordered comparison, so a clamp built on comparisons needs care to keep it out
  // of the stored value.
  store->SetValue(meter, std::nanf(""));
  EXPECT_EQ(Live(), 0.0f);
  store->SetValue(meter, 4.0f);
  // SetValue derives the fraction from the value and the maximum, here 4 / 10.
  EXPECT_FLOAT_EQ(store->changes.back().second, 0.4f);
  store->SetValue(meter, 25.0f);  // full for the first time: reported, no save
  EXPECT_EQ(Live(), 10.0f);
  EXPECT_TRUE(Reported());
  EXPECT_FALSE(SaveRequested());
  store->SetValue(meter, 10.0f);  // full again: reported and saved
  EXPECT_TRUE(Reported());
  EXPECT_TRUE(SaveRequested());
}

TEST_F(KeyedMeterStoreTest, AddIsRefusedForAMeterCompletedInTheSave) {
  store->Add(meter, 4.0f);
  EXPECT_EQ(Live(), 4.0f);
  // 4 - 9 would be -5; the sum is clamped at 0.
  store->Add(meter, -9.0f);
  EXPECT_EQ(Live(), 0.0f);
  EXPECT_FALSE(SaveRequested());
  // 0 + 12 is clamped to 10. Add requests a save the first time the meter gets full, where
  // SetValue needs it to be full beforehand.
  store->Add(meter, 12.0f);
  EXPECT_EQ(Live(), 10.0f);
  EXPECT_TRUE(Reported());
  EXPECT_TRUE(SaveRequested());

  NextSecond();
  // Takes the live meter below full, so the refusal that follows can come from nothing but the
  // saved fraction of 1.
  store->SetValue(meter, 2.0f);
  store->changes.clear();
  Save().MeterValues.Add(meter, 1.0f);
  EXPECT_TRUE(store->IsSavedMeterComplete(meter));
  store->Add(meter, 3.0f);
  // An accepted Add would have made this 2 + 3 = 5.
  EXPECT_EQ(Live(), 2.0f);
  EXPECT_TRUE(store->changes.empty());
  EXPECT_FALSE(SaveRequested());
}

TEST_F(KeyedMeterStoreTest, FillWithANegativeMaximumStillNotifiesOneAndReports) {
  const uint32_t fullBefore = store->CountFull();  // the world's fixed meters without entries
  // Registering the name a second time gives the existing meter a new maximum.
  store->RegisterMeter(meter, -5.0f);
  store->Fill(meter);
  EXPECT_EQ(Live(), 0.0f);
  ASSERT_EQ(store->changes.size(), 1u);
  // The fraction is a plain 1 and not a quotient, so a maximum that is zero or negative cannot
  // spoil it.
  EXPECT_EQ(store->changes[0].second, 1.0f);
  EXPECT_TRUE(Reported());
  // The meter was at 0 of 10 before and not counted. With the maximum of -5 registered, the same
  // value of 0 counts as full.
  EXPECT_EQ(store->CountFull(), fullBefore + 1);
}

TEST_F(KeyedMeterStoreTest, RaiseSavedFractionKeepsTheBestFraction) {
  struct Case {
    float saved;  // < 0: no saved entry
    float live;
    float expectedSaved;
    float expectedLive;
  };
  // The call passes 0.4 against a maximum of 10. A saved 0.7 is better, so it stays and lifts the
  // live value to 7. A live 5 is already 0.5, so neither side changes and the save keeps 0.3. With
  // a live 2, both sides rise to 0.4 and 4, whether the save held 0.3 or had no entry.
  for (const Case& c : {Case{0.7f, 0.0f, 0.7f, 7.0f}, Case{0.3f, 5.0f, 0.3f, 5.0f}, Case{0.3f, 2.0f, 0.4f, 4.0f},
                        Case{-1.0f, 2.0f, 0.4f, 4.0f}}) {
    Save().MeterValues.Empty();
    if (c.saved >= 0.0f) Save().MeterValues.Add(meter, c.saved);
    // Writing the field directly bypasses the setters, so the preparation leaves no notification
    // behind.
    store->Meters.Find(meter)->Value = c.live;
    store->RaiseSavedFraction(meter, 0.4f);
    ASSERT_NE(Save().MeterValues.Find(meter), nullptr) << c.saved;
    EXPECT_FLOAT_EQ(*Save().MeterValues.Find(meter), c.expectedSaved) << c.saved;
    EXPECT_FLOAT_EQ(Live(), c.expectedLive) << c.saved;
  }
  // The live value rose in three of the four cases, yet the override was not told.
  EXPECT_TRUE(store->changes.empty());
  store->RaiseSavedFraction(meter, 0.0f);  // not above 0: nothing
  EXPECT_FLOAT_EQ(*Save().MeterValues.Find(meter), 0.4f);
}

TEST_F(KeyedMeterStoreTest, SetSavedFractionAddsOrOverwritesAndLeavesTheLiveMeter) {
  store->SetValue(meter, 2.0f);
  NextSecond();
  store->changes.clear();
  store->SetSavedFraction(meter, 0.8f);
  EXPECT_FLOAT_EQ(*Save().MeterValues.Find(meter), 0.8f);
  store->SetSavedFraction(meter, 0.1f);  // lower: overwritten all the same
  EXPECT_FLOAT_EQ(*Save().MeterValues.Find(meter), 0.1f);
  EXPECT_EQ(Save().MeterValues.Num(), 1);
  store->SetSavedFraction(NameValue("NoLiveMeter"), 0.5f);  // no live meter needed
  EXPECT_FLOAT_EQ(*Save().MeterValues.Find(NameValue("NoLiveMeter")), 0.5f);
  EXPECT_EQ(Live(), 2.0f);
  EXPECT_TRUE(store->changes.empty());
  // The fractions changed in the save data in memory, but no write was asked for.
  EXPECT_FALSE(SaveRequested());
}

TEST_F(KeyedMeterStoreTest, RestoreDropsUnknownNamesAndNeverLowersAMeter) {
  const NameValue other("MeterB");
  store->RegisterMeter(other, 4.0f);
  store->Meters.Find(other)->Value = 3.0f;
  Save().MeterValues.Add(meter, 0.5f);
  Save().MeterValues.Add(other, 0.25f);
  Save().MeterValues.Add(NameValue("Gone"), 1.0f);
  store->RestoreFromSavedFractions();
  // 0.5 of 10 is 5, above the live 0, so the meter is raised.
  EXPECT_EQ(Live(), 5.0f);
  // 0.25 of 4 is 1, below the live 3, so the meter stays where it is.
  EXPECT_EQ(store->GetValue(other), 3.0f);
  EXPECT_EQ(Save().MeterValues.Find(NameValue("Gone")), nullptr);
  EXPECT_EQ(Save().MeterValues.Num(), 2);
}

TEST_F(KeyedMeterStoreTest, RepublishReportsTheMetersCompletedInTheSave) {
  Save().MeterValues.Add(meter, 1.0f);
  Save().MeterValues.Add(NameValue("Half"), 0.5f);
  store->RepublishCompletedMeters();
  // The live meter is still at 0 here; the saved fraction of 1 alone decides that it is reported.
  EXPECT_TRUE(Reported());
  EXPECT_FALSE(hub->QueuedStatValues.Contains(NameValue("Half")));
}

TEST_F(KeyedMeterStoreTest, ResetEmptiesTheSaveAndZeroesMetersOnlyWithASignedInUser) {
  store->SetValue(meter, 6.0f);
  Save().MeterValues.Add(meter, 0.6f);
  // With the service present but no user signed in, the save is still emptied and a write
  // requested, while the live meters keep their values.
  SetPlatformUserServicePresent(true, {.userSignedIn = false});
  store->ResetAllMeters();
  EXPECT_TRUE(Save().MeterValues.IsEmpty());
  EXPECT_TRUE(SaveRequested());
  EXPECT_EQ(Live(), 6.0f);

  NextSecond();
  SetPlatformUserServicePresent(true);
  store->ResetAllMeters();
  EXPECT_EQ(Live(), 0.0f);
}

TEST_F(KeyedMeterStoreTest, WithoutAnOwnerNothingIsSavedOrReported) {
  // Being created with the hub does not make the hub its owner; that takes AttachService, which is
  // left out here.
  auto* lone = CreateObject<RecordingMeterStore>(hub);
  lone->RegisterMeter(meter, 1.0f);
  lone->SetValue(meter, 1.0f);
  // Setting a full meter to full again is the case in which an attached store would request a
  // save.
  lone->SetValue(meter, 1.0f);
  EXPECT_EQ(lone->GetValue(meter), 1.0f);
  EXPECT_FALSE(lone->IsSavedMeterComplete(meter));
  EXPECT_FALSE(hub->QueuedStatValues.Contains(meter));
  EXPECT_FALSE(SaveRequested());
  // A name without a live meter changes nothing.
  lone->SetValue(NameValue("Unknown"), 1.0f);
  EXPECT_TRUE(lone->changes.size() == 2u);
  EXPECT_EQ(FormatMeterText(MeterValue{3.0f, 10.0f}), u"3 /10");
}

TEST_F(KeyedMeterStoreTest, AnOverrideThatRegistersMetersLeavesTheSetterOnTheMovedMeter) {
  // Each setter tells the override, which grows the map; the setter then finishes on the meter's
  // new place (the old one is freed memory, as the asan preset shows).
  using Setter = void (*)(KeyedMeterStore&, NameValue);
  const std::pair<const char*, Setter> setters[] = {
      {"SetFraction", [](KeyedMeterStore& s, NameValue n) { s.SetFraction(n, 1.0f); }},
      {"SetValue", [](KeyedMeterStore& s, NameValue n) { s.SetValue(n, 10.0f); }},
      {"Add", [](KeyedMeterStore& s, NameValue n) { s.Add(n, 10.0f); }},
  };
  for (const auto& [label, set] : setters) {
    // A new store for each setter, so the map starts at the same size and has to grow again.
    auto* growing = CreateObject<GrowingMeterStore>(hub);
    growing->AttachService(hub);
    growing->RegisterMeter(meter, 10.0f);
    set(*growing, meter);
    EXPECT_EQ(growing->GetValue(meter), 10.0f) << label;
    // One registered meter plus the 64 added by a single notification, on top of the fixed meters.
    EXPECT_EQ(growing->Meters.Num(), 65 + WorldMeterStore::kFixedMeterCount) << label;
    EXPECT_TRUE(Reported()) << label;  // full: reported after the change
  }
}

}  // namespace
