// The script library in a world with its hub and save data: the progress conditions, the
// recorded actors, the save entry, the show-once rule and the small statics.
#include "game/library/GameScriptLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/central/BindingPresets.h"
#include "game/central/ProgramContext.h"
#include "game/library/NameListComponent.h"
#include "game/library/RecordBook.h"
#include "game/screens/ScreenManager.h"
#include "game/central/ProgressCatalog.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/config/ConfigStore.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/ClassReflection.h"
#include "runtime/world/DecalComponent.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/World.h"
#include "game/central/LocalPlayerControl.h"
#include "game/characters/PerObjectEntryList.h"
#include "runtime/world/PlacedComponent.h"
#include "tests/support/HubTestFixture.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

namespace {

// An actor with a root component. The root carries the location, so the tween test needs it to see
// its actor move.
class RootedActor : public Actor {
  GW_CLASS(RootedActor, Actor)

 public:
  RootedActor() { AssignRootComponent(CreateDefaultSubobject<PlacedComponent>(NameValue("Root"))); }
};

class ScriptLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hub comes first because save data, options and record books are reached through it. The
    // assertions end the setup early, so the accessors below can dereference without checks.
    hub = StartRecordingHub(test, config.Path(), u"Start");
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->GetGameStateManager()->GetSaveData(), nullptr);
    context = test.Spawn<Actor>();
  }
  // Runs before the fixture's members are destroyed, so the config store goes away while its
  // temporary directory still exists.
  void TearDown() override { DeleteConfigStore(); }
  // These accessors go through the hub on each call and keep no reference, so they stay right
  // after a test reloads or resets the save data.
  GameStateManager& Manager() { return *hub->GetGameStateManager(); }
  GameSaveData& Save() { return *Manager().GetSaveData(); }
  TwoTrackProgressRecord& Record() { return Save().TrackProgress; }
  ProgramContext& Options() { return *CastObject<ProgramContext>(test.engine().GetSessionObject()); }
  static DynamicArray<WideText> Lines(std::initializer_list<const char16_t*> texts) {
    DynamicArray<WideText> lines;
    for (const char16_t* text : texts) lines.Add(WideText(text));
    return lines;
  }
  bool Should(std::initializer_list<const char16_t*> texts, uint8_t showOnce) {
    return GameScriptLibrary::ShouldShowPopup(context, Lines(texts), showOnce, 0);
  }

  // Declared before the world and therefore destroyed after it, so the directory outlives
  // everything in the world that uses it.
  TempDir config{"gw-scriptlibrary"};
  TestWorld test;
  TravelRecordingHub* hub = nullptr;
  Actor* context = nullptr;
};

// --- Name lists

TEST_F(ScriptLibrary, ConfiguringNameListsSetsEveryComponentAndMakesOneWhereNoneIs) {
  auto* two = test.Spawn<Actor>();
  NameListComponent* first = two->CreateComponent<NameListComponent>();
  NameListComponent* second = two->CreateComponent<NameListComponent>();
  first->RegisterComponent();
  second->RegisterComponent();
  // A value other than 0, so that the reset of Elapsed by the configuration can be seen.
  first->Elapsed = 5.0f;
  auto* none = test.Spawn<Actor>();
  ObjectBase* notAnActor = &Manager();
  // The list mixes an actor with two components, a null, an object that is no actor and an actor
  // without a component. The null and the non-actor are skipped without ending the loop, since the
  // last actor still gets its component.
  GameScriptLibrary::ConfigureNameLists({two, nullptr, notAnActor, none}, 3.0f, 0.5f, 2.0f);
  GameScriptLibrary::ConfigureNameList(nullptr, 1.0f, 1.0f, 1.0f);
  std::vector<NameListComponent*> made;
  none->CollectComponentsOfClass(made);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->GetName(), NameValue(GameScriptLibrary::kNameListComponentName));
  std::vector<NameListComponent*> kept;
  two->CollectComponentsOfClass(kept);
  // A component is created only for an actor that has none; otherwise all the existing ones are
  // set.
  EXPECT_EQ(kept.size(), 2u) << "none is made beside existing ones";
  for (NameListComponent* list : {first, second, made[0]}) {
    EXPECT_EQ(list->Duration, 3.0f);
    EXPECT_EQ(list->FromValue, 0.5f);
    EXPECT_EQ(list->ToValue, 2.0f);
    EXPECT_EQ(list->Running, 1);
    EXPECT_EQ(list->Elapsed, 0.0f);
  }
}

// --- Progress conditions

TEST_F(ScriptLibrary, ConditionTwoCountsTheSummedSeventhCounterUntilItsByteIsHeld) {
  FindOrAddKeyedProgress(Save(), WideText(u"LevelA")).Counter7 = 20;
  KeyedProgressEntry& b = FindOrAddKeyedProgress(Save(), WideText(u"LevelB"));
  // The condition sums the counter over all levels and needs 30: 20 + 9 = 29 fails and 20 + 10
  // holds.
  b.Counter7 = 9;
  EXPECT_FALSE(GameScriptLibrary::IsProgressConditionMet(context, 2));
  b.Counter7 = 10;
  EXPECT_TRUE(GameScriptLibrary::IsProgressConditionMet(context, 2));
  // Holding the condition's own byte means it has been used up, so it fails although the sum is
  // still reached.
  AddProgressByte(Record(), 2);
  EXPECT_FALSE(GameScriptLibrary::IsProgressConditionMet(context, 2));
}

TEST_F(ScriptLibrary, ConditionFiveIsTheSecondTrackAndNeverBlockedByItsByte) {
  EXPECT_FALSE(GameScriptLibrary::IsProgressConditionMet(context, 5));
  SelectProgressTrack(Record(), 1);
  // For other conditions, holding the byte of the same number blocks them. Condition 5 must stay
  // true, as it asks only for the second track.
  AddProgressByte(Record(), 5);
  EXPECT_TRUE(GameScriptLibrary::IsProgressConditionMet(context, 5));
  EXPECT_FALSE(GameScriptLibrary::IsProgressConditionMet(context, 0));  // the first track's condition
}

TEST_F(ScriptLibrary, HigherConditionsHoldUnlessBlockedOrMarked) {
  // From 8 upward there is no test of their own, so these conditions hold by default. Their byte
  // still blocks them one by one, as 100 shows next.
  for (int condition : {8, 100, 255}) EXPECT_TRUE(GameScriptLibrary::IsProgressConditionMet(context, condition));
  AddProgressByte(Record(), 100);
  EXPECT_FALSE(GameScriptLibrary::IsProgressConditionMet(context, 100));
  // The hub's flag blocks a condition that held a moment ago and whose byte is not set.
  hub->ConditionBlockFlag = 1;
  EXPECT_FALSE(GameScriptLibrary::IsProgressConditionMet(context, 8));
  EXPECT_FALSE(GameScriptLibrary::IsProgressConditionMet(context, 5));
}

TEST_F(ScriptLibrary, ConditionFourCountsEveryRecordingOfAnActor) {
  Actor* actor = test.Spawn<Actor>();
  EXPECT_FALSE(GameScriptLibrary::IsActorRecordedInTrack(actor));
  // Recording does not remove duplicates: the same actor recorded four times counts as four.
  for (int i = 0; i < 4; ++i) GameScriptLibrary::RecordActorInTrack(actor);
  EXPECT_TRUE(GameScriptLibrary::IsActorRecordedInTrack(actor));
  EXPECT_EQ(GameScriptLibrary::CountRecordedActors(context), 4);
  EXPECT_FALSE(GameScriptLibrary::IsProgressConditionMet(context, 4));  // the progress counter is 0
  // The four recordings are not enough by themselves; the progress counter must have moved from 0
  // as well.
  GameScriptLibrary::BumpProgressCounterOf(context);
  EXPECT_TRUE(GameScriptLibrary::IsProgressConditionMet(context, 4));
  // The bump asks for a save, which may still be waiting or may already have been written, so
  // either state is accepted.
  EXPECT_TRUE(Manager().IsSavePending() || Manager().GetLastSaveTime() > 0.0);
  // No level is loaded: the key is the actor's name alone.
  EXPECT_EQ(GameScriptLibrary::RecordedActorKey(actor), actor->GetName());
}

TEST_F(ScriptLibrary, QueriesAnswerTheirFailureValueWithoutTheirObject) {
  // An index past the last byte answers 0 instead of reading beyond the slots. Index 4 is the last
  // one that works.
  EXPECT_EQ(GameScriptLibrary::GetFiveByteValue(context, 5), 0);  // the five bytes are 0..4
  Record().FiveSlots[4] = 7;
  EXPECT_EQ(GameScriptLibrary::GetFiveByteValue(context, 4), 7);
  EXPECT_FALSE(GameScriptLibrary::IsActorRecordedInTrack(nullptr));
  // Recording a null actor must add nothing, which the count of 0 confirms.
  GameScriptLibrary::RecordActorInTrack(nullptr);
  EXPECT_EQ(GameScriptLibrary::CountRecordedActors(context), 0);
}

TEST_F(ScriptLibrary, TheOtherConditionsTestTheirRowInOrder) {
  EXPECT_TRUE(GameScriptLibrary::IsProgressConditionMet(context, 0));
  // 1: five list-1 entries and bytes 2 and 5.
  for (int i = 0; i < 5; ++i) Record().PointerList1.Add(NameValue(u"Entry", i));
  // Five entries alone do not meet condition 1; both bytes have to be held too.
  EXPECT_FALSE(GameScriptLibrary::IsProgressConditionMet(context, 1));
  AddProgressByte(Record(), 2);
  AddProgressByte(Record(), 5);
  EXPECT_TRUE(GameScriptLibrary::IsProgressConditionMet(context, 1));
  // 3: the fixed name in list C, on the first track.
  EXPECT_FALSE(GameScriptLibrary::IsProgressConditionMet(context, 3));
  AddTrackObjectC(Record(), NameValue("MarkConditionThree"));
  EXPECT_TRUE(GameScriptLibrary::IsProgressConditionMet(context, 3));
  // 6: no controlled main character here.
  EXPECT_FALSE(GameScriptLibrary::IsProgressConditionMet(context, 6));
  // 7: the second track, byte 5 held, and the eleventh counters summing to 30.
  SelectProgressTrack(Record(), 1);
  // Byte 5 was added before while the first track was selected, so it is added again now that the
  // second one is.
  AddProgressByte(Record(), 5);
  // Condition 7 sums over levels like condition 2: 29 fails, and the 1 from a second level
  // completes the 30.
  FindOrAddKeyedProgress(Save(), WideText(u"LevelA")).Counter11 = 29;
  EXPECT_FALSE(GameScriptLibrary::IsProgressConditionMet(context, 7));
  FindOrAddKeyedProgress(Save(), WideText(u"LevelB")).Counter11 = 1;
  EXPECT_TRUE(GameScriptLibrary::IsProgressConditionMet(context, 7));
  EXPECT_FALSE(GameScriptLibrary::IsProgressConditionMet(context, 3)) << "3 needs the first track";
}

TEST(ScriptLibraryWithoutAHub, EveryFunctionFailsQuietly) {
  TestWorld test;
  Actor* context = test.Spawn<Actor>();
  // With a hub, a condition this high holds by default, so the false comes from the missing hub.
  EXPECT_FALSE(GameScriptLibrary::IsProgressConditionMet(context, 200));
  EXPECT_EQ(GameScriptLibrary::GetProgressCounterOf(context), 0);
  // The calls without a result are here only to show that they return normally when there is no
  // hub.
  GameScriptLibrary::EditSaveEntry(context, 3, NameValue("Key"));
  GameScriptLibrary::AddNameToTrackSet(context, NameValue("Name"));
  EXPECT_EQ(GameScriptLibrary::SelectCatalogEntry(context, NameValue("Id")), nullptr);
  EXPECT_EQ(GameScriptLibrary::RecordKindAndFillMeter(context, 1), nullptr);
  EXPECT_TRUE(GameScriptLibrary::ShouldShowPopup(context, DynamicArray<WideText>{WideText(u"x")}, 1, 0))
      << "no save data: a show-once popup shows";
  // The copy is an empty map rather than a failure, so callers can go through it without a check.
  EXPECT_EQ(GameScriptLibrary::CopySavedValueMap(context).Num(), 0);
}

TEST(ScriptLibraryWithAControl, TheControlsTweenListIsItsListAndRecordingAKindMarksTheControl) {
  LocalControlWorld world;
  ASSERT_NE(world.control, nullptr);
  PerObjectEntryList* list = GetPerObjectEntryList(world.control);
  ASSERT_NE(list, nullptr);
  // The control's own field and the lookup function must give the same list. Otherwise tweens
  // would be added to one list while another is updated.
  EXPECT_EQ(world.control->ValueTweenList, list);
  // Recording a kind returns the control it worked on and notes on it that a kind was recorded.
  EXPECT_EQ(GameScriptLibrary::RecordKindAndFillMeter(world.control, 1), world.control);
  EXPECT_EQ(world.control->KindRecorded, 1);
  Actor* mover = world.test.Spawn<RootedActor>();
  GameScriptLibrary::MoveActorToLocation(world.control, mover, Vector3(0, 0, 80), 1.0f, 0);
  ASSERT_EQ(list->entries.Num(), 1);
  // The move only adds an entry to the list; the actor stays put until the list is updated. One
  // update over the full second takes it to the target.
  list->Update(1.0f);
  EXPECT_TRUE(mover->GetLocation().Equals({0, 0, 80}));
}

TEST(ScriptLibraryWithAControl, SetObjectEntryForTweensTheFloatFromItsFromValueOverItsFixedDuration) {
  LocalControlWorld world;
  ASSERT_NE(world.control, nullptr);
  PerObjectEntryList* list = GetPerObjectEntryList(world.control);
  ASSERT_NE(list, nullptr);
  Actor* owner = world.test.Spawn<Actor>();
  // The start value of 100 lies outside the tween's range, so reading 5 at half time shows that
  // the tween runs from 0 to 10 and ignores the current value. The list writes into this variable
  // on later updates, so it has to live as long as the entry does.
  float value = 100.0f;
  GameScriptLibrary::SetObjectEntryFor(world.control, value, 0.0f, 10.0f, 0, 0, owner);
  ASSERT_EQ(list->entries.Num(), 1);
  list->Update(GameScriptLibrary::kObjectEntryForDuration / 2.0f);
  EXPECT_FLOAT_EQ(value, 5.0f) << "linear, from the from value";
  list->Update(GameScriptLibrary::kObjectEntryForDuration / 2.0f);
  EXPECT_FLOAT_EQ(value, 10.0f);
}

// --- The save entry

TEST_F(ScriptLibrary, EditSaveEntryMakesTheVariantCurrentAndSelectsItsEntry) {
  auto* catalog = CastObject<ProgressCatalog>(hub->GetProgressCatalogObject());
  // The test takes its entry from the loaded catalog, so it needs at least one group with an entry
  // in it, and stops here otherwise.
  ASSERT_NE(catalog, nullptr);
  ASSERT_GT(catalog->Groups.Num(), 0);
  ASSERT_GT(catalog->Groups[0].Entries.Num(), 0);
  const CatalogEntryRecord entry = catalog->Groups[0].Entries[0];
  // A number above the entry's: the search goes down to it.
  GameScriptLibrary::EditSaveEntry(context, entry.RowNumber, entry.RowKey);
  // A selected entry shows in three places that have to agree: the current item carries its row
  // key, the track names hold its id, and the track number is its flat index in the catalog.
  const TrackItem* item = GetCurrentTrackItem(Record());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Name, entry.RowKey);
  EXPECT_TRUE(HasTrackName(Record(), entry.Id));
  EXPECT_EQ(GetTrackInt(Record()), catalog->FlatIndexOfEntry(entry.Id));

  // Below every number of the level: the search ends at 0 without selecting anything.
  TwoTrackProgressRecord before = Record();
  // With -1 there is no row to find, so the first name list must equal the copy taken just before.
  GameScriptLibrary::EditSaveEntry(context, -1, entry.RowKey);
  EXPECT_EQ(Record().NameLists[0], before.NameLists[0]);
}

// --- Show-once popups

TEST_F(ScriptLibrary, AShowOncePopupShowsOnceAlsoAfterSaveAndLoad) {
  EXPECT_TRUE(Should({u"Welcome", u"to the yard"}, 1));
  EXPECT_FALSE(Should({u"Welcome", u"to the yard"}, 1));
  EXPECT_TRUE(Should({u"Welcome to", u"the yard!"}, 1)) << "other lines make another mark";
  EXPECT_TRUE(Should({u"Welcome", u"to the yard"}, 0)) << "a plain popup is never marked";
  // A round trip through the stored save shows that the mark is kept with the save data and not
  // only in memory.
  Manager().SaveNow();
  Manager().LoadSave();
  EXPECT_FALSE(Should({u"Welcome", u"to the yard"}, 1));
  // Two marks, one for each different show-once text. The repeated popup and the plain one added
  // none.
  EXPECT_EQ(Record().ListC[0].Num(), 2);
}

TEST_F(ScriptLibrary, HintsOffRefuseShowOncePopupsAndMarkedLinesInAnyCase) {
  // Turns hints off. After that a show-once popup is refused whatever it says, and a plain one
  // only when a line has a marker word in it.
  Options().SetOption6(0);
  EXPECT_FALSE(Should({u"Plain news"}, 1));
  EXPECT_TRUE(Should({u"Plain news"}, 0));
  struct Case {
    const char16_t* line;
    bool shown;
  };
  // The markers are "hint" and "tutorial:" in upper or lower case. The colon belongs to the
  // second, and a space inside the word breaks the first.
  const Case cases[] = {{u"a HINT for you", false}, {u"Tutorial: jump", false}, {u"TUTORIAL:", false},
                        {u"tutorial without colon", true}, {u"hin t", true}};
  // The marked text is the second line, so all lines have to be searched and not just the first.
  for (const Case& c : cases) EXPECT_EQ(Should({u"first", c.line}, 0), c.shown) << Utf16ToUtf8(c.line);
  Options().SetOption6(1);
  EXPECT_TRUE(Should({u"a HINT for you"}, 0));
  // Refused show-once popups must not be marked, or they would stay hidden once hints are turned
  // on again.
  EXPECT_EQ(Record().ListC[0].Num(), 0);
}

TEST_F(ScriptLibrary, ARecordPopupKeepsItsPanelAndTakesTheKeysOfItsRecordAsButtons) {
  RecordBook* book = hub->GetRecordBook();
  ASSERT_NE(book, nullptr);
  ASSERT_GT(book->Lists.Num(), 0);
  // Buttons come from the Word1 of a record's items. Two items name keys and sit in different
  // lists, so both lists have to be read.
  RecordBookItem first, second, none;
  first.Word1 = BindingPresets::KeyEnumValue(BindingKey{NameValue("J")});
  second.Word1 = BindingPresets::KeyEnumValue(BindingKey{NameValue("K")});
  none.Word1 = 0xFFFF;  // names no key: no button
  RecordBookSubEntry entry;
  entry.Items.Add(first);
  entry.SecondItems.Add(second);
  entry.SecondItems.Add(none);
  RecordBookRecord record;
  record.Id = 46;
  record.SecondList.Add(entry);
  // The record goes into each list of the book, so the lookup by id finds it whichever list is
  // consulted.
  for (RecordBookList& list : book->Lists) list.Records.Add(record);
  ScreenManager* manager = hub->GetScreenManager();
  ASSERT_NE(manager, nullptr);
  // The queue may already hold popups from the hub's start, so the new one is found by its
  // position after the old count.
  const int32_t queued = manager->PopupQueue.Num();
  GameScriptLibrary::ShowRecordPopupIfAllowed(context, Lines({u"Choose"}), PopupPanelRecord{1, 2, 3}, 46, 2.0f, 0.0f,
                                              0, 0, 0.5f, 0);
  // The panel record reaches the manager field by field: of 1, 2 and 3, the second value lands in
  // FirstHigh and the third in Second.
  EXPECT_EQ(manager->PanelRecord.FirstHigh, 2u);
  EXPECT_EQ(manager->PanelRecord.Second, 3u);
  ASSERT_EQ(manager->PopupQueue.Num(), queued + 1);
  const ScreenManagerPopupRecord& shown = manager->PopupQueue[queued];
  EXPECT_TRUE(shown.Keys.Contains(NameValue("J")));
  EXPECT_TRUE(shown.Keys.Contains(NameValue("K")));
  // The item that names no key is left out and does not turn into a button with an empty name.
  EXPECT_FALSE(shown.Keys.Contains(NameValue()));
  EXPECT_EQ(shown.KeyLabelValue, 46);
  EXPECT_FLOAT_EQ(shown.HoldTime, 0.5f);

  // Cleared first, since the values of the accepted popup would otherwise still be there and hide
  // what the refused one does.
  manager->PanelRecord = PopupPanelRecord{};
  EXPECT_EQ(GameScriptLibrary::ShowRecordPopupIfAllowed(context, DynamicArray<WideText>(), PopupPanelRecord{1, 2, 3}, 46,
                                                        2.0f, 0.0f, 0, 0, 0.5f, 0),
            nullptr);
  EXPECT_EQ(manager->PanelRecord.Second, 0u) << "a refused popup hands nothing over";
}

TEST_F(ScriptLibrary, EmptyLinesAreRefusedAndNoSaveDataShowsEveryTime) {
  // A popup without lines is refused even when it is a plain one with no other reason against it.
  EXPECT_FALSE(Should({}, 0));
  EXPECT_EQ(GameScriptLibrary::ShowPopupIfAllowed(context, DynamicArray<WideText>(), 1.0f, 0, 0.0f, 0, 0), nullptr);
  Manager().SaveData = nullptr;  // as if the save data were gone
  // Without save data there is nowhere to keep the mark, so a show-once popup is shown on each
  // call instead of on none.
  EXPECT_TRUE(Should({u"Once"}, 1));
  EXPECT_TRUE(Should({u"Once"}, 1));
  // Creates save data again, as the next line reads the record through it. The empty list shows
  // that the two calls above left no mark behind.
  Manager().ResetSaveData();
  EXPECT_EQ(Record().ListC[0].Num(), 0);
}

TEST_F(ScriptLibrary, APopupThatMayShowIsWrittenToTheLogLineByLine) {
  LogCapture log;
  GameScriptLibrary::ShowPopupIfAllowed(context, Lines({u"Line one", u"Line two"}), 2.0f, 0, 0.0f, 1, 0);
  // The same show-once popup again. It is refused this time, and the counts of 1 show that a
  // refused popup is not logged.
  GameScriptLibrary::ShowPopupIfAllowed(context, Lines({u"Line one", u"Line two"}), 2.0f, 0, 0.0f, 1, 0);
  EXPECT_EQ(log.Count(LogVerbosity::Display, "popup: Line one"), 1);
  EXPECT_EQ(log.Count(LogVerbosity::Display, "popup: Line two"), 1);
}

TEST_F(ScriptLibrary, ANameAddedTwiceNeitherSavesNorBroadcastsAgain) {
  int broadcasts = 0;
  // The handler captures nothing and reaches the test's counter through this static pointer.
  static int* counter = nullptr;
  counter = &broadcasts;
  const BindingHandle handle = GameScriptLibrary::TrackNameAddedEvent().AddFunction([](NameValue) { ++*counter; });
  GameScriptLibrary::AddNameToTrackSet(context, NameValue("Seen"));
  // Writes out the save that the first add asked for. Only then does the later check for a pending
  // save speak about the second add alone.
  Manager().SaveNow();
  GameScriptLibrary::AddNameToTrackSet(context, NameValue("Seen"));
  EXPECT_EQ(broadcasts, 1);
  EXPECT_FALSE(Manager().IsSavePending());
  GameScriptLibrary::RemoveNameFromTrackSet(context, NameValue("Seen"));
  EXPECT_FALSE(GameScriptLibrary::HasTrackObjectOf(context, NameValue("Seen")));
  // The event outlives this test while the counter does not. If the handler stayed bound, a later
  // broadcast would write through a pointer to a dead local.
  GameScriptLibrary::TrackNameAddedEvent().Remove(handle);
}

TEST_F(ScriptLibrary, ACatalogEntryPanelThatMustBeNewRefusesAKnownKey) {
  const NameValue key("SomeEntry");
  // The key is put into list A beforehand. With the last argument 1 the panel must be new, so a
  // key already listed there is refused.
  AddTrackObjectA(Record(), key);
  EXPECT_EQ(GameScriptLibrary::ShowCatalogEntryPanel(context, key, 1.0f, 1), nullptr);
  EXPECT_EQ(GameScriptLibrary::ShowCatalogEntryPanel(context, NameValue(), 1.0f, 0), nullptr);
  const NameValue other("OtherEntry");
  // The result is ignored on purpose: whether a panel opens depends on the screens, but the key
  // has to be recorded either way.
  GameScriptLibrary::ShowCatalogEntryPanel(context, other, 1.0f, 0);
  EXPECT_TRUE(HasTrackObjectA(Record(), other)) << "the key is recorded even without a panel";
}

// --- Run kinds, save flags, decals and small statics

TEST_F(ScriptLibrary, KindTwoFillsItsMeterOnlyAfterByteFour) {
  KeyedMeterStore& meters = *hub->GetMeterStore();
  const NameValue m2(kRunKindMeterNames[2]);
  meters.RegisterMeter(m2, 1.0f);
  // Kind 2 records its own byte at once, but its meter stays at 0. The call for kind 4 finds byte
  // 2 held and fills the meter of kind 2.
  GameScriptLibrary::RecordKindAndFillMeter(context, 2);
  EXPECT_EQ(meters.GetValue(m2), 0.0f);
  EXPECT_TRUE(HasProgressByte(Record(), 2));
  GameScriptLibrary::RecordKindAndFillMeter(context, 4);  // byte 2 is held now
  EXPECT_EQ(meters.GetValue(m2), 1.0f);
  // With this flag set, recording a kind makes the hub travel once, with an absolute address, and
  // returns null.
  hub->LeaveLevelFlag = 1;
  EXPECT_EQ(GameScriptLibrary::RecordKindAndFillMeter(context, 0), nullptr);
  ASSERT_EQ(hub->travels.size(), 1u);
  EXPECT_TRUE(hub->travels[0].absolute);
}

TEST_F(ScriptLibrary, ASetSaveFlagNeitherSavesNorMovesTheMeter) {
  KeyedMeterStore& meters = *hub->GetMeterStore();
  const NameValue count(kSaveFlagCountMeter);
  meters.RegisterMeter(count, 20.0f);
  GameScriptLibrary::SetSaveFlagAndCount(context, 3);
  EXPECT_EQ(meters.GetValue(count), 1.0f);
  // Clears the save asked for by the first call, so a pending save at the end could only come from
  // the second.
  Manager().SaveNow();
  // Moves the meter away from 1, the value a recount would write. Still reading 5 afterwards
  // proves that setting the same flag again does not touch it.
  meters.SetValue(count, 5.0f);
  GameScriptLibrary::SetSaveFlagAndCount(context, 3);
  EXPECT_EQ(meters.GetValue(count), 5.0f);
  EXPECT_FALSE(Manager().IsSavePending());
}

TEST_F(ScriptLibrary, ADecalTooCloseIsRefusedAndLargeSizesShrink) {
  DynamicArray<ObjectBase*> materials;
  materials.Add(context);
  DynamicArray<Vector3> points;
  // Passed by reference: a successful placement of a large decal shrinks it for the next one, here
  // from 24 to 22.
  float size = 24.0f;
  ASSERT_TRUE(GameScriptLibrary::PlaceDecalIfSpaced(context, Vector3(0, 0, 0), Vector3(0, 0, 1), size, points, materials));
  EXPECT_EQ(size, 22.0f);
  // Only 20 away from the first point, so it is refused. A refusal leaves both the point list and
  // the size as they were.
  EXPECT_FALSE(GameScriptLibrary::PlaceDecalIfSpaced(context, Vector3(20, 0, 0), Vector3(0, 0, 1), size, points, materials));
  EXPECT_EQ(points.Num(), 1);
  EXPECT_EQ(size, 22.0f);
  float small = 20.0f;
  EXPECT_TRUE(GameScriptLibrary::PlaceDecalIfSpaced(context, Vector3(500, 0, 0), Vector3(0, 0, 1), small, points, materials));
  EXPECT_EQ(small, 20.0f);
  // The spot is far enough from the others, so the empty material list is the only reason for the
  // refusal.
  EXPECT_FALSE(GameScriptLibrary::PlaceDecalIfSpaced(context, Vector3(900, 0, 0), Vector3(0, 0, 1), small, points,
                                                     DynamicArray<ObjectBase*>()));
  int decals = 0;
  test.world().ForEachActor([&](Actor* actor) {
    if (auto* decal = CastObject<DecalActor>(actor)) {
      ++decals;
      EXPECT_EQ(decal->GetDecal()->size.x, 20.0f);
      // Each decal has the size passed in before shrinking, 24 for the first and 20 for the
      // second. The reduced 22 never appears on a decal here.
      EXPECT_TRUE(decal->GetDecal()->size.y == 24.0f || decal->GetDecal()->size.y == 20.0f);
    }
  });
  EXPECT_EQ(decals, 2);
}

TEST(ScriptLibraryStatics, FormatDurationTextShowsOnlyTheNonZeroParts) {
  struct Case {
    int32_t seconds;
    const char16_t* text;
  };
  // 3661 is one hour, one minute and one second. The hour part ends with a space but the minute
  // part does not, hence "min1" and the trailing space in "1h ". With no part above zero the text
  // is a dash, also for negative input.
  const Case cases[] = {{3661, u"1h 1 min1 s"}, {3600, u"1h "}, {59, u"59 s"}, {60, u"1 min"}, {0, u"-"}, {-5, u"-"}};
  for (const Case& c : cases)
    EXPECT_EQ(GameScriptLibrary::FormatDurationText(c.seconds).View(), std::u16string_view(c.text)) << c.seconds;
}

TEST(ScriptLibraryStatics, FormatStatRecordShowsTheSevenValuesInOrder) {
  // Starts with old text to show that the record replaces the output and is not appended. The same
  // text is also returned.
  WideText out(u"old");
  StatRecord record{1, -2, 3, 40, 1.5f, 6, 7};
  EXPECT_EQ(GameScriptLibrary::FormatStatRecord(record, out).View(), u"1 / -2 / 3 / 40  1.50  6 / 7");
  EXPECT_EQ(out.View(), u"1 / -2 / 3 / 40  1.50  6 / 7");
}

TEST(ScriptLibraryStatics, TheOwnerTestAndTheObjectFloat) {
  TestWorld test;
  Actor* placed = test.Spawn<Actor>();
  EXPECT_TRUE(GameScriptLibrary::TestOwnerObjectOf(placed)) << "an actor of the persistent level";
  EXPECT_FALSE(GameScriptLibrary::TestOwnerObjectOf(nullptr));
  // Created in the temporary package, so its chain of owners never reaches a level.
  auto* loose = CreateObject<ObjectBase>(GetTemporaryPackage());
  EXPECT_FALSE(GameScriptLibrary::TestOwnerObjectOf(loose)) << "not owned by a level";
  GameScriptLibrary::SetObjectFloat(placed, 2.5f);
  // Null leaves both the stored target and the stored value alone, so the pair still belongs to
  // the last real object.
  GameScriptLibrary::SetObjectFloat(nullptr, 9.0f);
  EXPECT_EQ(GameScriptLibrary::ObjectFloatTarget.Get(), placed);
  EXPECT_FLOAT_EQ(GameScriptLibrary::ObjectFloatValue, 2.5f) << "a null object changes nothing";
}

TEST(ScriptLibraryStatics, ThePlatformIdentityOfAUser) {
  SetPlatformUserServicePresent(true);
  PlatformUserIdHolder first = GameScriptLibrary::GetPlatformIdentityForUser(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->userNumber, 0);
  EXPECT_FALSE(GameScriptLibrary::GetPlatformIdentityForUser(5)) << "no such local user";
  SetPlatformUserServicePresent(false);
  EXPECT_FALSE(GameScriptLibrary::GetPlatformIdentityForUser(0));
  // The platform service is shared by all tests in the program, so it is switched on again for
  // those that follow.
  SetPlatformUserServicePresent(true);
}

namespace {
// A bare request object, enough for the test to hand over and to follow its reference count.
struct HandedObject : PlatformRequestObject {};
}  // namespace

// The three platform calls pass values on only when every piece is there.
TEST(ScriptLibraryStatics, PlatformEventsAndUserCallsNeedEveryPiece) {
  SetPlatformUserServicePresent(true);
  LocalControlWorld w;
  ASSERT_NE(w.control, nullptr);
  PlatformService* service = GetPlatformUserService();
  // Both holders are taken from the service as it is now. The service is replaced further down,
  // while these still refer to the first recorder and the first requests.
  PlatformEventRecorderHolder recorder = service->GetEventRecorder(0);
  PlatformUserRequestsHolder requests = service->GetIdentity()->GetUserRequests();
  ASSERT_TRUE(recorder && requests);

  // Without a context there is no player to record for, so the event is dropped.
  GameScriptLibrary::RecordPlatformEvent(nullptr, WideText(u"Lost"), PlatformEventValue{2.0, {}, false});
  EXPECT_EQ(recorder->GetRecordedCount(), 0);
  GameScriptLibrary::RecordPlatformEvent(w.control, WideText(), PlatformEventValue{2.0, {}, false});
  ASSERT_EQ(recorder->GetEvents().size(), 1u);
  const PlatformEventRecorder::Event& event = recorder->GetEvents().back();
  EXPECT_EQ(event.name, u"") << "an empty name is still recorded";
  // The event carries the unique id of the control's local user, which the platform identity gives
  // for user 0.
  EXPECT_EQ(event.user, service->GetIdentity()->GetUniqueUserId(0)->text);
  ASSERT_EQ(event.attributes.size(), 1u);
  EXPECT_EQ(event.attributes[0].first, NameValue(kPlatformEventAttributeName));
  EXPECT_DOUBLE_EQ(event.attributes[0].second.number, 2.0);
  // A death the control notes is recorded.
  w.control->NoteCharacterDied(nullptr);
  EXPECT_EQ(recorder->GetEvents().back().name, kCharacterDiedEventName);

  // The controller request: an index equal to the player count is no player.
  const int32_t players = w.test.world().GetLocalPlayerCount();
  // Player indexes run from 0 to the count minus 1, so the count itself is the first index that
  // must be refused, and -1 lies below the range.
  GameScriptLibrary::PlatformUserCallForPlayer(w.control, players);
  GameScriptLibrary::PlatformUserCallForPlayer(w.control, -1);
  EXPECT_EQ(requests->GetControllerRequestCount(), 0);
  // Differs from the player index 0, so the 3 reported below shows that the request passes on the
  // controller index and not the player index.
  w.test.world().GetLocalPlayer(0)->SetControllerIndex(3);
  GameScriptLibrary::PlatformUserCallForPlayer(w.control, 0);
  EXPECT_EQ(requests->GetControllerRequestCount(), 1);
  EXPECT_EQ(requests->GetLastControllerId(), 3);

  // The object request releases the holder on every path.
  PlatformRequestObjectHolder object = MakeShared<HandedObject, SharedHolderKind::ThreadSafe>();
  // A second holder to move into the call, while the test keeps the first one for the calls and
  // the reference check that follow.
  PlatformRequestObjectHolder copy = object;
  GameScriptLibrary::PlatformUserCallWithObject(w.control, std::move(copy));
  EXPECT_EQ(requests->GetObjectRequestCount(), 1);
  GameScriptLibrary::PlatformUserCallWithObject(nullptr, object);
  GameScriptLibrary::PlatformUserCallWithObject(w.control, PlatformRequestObjectHolder());
  EXPECT_EQ(requests->GetObjectRequestCount(), 1) << "no context or no object: no call";
  // Watches without owning. Once the test gives up its own holder the object can be alive only if
  // one of the three calls above kept a reference.
  WeakSharedHolder<PlatformRequestObject, SharedHolderKind::ThreadSafe> watch(object);
  object.Reset();
  EXPECT_TRUE(watch.IsExpired()) << "no reference is left behind";

  // A player without an id, then no recorder: nothing recorded, nothing asked.
  const int64_t before = recorder->GetRecordedCount();
  // Sets up the service anew with users that have no id. The recorder has to be fetched again to
  // see what this setup recorded.
  SetPlatformUserServicePresent(true, PlatformServiceSetup{.userHasId = false});
  GameScriptLibrary::RecordPlatformEvent(w.control, WideText(u"A"), PlatformEventValue{});
  PlatformEventRecorderHolder second = GetPlatformUserService()->GetEventRecorder(0);
  EXPECT_EQ(second->GetRecordedCount(), 0);
  // Now the service offers neither a recorder nor user requests, and both calls have to return
  // without doing anything.
  SetPlatformUserServicePresent(true, PlatformServiceSetup{.eventRecorder = false, .userRequests = false});
  GameScriptLibrary::RecordPlatformEvent(w.control, WideText(u"A"), PlatformEventValue{});
  GameScriptLibrary::PlatformUserCallForPlayer(w.control, 0);
  EXPECT_EQ(recorder->GetRecordedCount(), before);
  // Puts the full setup back for the tests that follow.
  SetPlatformUserServicePresent(true);
}

TEST(PlatformEventRecorderTest, KeepsTheNewestEventsOnly) {
  PlatformEventRecorder recorder;
  const PlatformUserId user{"u", 0};
  // Names run through the alphabet, so the first five events are a to e. Five more than the limit
  // push exactly those out, which leaves f at the front, while the recorded count still includes
  // the dropped ones.
  for (size_t i = 0; i < PlatformEventRecorder::kMaxKeptEvents + 5; ++i)
    recorder.RecordEvent(user, std::u16string(1, static_cast<char16_t>(u'a' + i % 26)), {});
  EXPECT_EQ(recorder.GetEvents().size(), PlatformEventRecorder::kMaxKeptEvents);
  EXPECT_EQ(recorder.GetRecordedCount(), static_cast<int64_t>(PlatformEventRecorder::kMaxKeptEvents + 5));
  EXPECT_EQ(recorder.GetEvents().front().name, std::u16string(1, u'f'));
}

TEST(ScriptLibraryStatics, HexBytesAndShortNames) {
  WideText text(u"#");
  // Below 0x10 a leading zero keeps each byte at two digits, and the text is added behind what is
  // already there.
  GameScriptLibrary::AppendHexByte(0x0A, text);
  GameScriptLibrary::AppendHexByte(0xF3, text);
  EXPECT_EQ(text.View(), u"#0AF3");
  // A null object gives the name "None" instead of failing.
  EXPECT_EQ(GameScriptLibrary::GetObjectShortName(nullptr, false), NameValue("None"));
}

TEST(ScriptLibraryStatics, RandomUnitVectorsHaveUnitLength) {
  // A fixed seed makes the 200 vectors the same on each run, so a failure can be repeated.
  PlatformSrand(7);
  for (int i = 0; i < 200; ++i) {
    Vector3 v;
    GameScriptLibrary::RandomUnitVector(v);
    EXPECT_NEAR(v.Length(), 1.0f, 1e-5f);
  }
}

TEST(ScriptLibraryStatics, EveryFunctionIsFoundByName) {
  ClassRecord* cls = GameScriptLibrary::StaticClass();
  // Looks the functions up by their text names, the way reflection does. Renaming one or leaving
  // it unregistered still compiles, and only fails here, with the missing name in the message.
  for (const char* name : {"IsProgressConditionMet", "EditSaveEntry", "ShowPopupIfAllowed", "ShouldShowPopup",
                           "FormatDurationText", "IsNotExemptCharacter", "RecordKindAndFillMeter", "MakeKeyedTextFromText",
                           "FormatStatRecord", "SetObjectEntryFor", "SetObjectFloat", "TestOwnerObjectOf"})
    EXPECT_NE(FindFunctionByName(cls, NameValue(name)), nullptr) << name;
}

}  // namespace
