/*
 * Drives a hub directly, without a running world: its start, its start of play, its queued travels
 * and its shutdown, along with the platform link and the first-run defaults it applies. The hubs
 * come from a shared fixture and note their travels in a list instead of changing level. Time
 * passes only when a test ticks the hub or the core tickers, and platform results arrive only when
 * a test delivers them. Configuration and session state are read while a hub is made, so a test
 * sets them up before making one.
 */
#include "game/central/WorldHub.h"

#include <gtest/gtest.h>

#include "game/central/BoundCallbackObject.h"
#include "game/central/CentralAccess.h"
#include "game/central/SmallScriptObject.h"
#include "game/library/CompletionStats.h"
#include "game/library/RecordBook.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/screens/ScreenManager.h"
#include "game/state/GameStateManager.h"
#include "runtime/tasks/CoreTicker.h"
#include "runtime/engine/RuntimeOptionServices.h"
#include "game/state/SaveSlotBlob.h"
#include "runtime/engine/ViewportObject.h"
#include "game/central/ProgressCatalog.h"
#include "runtime/object/ObjectTable.h"
#include "tests/game/central/TwoListRecordBook.h"
#include "tests/support/HubTestFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class WorldHubTest : public HubTestFixture {};

TEST_F(WorldHubTest, InitialiseMakesAndAttachesTheServices) {
  TravelRecordingHub* hub = MakeHub();
  EXPECT_EQ(GetRegisteredWorldHub(), hub);
  EXPECT_EQ(GetRegisteredWorldHub(), hub);
  ASSERT_NE(hub->GetGameStateManager(), nullptr);
  EXPECT_EQ(hub->GetGameStateManager()->GetOwner(), hub);
  EXPECT_NE(hub->GetGameStateManager()->GetSaveData(), nullptr);
  ASSERT_NE(hub->GetMeterStore(), nullptr);
  EXPECT_TRUE(hub->GetMeterStore()->IsA<WorldMeterStore>());
  EXPECT_EQ(hub->GetMeterStore()->GetOwner(), hub);
  ASSERT_NE(hub->GetSmallScriptObject(), nullptr);
  EXPECT_EQ(hub->GetSmallScriptObject()->GetOwner(), hub);
  // The context is the engine's session object, which the fixture holds as options; a hub made
  // without one gets null.
  EXPECT_EQ(hub->GetProgramContext(), options);
  ASSERT_NE(hub->Completion.Get(), nullptr);
  EXPECT_EQ(hub->Completion->Owner, hub);
  EXPECT_EQ(hub->HubTimerInterval, 1200.0f);
  // A handle other than 0 means that the hub is registered with the core ticker. Shutdown sets it
  // back to 0.
  EXPECT_NE(hub->TickerHandle, 0u);
  // The screen manager is made on first request, owned by the hub.
  ASSERT_NE(hub->GetScreenManager(), nullptr);
  EXPECT_EQ(hub->GetScreenManager()->GetOwner(), hub);
  EXPECT_EQ(GetLocalPlayerControl(hub), nullptr);
}

TEST_F(WorldHubTest, TheRecordBookIsMadeOnceAndFilledWithItsCurrentList) {
  TravelRecordingHub* hub = MakeHub();
  RecordBook* book = hub->GetRecordBook();
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->GetOwner(), hub);
  EXPECT_EQ(book->Lists.Num(), 1);  // the current list, a copy of list 0 (empty here)
  EXPECT_EQ(hub->GetRecordBook(), book);
  EXPECT_EQ(book->Lists.Num(), 1);  // filled once
}

TEST_F(WorldHubTest, ATravelQueuedWithoutDelayRunsOnTheSecondTick) {
  TravelRecordingHub* hub = MakeHub();
  // The second argument arrives as the absolute flag of the travel: 1 here gives true.
  hub->QueueLevelTravel(NameValue("Arena"), 1, u"opt", 0.0f);
  // The first tick only takes the delay from 0 to -0.1. A travel runs on the tick that finds its
  // delay already below zero, so even one without delay waits for the second tick.
  hub->TickPendingTravel(0.1f);
  EXPECT_TRUE(hub->travels.empty());
  EXPECT_EQ(hub->GetPendingTravels().Num(), 1);
  hub->TickPendingTravel(0.1f);
  ASSERT_EQ(hub->travels.size(), 1u);
  EXPECT_EQ(hub->travels[0].level, NameValue("Arena"));
  EXPECT_TRUE(hub->travels[0].absolute);
  EXPECT_EQ(hub->travels[0].options, u"opt");
  EXPECT_EQ(hub->GetPendingTravels().Num(), 0);

  // A delay of d runs on the tick after the one whose summed deltas pass d.
  hub->QueueLevelTravel(NameValue("Later"), 0, u"", 0.25f);
  for (int tick = 1; tick <= 3; ++tick) {
    hub->TickPendingTravel(0.1f);
    EXPECT_EQ(hub->travels.size(), 1u) << tick;  // 0.15, 0.05, -0.05 left
  }
  // The fourth tick finds -0.05 left and runs the travel.
  hub->TickPendingTravel(0.1f);
  EXPECT_EQ(hub->travels.size(), 2u);
}

TEST_F(WorldHubTest, SameDelayTravelsOfOneFrameRunInOneTickLaterQueuedFirst) {
  TravelRecordingHub* hub = MakeHub();
  hub->QueueLevelTravel(NameValue("First"), 0, u"", 0.5f);
  hub->QueueLevelTravel(NameValue("Second"), 0, u"", 0.5f);
  hub->TickPendingTravel(0.3f);
  hub->TickPendingTravel(0.3f);
  // Of the 0.5, 0.2 is left after the first tick and -0.1 after the second, so both travels become
  // due together and run on the third.
  EXPECT_TRUE(hub->travels.empty());
  hub->TickPendingTravel(0.3f);
  ASSERT_EQ(hub->travels.size(), 2u);
  // Travels due on the same tick run in reverse order of queueing, so code that queues two with
  // one delay cannot count on the first going first.
  EXPECT_EQ(hub->travels[0].level, NameValue("Second"));
  EXPECT_EQ(hub->travels[1].level, NameValue("First"));
}

TEST_F(WorldHubTest, TheCoreTickerRunsTheTravelsAndTheStateManagersPendingSave) {
  TravelRecordingHub* hub = MakeHub();
  hub->QueueLevelTravel(NameValue("Arena"), 1, WideText(), 0.0f);
  // Nothing calls the hub directly here: the travel runs because the hub joined the core ticker
  // when it was made.
  TickCoreTickers(0.1f);
  TickCoreTickers(0.1f);
  EXPECT_EQ(hub->travels.size(), 1u);
  // Shut down, the hub leaves the ticker: later travels wait for nothing.
  hub->Shutdown();
  // The queue still accepts a travel after shutdown, but no tick reaches the hub any more, so the
  // count stays 1.
  hub->QueueLevelTravel(NameValue("Never"), 0, u"", 0.0f);
  TickCoreTickers(0.1f);
  TickCoreTickers(0.1f);
  EXPECT_EQ(hub->travels.size(), 1u);
}

TEST_F(WorldHubTest, StartPlayReplacesTheCompletionStatisticsAndLoadsTheSave) {
  TravelRecordingHub* hub = MakeHub();
  CompletionStats* first = hub->Completion.Get();
  GameSaveData* dataBefore = hub->GetGameStateManager()->GetSaveData();
  hub->StartPlay();
  ASSERT_NE(hub->Completion.Get(), nullptr);
  EXPECT_NE(hub->Completion.Get(), first);
  // The old statistics are only marked, not yet collected, so the pointer can still be used to
  // look up their flags.
  EXPECT_TRUE(IsMarkedForDestruction(first));
  EXPECT_EQ(ObjectTable::Get().GetFlags(first) & ObjectTable::kPendingKillFlag, ObjectTable::kPendingKillFlag);
  EXPECT_EQ(GetGlobalWorldHub(), hub);
  // The save was loaded again: fresh save data replaced the one made at initialisation.
  EXPECT_NE(hub->GetGameStateManager()->GetSaveData(), dataBefore);
  // Off the front-end maps the hub travels to the screen manager's configured level, once the
  // queued change's half second has passed.
  for (int tick = 0; tick < 10 && hub->travels.empty(); ++tick) TickCoreTickers(0.1f);
  ASSERT_EQ(hub->travels.size(), 1u);
  EXPECT_EQ(hub->travels[0].level, GetConfiguredLevelName(hub->GetScreenManager()));
  EXPECT_TRUE(hub->travels[0].absolute);
}

TEST_F(WorldHubTest, StartPlayAlwaysReplacesTheCatalogue) {
  TravelRecordingHub* first = MakeHub();
  ObjectBase* initial = first->GetProgressCatalogObject();
  ASSERT_NE(initial, nullptr);
  // The shipped catalogue class, loaded with its groups.
  ASSERT_TRUE(initial->IsA<ProgressCatalog>());
  EXPECT_EQ(initial->GetClass()->name, NameValue("GameCatalog"));
  EXPECT_GT(static_cast<ProgressCatalog*>(initial)->Groups.Num(), 0);
  EXPECT_EQ(initial->GetOwner(), first);
  EXPECT_EQ(first->GetProgressCatalogObject(), initial);  // made once on request
  TravelRecordingHub* second = MakeHub();
  // Making a catalogue is what moves the global hub. The second hub made its own last, so it is
  // the answer until the first hub's start of play makes a new catalogue and takes the place back.
  EXPECT_EQ(GetGlobalWorldHub(), second);  // the hub that last made its catalogue
  EXPECT_EQ(GetProgressCatalog(), second->GetProgressCatalogObject());
  first->StartPlay();
  EXPECT_EQ(GetGlobalWorldHub(), first);
  ObjectBase* replaced = first->GetProgressCatalogObject();
  EXPECT_NE(replaced, initial);
  EXPECT_EQ(ObjectTable::Get().GetFlags(initial) & ObjectTable::kPendingKillFlag, ObjectTable::kPendingKillFlag);
  EXPECT_FALSE(IsMarkedForDestruction(replaced));
}

TEST_F(WorldHubTest, FirstRunWritesBothKeysToTheUsersFolderAndAppliesTheDefaults) {
  // These values are set away from the defaults, so that a reset by the first run can be seen in
  // each of them.
  options->Option13 = 4;
  options->MirroredEngineFloat = 1.0f;
  options->Option2 = 3;
  GameQueries::SetModeA(nullptr, 2);
  MakeHub();
  const std::string written = ReadFile(root / "user" / "game.ini");
  EXPECT_NE(written.find("[FirstRun]"), std::string::npos) << written;
  EXPECT_NE(written.find("DefaultsApplied=True"), std::string::npos) << written;
  EXPECT_NE(written.find("PresetChosen=True"), std::string::npos) << written;
  // Only the user's folder is written; the configuration in the data folder is not created.
  EXPECT_FALSE(std::filesystem::exists(root / "data" / "config" / "game.ini"));
  EXPECT_EQ(options->Option13, 0);
  EXPECT_EQ(options->MirroredEngineFloat, 2.5f);
  EXPECT_EQ(options->Option2, 0);
  EXPECT_EQ(GameQueries::GetModeA(nullptr), 0);
  EXPECT_EQ(options->GetDefaultsCount(), 1);

  // The next hub finds both keys set: nothing is applied again.
  options->Option13 = 4;
  options->Option2 = 3;
  // A second application would put the options back to 0 and raise the defaults count to 2.
  MakeHub();
  EXPECT_EQ(options->Option13, 4);
  EXPECT_EQ(options->Option2, 3);
  EXPECT_EQ(options->GetDefaultsCount(), 1);
}

TEST_F(WorldHubTest, KeysSetFalseInTheDataStillApplyButWriteNothing) {
  // The keys work independently. DefaultsApplied=False lets the defaults run, so their count
  // becomes 1, while PresetChosen=True holds back the part that resets Option13. A key that is
  // present but false is not rewritten, unlike a missing one, so no user file appears.
  WriteDataConfig("[FirstRun]\nDefaultsApplied=False\nPresetChosen=True\n");
  options->Option13 = 4;
  MakeHub();
  EXPECT_EQ(options->Option13, 4);  // B is true
  EXPECT_EQ(options->GetDefaultsCount(), 1);  // A is false
  EXPECT_FALSE(std::filesystem::exists(root / "user" / "game.ini"));
}

TEST_F(WorldHubTest, BothKeysSetTrueWriteAndApplyNothing) {
  std::filesystem::create_directories(root / "user");
  // The comment line would be lost if the file were written again from its parsed keys, so the
  // text comparison below catches that too.
  const std::string user = "; kept as it is\n[FirstRun]\nDefaultsApplied=True\nPresetChosen=True\n";
  std::FILE* file = std::fopen((root / "user" / "game.ini").c_str(), "w");
  std::fputs(user.c_str(), file);
  // Closing the file flushes the text to disk, so this has to come before the write time is read.
  std::fclose(file);
  const auto written = std::filesystem::last_write_time(root / "user" / "game.ini");
  options->Option13 = 4;
  MakeHub();
  EXPECT_EQ(options->Option13, 4);
  EXPECT_EQ(options->GetDefaultsCount(), 0);
  EXPECT_EQ(ReadFile(root / "user" / "game.ini"), user);
  // Catches a rewrite that happens to leave the same text.
  EXPECT_EQ(std::filesystem::last_write_time(root / "user" / "game.ini"), written);
}

TEST_F(WorldHubTest, WithoutASessionObjectTheHubStillStarts) {
  engine->SetSessionObject(nullptr);
  TravelRecordingHub* hub = MakeHub();
  EXPECT_EQ(hub->GetProgramContext(), nullptr);
  EXPECT_NE(hub->GetGameStateManager(), nullptr);
  // The first-run keys are written even though there is no context to apply the defaults to.
  EXPECT_TRUE(std::filesystem::exists(root / "user" / "game.ini"));
}

TEST_F(WorldHubTest, GlobalHubsNeverAnswerAHubThatIsGone) {
  TravelRecordingHub* first = MakeHub();
  TravelRecordingHub* second = MakeHub();
  EXPECT_EQ(GetRegisteredWorldHub(), second);
  EXPECT_EQ(GetGlobalWorldHub(), second);
  // The first hub dies with a travel pending and without its shutdown.
  first->QueueLevelTravel(NameValue("Pending"), 0, u"", 0.0f);
  // A weak reference, so that the test can ask about the manager after the collection without
  // keeping it alive.
  const WeakObjectRef firstManager(first->GetGameStateManager());
  Destroy(first);
  CollectDestroyedObjects();
  EXPECT_FALSE(firstManager.IsValid(true));  // its services went with it
  // If the dead hub's ticker entry were still registered, these two ticks would run its pending
  // travel on a collected object.
  TickCoreTickers(0.1f);
  TickCoreTickers(0.1f);
  EXPECT_EQ(GetGlobalWorldHub(), second);
  // The second one shuts down and goes: no global hub is left pointing at it.
  second->Shutdown();
  // Shutdown alone clears both global hubs, before the object is destroyed; the checks after the
  // collection confirm that neither comes back.
  EXPECT_EQ(GetGlobalWorldHub(), nullptr);
  EXPECT_EQ(GetRegisteredWorldHub(), nullptr);
  Destroy(second);
  CollectDestroyedObjects();
  EXPECT_EQ(GetGlobalWorldHub(), nullptr);
  EXPECT_EQ(GetCurrentSaveData(), nullptr);
  ReportCompletionStats();  // nothing without a hub
}

TEST_F(WorldHubTest, ShutdownDetachesAndMarksTheServices) {
  TravelRecordingHub* hub = MakeHub();
  // The services are fetched first, because the hub lets go of them in its shutdown and the test
  // still has to look at their marks.
  GameStateManager* manager = hub->GetGameStateManager();
  KeyedMeterStore* store = hub->GetMeterStore();
  hub->Shutdown();
  EXPECT_EQ(hub->GetGameStateManager(), nullptr);
  EXPECT_EQ(hub->GetProgramContext(), nullptr);
  EXPECT_TRUE(IsMarkedForDestruction(manager));
  EXPECT_TRUE(IsMarkedForDestruction(store));
  EXPECT_EQ(hub->TickerHandle, 0u);
}

TEST_F(WorldHubTest, ReportCompletionStatsMakesTheStatisticsWhenMissing) {
  TravelRecordingHub* hub = MakeHub();
  Destroy(hub->Completion.Get());
  hub->Completion = nullptr;
  KeyedMeterStore* store = hub->GetMeterStore();
  // Every ratio meter starts at 10, so the zeros at the end can only come from the report and not
  // from an untouched meter.
  for (const char16_t* meter : CompletionStats::RatioMeterNames) {
    store->RegisterMeter(NameValue(meter), 10.0f);
    store->SetValue(NameValue(meter), 10.0f);
  }
  ReportCompletionStats();
  ASSERT_NE(hub->Completion.Get(), nullptr);
  EXPECT_EQ(hub->Completion->Owner, hub);
  // The statistics' five ratios reach the hub's meter store: empty categories give 0.
  for (const char16_t* meter : CompletionStats::RatioMeterNames)
    EXPECT_EQ(store->FindMeter(NameValue(meter))->Value, 0.0f) << WideText(meter).ToUtf8();
}

// The platform link at the runtime start and at every start of play.
TEST_F(WorldHubTest, PlatformLinkWithASignedInUserQueriesAndKeepsALinkObject) {
  TravelRecordingHub* hub = MakeHub(u"Start", true);
  PlatformStatsHolder stats = GetPlatformUserService()->GetStats();
  EXPECT_EQ(GetPlatformUserService()->GetIdentity()->GetSignInRequestCount(), 1);
  ASSERT_NE(hub->GetPlatformCallbackObject(), nullptr);
  EXPECT_EQ(hub->GetPlatformCallbackObject()->PlatformResultSource, 0);
  EXPECT_EQ(stats->GetQueryCount(), 1);
  EXPECT_EQ(GetPlatformUserIndexOfHub(hub), 0);
  EXPECT_EQ(GetSaveUserIndex(hub), 0);
  // Delivers the completion of the first query now, so that the count at the end is for the second
  // query alone.
  DeliverPlatformCompletions();

  BoundCallbackObject* first = hub->GetPlatformCallbackObject();
  // Each start of play links again: a new link object takes the place of the old one, which is
  // marked for destruction, and a second query goes out.
  hub->StartPlay();
  EXPECT_NE(hub->GetPlatformCallbackObject(), first);
  EXPECT_TRUE(IsMarkedForDestruction(first));
  EXPECT_EQ(stats->GetQueryCount(), 2);
  // The completion of a query whose hub is gone does nothing.
  hub->Shutdown();
  Destroy(hub);
  CollectDestroyedObjects();
  // The query made by the start of play is still delivered and counted, but its hub has been
  // collected, so the completion must not touch it.
  EXPECT_EQ(DeliverPlatformCompletions(), 1);
}

TEST_F(WorldHubTest, PlatformLinkWithoutServiceIdentityOrIdTakesItsPaths) {
  // No service: the save still loads, no link object.
  SetPlatformUserServicePresent(false);
  TravelRecordingHub* hub = MakeHub(u"Start", true);
  // The service is taken away before the hub is made, because the start of the hub already tries
  // to link.
  EXPECT_FALSE(QueryPlatformServiceFor(hub, 0));
  EXPECT_NE(hub->GetGameStateManager()->GetSaveData(), nullptr);
  EXPECT_EQ(hub->GetPlatformCallbackObject(), nullptr);
  EXPECT_EQ(GetPlatformUserIndexOfHub(hub), -1);

  // An empty identity: no sign-in, no query, no link object.
  SetPlatformUserServicePresent(true, {.identity = false});
  EXPECT_FALSE(QueryPlatformServiceFor(hub, 0));
  // Start of play links again, so the same hub can be tried against each state of the service
  // without making a new one.
  hub->StartPlay();
  EXPECT_EQ(hub->GetPlatformCallbackObject(), nullptr);
  EXPECT_EQ(GetPlatformUserService()->GetStats()->GetQueryCount(), 0);

  // A user without a platform id: a link object but no statistics query.
  SetPlatformUserServicePresent(true, {.userHasId = false});
  // The answer is true although no statistics are asked for: a known user is enough for the link
  // object, while the statistics query also needs the user's platform id.
  EXPECT_TRUE(QueryPlatformServiceFor(hub, 0));
  hub->StartPlay();
  EXPECT_NE(hub->GetPlatformCallbackObject(), nullptr);
  EXPECT_EQ(GetPlatformUserService()->GetStats()->GetQueryCount(), 0);
}

// Keeps the named values in the order they were set. A name set twice gives two entries, since a
// value is appended without looking for an earlier one.
class StatsWrite : public PlatformStatsWrite {
 public:
  void SetNamedValue(NameValue name, float value) override { values.emplace_back(name, value); }
  std::vector<std::pair<NameValue, float>> GetValues() const override { return values; }
  std::vector<std::pair<NameValue, float>> values;
};

TEST_F(WorldHubTest, TheUserQuerysCompletionReportsFailureItsOwnUserOrTheOtherUsersEntries) {
  TravelRecordingHub* hub = MakeHub(u"Start", true);
  // Finishes the query from the hub's start, so that its completion cannot add to the log lines
  // counted below.
  DeliverPlatformCompletions();
  PlatformStatsHolder stats = GetPlatformUserService()->GetStats();
  PlatformUserIdHolder id = GetPlatformUserService()->GetIdentity()->GetUniqueUserId(0);
  auto write = MakeShared<StatsWrite, SharedHolderKind::ThreadSafe>();
  write->SetNamedValue(NameValue("Kills"), 3.0f);
  write->SetNamedValue(NameValue("Travels"), 2.0f);
  stats->Write(id, PlatformStatsWriteHolder(write), {});
  // Lets the write finish, so that the entries are in place when the completion looks for them.
  DeliverPlatformCompletions();
  BoundCallbackObject* link = hub->GetPlatformCallbackObject();
  ASSERT_NE(link, nullptr);

  // Made after the setup, so the lines logged while the hub started are not counted.
  LogCapture log;
  // Counts a text at four verbosities, so the test fixes what is logged but not at which level.
  auto lines = [&log](std::string_view text) {
    int count = 0;
    for (LogVerbosity v : {LogVerbosity::Error, LogVerbosity::Warning, LogVerbosity::Display, LogVerbosity::Log})
      count += log.Count(v, text);
    return count;
  };
  // The completion is called directly, so the test chooses success or failure itself instead of
  // getting it from the service.
  hub->OnPlatformUserQueryDone(0, false);
  EXPECT_EQ(lines("The platform user query failed"), 1);
  EXPECT_EQ(log.Size(), 1u) << "a failure reports nothing else";
  log.Clear();
  hub->OnPlatformUserQueryDone(0, true);
  EXPECT_EQ(log.Size(), 1u) << "the hub's own user: one line";
  log.Clear();
  link->PlatformResultSource = 7;  // the completion is for another user than the hub's
  hub->OnPlatformUserQueryDone(0, true);
  // The link now names user 7 while the hub's user is 0, so the entries are listed: Kills and
  // Travels, one line each.
  EXPECT_EQ(log.Size(), 2u) << "one line per entry of the other user";
  EXPECT_EQ(lines("Kills = 3"), 1);
  EXPECT_EQ(lines("Travels = 2"), 1);
}

TEST_F(WorldHubTest, ApplyOptionsReachesTheHubThroughTheViewport) {
  TravelRecordingHub* hub = MakeHub();
  auto* effect = CreateObject<ObjectBase>(hub);
  hub->EffectObject.Set(effect);
  auto* viewport = CreateObject<ViewportObject>(engine);
  engine->SetViewportObject(viewport);
  // This closes the path the option takes: from the engine to its viewport, from there to the hub,
  // and on to the hub's effect object.
  viewport->Hub.Set(hub);
  options->Toggle5 = true;
  // ApplyToggle1 acts on Toggle5 as it stands at the call: when on, it lists the effect with the
  // weight K; when off, it takes the entry out again.
  options->ApplyToggle1();
  const ObjectValuePair* listed = viewport->Effects.WeightedObjects.Find(effect);
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(listed->value, ProgramContext::K);
  options->Toggle5 = false;
  options->ApplyToggle1();
  EXPECT_EQ(viewport->Effects.WeightedObjects.Find(effect), nullptr);
}

TEST_F(WorldHubTest, TheRecordBooksCurrentListIsKeptByTheProgramContext) {
  RecordBook* first = MakeTwoListRecordBook();
  EXPECT_TRUE(options->LastRecordText.IsEmpty());
  // Asking for list 1 makes it the last list, which is the one StoreLastList hands to the context.
  // Its record has id 2, so it can be told apart from a copy of list 0, whose record has id 1.
  first->GetList(1);
  const int32_t stores = options->GetStoreCount();
  first->StoreLastList();
  EXPECT_FALSE(options->LastRecordText.IsEmpty());
  EXPECT_EQ(options->GetStoreCount(), stores + 1) << "the context stores its settings";
  RecordBook* second = MakeTwoListRecordBook();
  // The two lists the helper adds, and the current list that the fill puts after them.
  ASSERT_EQ(second->Lists.Num(), 3);
  EXPECT_EQ(second->Lists[2].Records[0].Id, 2) << "the stored list, not a copy of the first";
  engine->SetSessionObject(nullptr);
  WideText text(u"kept");
  // Without a context the call reports false and leaves the caller's text as it was.
  EXPECT_FALSE(GetStoredRecordBookText(text));
  EXPECT_EQ(text, WideText(u"kept"));
  StoreRecordBookText(WideText(u"00"));  // no context: nothing to store in
  // The test still holds the context itself, so it can check that the store count has not moved.
  EXPECT_EQ(options->GetStoreCount(), stores + 1);
  // These books were made without an owner, so no hub takes them along and the test destroys them
  // itself.
  Destroy(first), Destroy(second);
}

}  // namespace
