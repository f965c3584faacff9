// The progress-gated actors and the timer-state trigger in a world with its hub, save data and a
// local player control: what each reads at the start of play, what a touch, a collection or a
// mark records, and the trigger's conditions and delay.
#include "game/library/ProgressGatedActors.h"

#include <gtest/gtest.h>

#include "game/central/ProgressCatalog.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/library/TimerStateActor.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/WorldQueries.h"
#include "tests/support/LocalControlWorld.h"

namespace {

// Counts the events the trigger and the flag actor raise.
class CountingTimerStateActor : public TimerStateActor {
  GW_CLASS(CountingTimerStateActor, TimerStateActor)

 public:
  int triggered = 0;
  int delayed = 0;
  void CountTriggered() { ++triggered; }
  void CountDelayed() { ++delayed; }
};

class CountingLevelFlagActor : public LevelFlagActor {
  GW_CLASS(CountingLevelFlagActor, LevelFlagActor)

 public:
  // One entry per event with its argument, so a test checks the count and the value together: true
  // comes from a fresh mark, false from a flag found at the start of play.
  std::vector<bool> raised;
  void CountFlag(bool justMarked) { raised.push_back(justMarked); }
};

}  // namespace

// The counters are bound under the events' own names, which is how a raise finds them. A name that
// differs from the event's would leave its counter at 0.
GW_DESCRIBE_CLASS(CountingTimerStateActor, d) {
  d.Function("OnTriggered", &CountingTimerStateActor::CountTriggered)
      .Function("OnTriggerDelayElapsed", &CountingTimerStateActor::CountDelayed);
}
GW_DESCRIBE_CLASS(CountingLevelFlagActor, d) { d.Function("OnLevelFlag", &CountingLevelFlagActor::CountFlag, {"JustMarked"}); }

namespace {

// The fixture reaches the save data through the hub, as the actors' own records do, so a test can
// write a record before play or read one after it without any helper in the actors.
class ProgressGated : public ::testing::Test {
 protected:
  GameStateManager& Manager() { return *world.hub->GetGameStateManager(); }
  GameSaveData& Save() { return *Manager().GetSaveData(); }
  TwoTrackProgressRecord& Record() { return Save().TrackProgress; }
  // Finds the entry of the running level or adds an empty one, so a test may ask for its records
  // before anything was recorded and get 0. Looking the entry up anew at each call also avoids
  // holding a reference while an actor adds to the save.
  KeyedProgressEntry& LevelEntry() {
    return FindOrAddKeyedProgress(Save(), WideText(GetCurrentLevelName(&world.test.world(), true)));
  }
  // The name goes in with the spawn parameters because it is part of what is tested: the
  // collectible, the show-once actor and the level flag are recognised by name when they come
  // back.
  template <class T>
  T* Named(const char* name, const Vector3& at = Vector3{}) {
    ActorSpawnParameters params;
    params.name = NameValue(name);
    return world.test.SpawnAt<T>(at, Rotation(), params);
  }
  // Possession by the local control makes this character the player. The collectible ignores an
  // actor that is not.
  PlayerCharacterMain* Hero(const Vector3& at = Vector3{}) {
    auto* hero = Named<PlayerCharacterMain>("Hero", at);
    world.control->Possess(hero);
    return hero;
  }
  // A meter that is not registered gives -1, so a caller can tell it from a meter standing at 0.
  float Meter(const char* name) {
    const MeterValue* meter = world.hub->GetMeterStore()->FindMeter(NameValue(name));
    return meter ? meter->Value : -1.0f;
  }

  LocalControlWorld world;
};

// --- The marker

TEST_F(ProgressGated, ATouchedMarkerRecordsItsLabelPairOnceAndRaisesTheMeterOfItsKind) {
  // The shipped catalogue: BronzeKey is of kind 1, FirstNote of kind 2.
  auto* key = Named<ProgressTrackedActor>("KeyMarker");
  // Set between the spawn and the start of play, since the marker looks its key up when play
  // starts.
  key->CatalogKey = NameValue("BronzeKey");
  auto* note = Named<ProgressTrackedActor>("NoteMarker");
  note->CatalogKey = NameValue("FirstNote");
  PlayerCharacterMain* hero = Hero();
  world.BeginPlay();
  for (const char* meter : ProgressTrackedActor::kKindMeterNames)
    world.hub->GetMeterStore()->RegisterMeter(NameValue(meter), 20.0f);
  // The values are read after the registration and compared as differences below, so the test does
  // not depend on where a new meter starts.
  const float before1 = Meter("MarkerKind1");
  const float before2 = Meter("MarkerKind2");
  // Rules out the -1 of a missing meter, with which the later sums would mean nothing.
  ASSERT_GE(before1, 0.0f);
  key->OnTouched(hero);
  key->OnTouched(hero);  // the control remembers the key: counted once
  note->OnTouched(hero);
  const KeyedProgressEntry& entry = LevelEntry();
  // Three touches leave two records: the second touch of the bronze key adds neither a record nor
  // a meter step.
  ASSERT_EQ(entry.Records.Num(), 2);
  EXPECT_EQ(entry.Records[0].Kind, 14);
  EXPECT_EQ(entry.Records[0].SecondText, WideText(u"BronzeKey"));
  EXPECT_EQ(entry.Records[1].Kind, 15);
  EXPECT_EQ(key->Done, 1);
  EXPECT_FALSE(key->Sign->IsVisible());
  EXPECT_FLOAT_EQ(Meter("MarkerKind1"), before1 + 1.0f);
  EXPECT_FLOAT_EQ(Meter("MarkerKind2"), before2 + 1.0f);
  // The save may still be waiting or may already have run by this point, so either state shows
  // that the touch asked for one.
  EXPECT_TRUE(Manager().IsSavePending() || Manager().GetLastSaveTime() > 0.0);
}

TEST_F(ProgressGated, EntryKindsMapToTheirRecordKinds) {
  // The kinds 1 to 3 map to 14 to 16, and the neighbours on both sides, 0 and 4, fall to 0.
  const std::pair<uint8_t, int8_t> cases[] = {{1, 14}, {3, 16}, {2, 15}, {0, 0}, {4, 0}};
  for (auto [kind, record] : cases) EXPECT_EQ(ProgressTrackedActor::RecordKindOfEntryKind(kind), record) << int(kind);
}

TEST_F(ProgressGated, AMarkerHidesItsSignAtStartOnlyForAKnownKey) {
  auto* known = Named<ProgressTrackedActor>("Known");
  known->CatalogKey = NameValue("SilverKey");
  auto* unknown = Named<ProgressTrackedActor>("Unknown");
  unknown->CatalogKey = NameValue("NoSuchKey");
  world.BeginPlay();
  EXPECT_FALSE(known->Sign->IsVisible());
  EXPECT_TRUE(unknown->Sign->IsVisible());
  // A touch of an unknown key records nothing, and a touch by a non-character nothing at all.
  PlayerCharacterMain* hero = Hero();
  unknown->OnTouched(hero);
  known->OnTouched(Named<Actor>("Crate"));
  // Neither touch leaves a record: the first has a player but no known key, the second a known key
  // but a plain actor.
  EXPECT_EQ(LevelEntry().Records.Num(), 0);
  EXPECT_EQ(known->Done, 0);
}

TEST_F(ProgressGated, AMarkerWhoseKeyIsRecordedStartsDone) {
  TwoTextEntry pair;
  pair.FirstText = WideText(u"silverkey");  // compared without case
  // The record has to be there before play starts, because that is when the marker compares its
  // key and sets Done.
  AppendTwoTextEntry(LevelEntry().Records, pair);
  auto* marker = Named<ProgressTrackedActor>("Marker");
  marker->CatalogKey = NameValue("SilverKey");
  world.BeginPlay();
  EXPECT_EQ(marker->Done, 1);
}

// --- The collectible, the show-once actor and the level flag

TEST_F(ProgressGated, ACollectibleRecordsItselfOnceForThePlayerAndGoes) {
  auto* coin = Named<ZeroStateActorA>("Coin");
  PlayerCharacterMain* hero = Hero();
  world.BeginPlay();
  // A plain actor leaves both the save and the coin as they were, so the coin is still there for
  // the player's own collection below.
  coin->Collect(Named<Actor>("NotAPlayer"));
  EXPECT_EQ(LevelEntry().Records.Num(), 0);
  EXPECT_FALSE(coin->IsPendingKill());
  coin->Collect(hero);
  ASSERT_EQ(LevelEntry().Records.Num(), 1);
  EXPECT_EQ(LevelEntry().Records[0].Kind, 14);
  EXPECT_TRUE(coin->IsPendingKill());
  EXPECT_TRUE(Manager().IsSavePending() || Manager().GetLastSaveTime() > 0.0);
  // The coin back with its level (same name) finds its record and stays.
  world.test.Tick(0.1f);
  auto* again = Named<ZeroStateActorA>("Coin");
  // The record is found by name, so this collection neither adds a second one nor removes the
  // coin.
  again->Collect(hero);
  EXPECT_EQ(LevelEntry().Records.Num(), 1);
  EXPECT_FALSE(again->IsPendingKill());
}

TEST_F(ProgressGated, AShowOnceActorGoesAtStartWhenItsNameIsRecorded) {
  TwoTextEntry seen;
  seen.FirstText = WideText(u"SeenSign");
  // Written before the start of play, when the actor looks for its own name. The second sign, with
  // no record, shows that the removal depends on the name.
  AppendTwoTextEntry(LevelEntry().Records, seen);
  auto* gone = Named<ShowOnceActor>("SeenSign");
  auto* stays = Named<ShowOnceActor>("NewSign");
  world.BeginPlay();
  EXPECT_TRUE(gone->IsPendingKill());
  EXPECT_FALSE(stays->IsPendingKill());
}

TEST_F(ProgressGated, ALevelFlagIsKeptPerTrackAndRaisedAtTheNextStart) {
  auto* flag = Named<CountingLevelFlagActor>("Flag");
  world.BeginPlay();
  // With nothing marked yet, the start of play raises no event at all, rather than one with false.
  EXPECT_TRUE(flag->raised.empty());
  flag->MarkLevelFlag();
  EXPECT_EQ(flag->raised, std::vector<bool>{true});
  EXPECT_TRUE(flag->HasLevelFlag());
  EXPECT_TRUE(Manager().IsSavePending() || Manager().GetLastSaveTime() > 0.0);
  // The mark was made on track 0, so track 1 does not have it. Track 0 is selected again below
  // because the actor spawned later reads the current track when it starts.
  SelectProgressTrack(Record(), 1);
  EXPECT_FALSE(flag->HasLevelFlag());
  SelectProgressTrack(Record(), 0);
  flag->Destroy();
  world.test.Tick(0.1f);
  auto* later = Named<CountingLevelFlagActor>("Flag");  // starts play at once in a running world
  ASSERT_NE(later, nullptr);
  // Exactly one event, with false: the flag was found at the start and not marked just now.
  EXPECT_EQ(later->raised, std::vector<bool>{false});
}

// --- The timer-state trigger

class TimerTrigger : public ProgressGated {
 protected:
  void SetUp() override {
    // The conditions are asked of the local control, so the tests of this fixture stop here if the
    // world has none.
    ASSERT_NE(world.control, nullptr);
    trigger = Named<CountingTimerStateActor>("Trigger", Vector3(100.0f, 0.0f, 0.0f));
  }
  CountingTimerStateActor* trigger = nullptr;
};

TEST_F(TimerTrigger, EmptyConditionsTriggerOnEveryAsk) {
  world.BeginPlay();
  EXPECT_TRUE(trigger->TryTrigger(0));
  EXPECT_TRUE(trigger->TryTrigger(0));
  // Each ask that passes raises the event again; the trigger keeps no memory of having triggered.
  EXPECT_EQ(trigger->triggered, 2);
  // The control's question reaches it by name.
  world.control->AcceptingItems.Add(WeakObjectPtr<ObjectBase>(trigger));
  Hero();
  // Asking the control is not a mere query: the trigger it reaches triggers, which brings the
  // count from 2 to 3.
  EXPECT_TRUE(world.control->AnyItemAccepts(0));
  EXPECT_EQ(trigger->triggered, 3);
}

TEST_F(TimerTrigger, APlayerExactlyAtMaxDistanceFails) {
  // The trigger has no parts, so it stands at the origin.
  PlayerCharacterMain* hero = Hero(Vector3(100.0f, 0.0f, 0.0f));
  world.BeginPlay();
  // Measured from the actors rather than written as a number, so that the limit below equals the
  // distance exactly and the strict comparison is what decides.
  const float distance = Vector3::Distance(hero->GetLocation(), trigger->GetLocation());
  ASSERT_GT(distance, 0.0f);
  trigger->MaxDistance = distance;
  EXPECT_FALSE(trigger->TryTrigger(0));
  trigger->MaxDistance = distance + 0.5f;
  EXPECT_TRUE(trigger->TryTrigger(0));
}

// The lists are tried one after another on the same trigger. Each is emptied before the next is
// filled, except the required key, which stays met, so every refusal has a single cause.
TEST_F(TimerTrigger, KeysObjectsAndRecordsEachDecide) {
  world.BeginPlay();
  trigger->RequiredKeys.Add(NameValue("Gem"));
  EXPECT_FALSE(trigger->TryTrigger(0));
  AddTrackObjectA(Record(), NameValue("Gem"));
  EXPECT_TRUE(trigger->TryTrigger(0));
  trigger->ForbiddenKeys.Add(NameValue("Seen"));
  // Required and forbidden keys are looked up in different sets of the track: the first is met
  // through AddTrackObjectA, the second through AddTrackObjectC.
  AddTrackObjectC(Record(), NameValue("Seen"));
  EXPECT_FALSE(trigger->TryTrigger(0));
  trigger->ForbiddenKeys.Empty();
  Actor* lever = Named<Actor>("Lever");
  trigger->RequiredObjects.Add(WeakObjectPtr<Actor>(lever));
  EXPECT_TRUE(trigger->TryTrigger(0));
  lever->SetObjectFlags(0x1);
  EXPECT_FALSE(trigger->TryTrigger(0));
  // Cleared before the lever is destroyed, so the next refusal comes from the destruction alone. A
  // required object that is gone fails the condition; it is not skipped.
  lever->ClearObjectFlags(0x1);
  lever->Destroy();
  EXPECT_FALSE(trigger->TryTrigger(0));
  trigger->RequiredObjects.Empty();
  trigger->RequiredDefinitions.Add(NameValue("Opened"));
  EXPECT_FALSE(trigger->TryTrigger(0));  // the control has no records
  trigger->RequiredDefinitions.Empty();
  // The same lack of records that fails a required definition satisfies a forbidden one.
  trigger->ForbiddenDefinitions.Add(NameValue("Opened"));
  EXPECT_TRUE(trigger->TryTrigger(0));
}

TEST_F(TimerTrigger, ADisabledTriggerPassesNothingButAForcedOneAlwaysTriggers) {
  world.BeginPlay();
  trigger->Enabled = 0;
  EXPECT_FALSE(trigger->TryTrigger(0));
  // The argument 1 forces the trigger past its conditions, Enabled included. The count of 1 below
  // also shows that the refused ask raised nothing.
  EXPECT_TRUE(trigger->TryTrigger(1));
  EXPECT_EQ(trigger->triggered, 1);
  // Without a world's control too.
  auto* loose = CreateObject<CountingTimerStateActor>(GetTemporaryPackage());
  EXPECT_TRUE(loose->TryTrigger(1));
  EXPECT_FALSE(loose->TryTrigger(0));
}

TEST_F(TimerTrigger, TwoTriggersWithinTheDelayGiveOneDelayedEventFromTheSecond) {
  world.BeginPlay();
  // The tick counts below are worked out from this default, so a changed delay stops the test
  // here.
  ASSERT_FLOAT_EQ(trigger->TriggerDelay, 5.0f);
  EXPECT_TRUE(trigger->TryTrigger(0));
  world.test.Tick(0.5f, 6);  // 3 s
  EXPECT_TRUE(trigger->TryTrigger(0));
  world.test.Tick(0.5f, 8);  // 4 s after the second
  // Seven seconds after the first trigger its own delay of 5 would have run out at 5. The count is
  // still 0, so the second trigger at 3 s restarted the wait, which now ends at 8 s.
  EXPECT_EQ(trigger->delayed, 0);
  world.test.Tick(0.5f, 3);  // 5.5 s after the second
  EXPECT_EQ(trigger->delayed, 1);
  // Six more seconds, longer than a whole delay, show that the event does not repeat.
  world.test.Tick(0.5f, 12);
  EXPECT_EQ(trigger->delayed, 1);
}

}  // namespace
