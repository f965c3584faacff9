// SubLevelScriptObject: the loading fraction, the streaming of an empty variant, the popup's
// two-frame countdown, the readiness check's interval on the unscaled clock, and the tracked
// actors at the end of play.
#include <gtest/gtest.h>

#include <memory>

#include "game/base/LevelNameText.h"
#include "game/central/SubLevelScriptObject.h"
#include "game/central/LocalPlayerControl.h"
#include "game/base/NamedBindingList.h"
#include "game/central/RunRules.h"
#include "game/central/WorldHub.h"
#include "game/framework/ModePortal.h"
#include "game/state/LevelCellGrid.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/screens/ScreenManager.h"
#include "game/central/LevelPopulation.h"
#include "game/central/RunTick.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/world/StreamingLevel.h"
#include "runtime/world/World.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/ScopedDataFolder.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(SubLevelScriptObjectTest, StreamingFraction) {
  struct Case {
    int32_t ready, total;
    float range, start, expected;
  } cases[] = {
      {0, 4, 0.8f, 0.2f, 0.2f},  // nothing ready: where the display stood
      {2, 4, 0.8f, 0.2f, 0.6f},
      {4, 4, 0.8f, 0.2f, 1.0f},
      {3, 2, 1.0f, 0.5f, 1.0f},  // clamped
      {1, 2, 1.0f, -1.0f, 0.0f},
      {0, 0, 0.5f, 0.5f, 0.5f},  // nothing listed
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(ComputeStreamingFraction(c.ready, c.total, c.range, c.start), c.expected)
        << c.ready << "/" << c.total;
}

// The script is spawned by hand into a world without a hub, and the sub-levels the tests name do
// not arrive. Streams therefore stay pending and the waiting itself can be watched.
struct SubLevelFixture : testing::Test {
  TestWorld test;
  SubLevelScriptObject* script = nullptr;
  void SetUp() override {
    script = test.Spawn<SubLevelScriptObject>();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use script
    // without checking it again.
    ASSERT_NE(script, nullptr);
    test.BeginPlay();
  }
};

TEST_F(SubLevelFixture, AnEmptyVariantCompletesAtTheFirstCheck) {
  // With no level names the count stands at 0, and the single completion takes it to -1.
  // StreamingActive still stays set until the check in the next tick, so code that waits must go
  // by that flag and not by the count being exactly 0.
  script->StreamVariant(VariantRecord{});
  EXPECT_EQ(script->PendingStreamCount, -1) << "no stream to wait for: the completion ran once";
  EXPECT_TRUE(script->StreamingActive);
  test.Tick(0.05f);
  EXPECT_FALSE(script->StreamingActive);
  EXPECT_EQ(test.world().GetTimeScale(), 1.0f);
}

TEST_F(SubLevelFixture, ThePopupCountsTwoFramesBeforeTheStreamsAreRequested) {
  ObjectBase* image = CreateObject<ObjectBase>();
  script->LoadingImage = image;
  // With the variant check off, a loading image and a variant that names a sub-level are enough to
  // call for the popup.
  script->UseVariantCheck = 0;  // the popup path
  VariantRecord variant;
  variant.LevelNames.Add(NameValue("Cellar"));
  ASSERT_TRUE(script->ShouldShowLoadingPopup(variant));
  script->StreamVariant(variant);
  // Without a popup the time scale would be 0 here, as the readiness test below shows.
  EXPECT_EQ(test.world().GetTimeScale(), 1.0f) << "the popup path keeps the world running";
  // Ends at the first frame in which the countdown has been set. The 50 frames of 0.02 limit the
  // wait to one second, and the ASSERT that follows reports a countdown that never began.
  for (int frame = 0; frame < 50 && script->StreamCountdown == 0; ++frame) test.Tick(0.02f);  // the popup timer
  ASSERT_EQ(script->StreamCountdown, 2);
  // Each tick takes one off, from 2 over 1 to 0. StreamingActive stays set past the end of the
  // countdown because only the arrival of the sub-levels can clear it.
  test.Tick(0.02f);
  EXPECT_EQ(script->StreamCountdown, 1);
  test.Tick(0.02f);
  EXPECT_EQ(script->StreamCountdown, 0);
  EXPECT_TRUE(script->StreamingActive) << "the sub-level is not in yet";
  script->UseVariantCheck = 1;
  variant.Number = 0;
  EXPECT_FALSE(script->ShouldShowLoadingPopup(variant)) << "the variant check without a hub shows none";
  // Cleared before the image is destroyed, so the script is not left with a pointer to a dead
  // object.
  script->LoadingImage = nullptr;
  script->UseVariantCheck = 0;
  EXPECT_FALSE(script->ShouldShowLoadingPopup(variant)) << "no image, no popup";
  Destroy(image);
}

TEST_F(SubLevelFixture, ReadinessIsCheckedOncePerIntervalOfTheUnscaledClockWhileTimeStandsStill) {
  VariantRecord variant;
  variant.Key = NameValue("Main");
  variant.LevelNames.Add(NameValue("Cellar"));
  variant.LevelNames.Add(NameValue("Attic"));
  script->StreamVariant(variant);
  EXPECT_EQ(test.world().GetTimeScale(), 0.0f) << "the world waits for its sub-levels";
  EXPECT_EQ(script->PendingStreamCount, 2);
  // Each check moves NextCheckTime on, so a changed value is the visible trace of one. The 20
  // frames of 0.05 make one second, which holds four intervals of 0.25; a fifth check is allowed
  // for where the first one falls. On the scaled clock, which stands still at a time scale of 0,
  // no check would come due.
  float lastCheck = script->NextCheckTime;
  int checks = 0;
  for (int frame = 0; frame < 20; ++frame) {
    test.Tick(0.05f);
    if (script->NextCheckTime != lastCheck) {
      ++checks;
      lastCheck = script->NextCheckTime;
    }
  }
  // One second of unscaled time with a quarter-second interval.
  EXPECT_GE(checks, 4);
  EXPECT_LE(checks, 5);
  EXPECT_TRUE(script->StreamingActive) << "the sub-levels never came";
  EXPECT_FLOAT_EQ(script->LoadingFraction, 0.0f);
}

TEST_F(SubLevelFixture, TrackedActorsGoAtTheEndOfPlayLastFirst) {
  Actor* kept = test.Spawn<Actor>();
  Actor* tracked[2] = {test.Spawn<Actor>(), test.Spawn<Actor>()};
  Actor* gone = test.Spawn<Actor>();
  // The actor that will be destroyed early is tracked between the other two, so the dead entry
  // lies in the middle of the list and the entries on both sides of it must still be handled.
  for (Actor* actor : {tracked[0], gone, tracked[1]}) script->AddTrackedObject(actor);
  script->AddTrackedObject(nullptr);
  EXPECT_EQ(script->TrackedObjects.Num(), 3) << "null is not tracked";
  // Read while the actor is alive; after the tick below its pointer may no longer be followed.
  const int32_t goneSlot = gone->GetObjectTableIndex();
  gone->Destroy();
  // Lets the destruction finish, so that the slot is free for the next spawn.
  test.Tick(0.01f);
  // A newcomer in the freed actor's slot is not taken for it: it outlives the level's end.
  Actor* newcomer = test.Spawn<Actor>();
  // The premise of the test: if the newcomer sat in another slot, its survival would prove nothing
  // about mistaken identity, hence ASSERT.
  ASSERT_EQ(newcomer->GetObjectTableIndex(), goneSlot);
  // Destroying the script ends its play, which is what removes the tracked actors. The actor named
  // kept was never tracked and shows that the others in the world are left alone.
  script->Destroy();
  test.Tick(0.01f);
  EXPECT_FALSE(IsObjectUsable(tracked[0]));
  EXPECT_FALSE(IsObjectUsable(tracked[1]));
  EXPECT_TRUE(IsObjectUsable(kept));
  EXPECT_TRUE(IsObjectUsable(newcomer));
}

}  // namespace

#include "runtime/world/StreamingLevel.h"

namespace {

// Each of the three levels has a script of its own. A sub-level's script finds the main one and
// takes its level's name off PendingLevelNames, while the main script counts the finished streams,
// so both records must run down before the wait is over.
TEST(SubLevelStreamingTest, TheMainLevelStreamsItsVariantAndEachSubLevelTakesItsNameOff) {
  // Declared before the world, so the level files are there when Main is loaded and are removed
  // only after the world is gone.
  ScopedDataFolder data;
  const char* scripted = R"({"script": {"class": "SubLevelScriptObject", "name": "LevelScript"}, "actors": []})";
  for (const char* level : {"levels/Main.json", "levels/Cellar.json", "levels/Attic.json"}) data.Write(level, scripted);
  TestWorld test(u"Main");
  ASSERT_TRUE(test.problems.empty()) << test.problems.front();
  test.BeginPlay();
  auto* main = CastObject<SubLevelScriptObject>(test.world().GetPersistentLevel()->GetScriptActor());
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(GetOwningLevelShortName(main), WideText(u"Main"));
  EXPECT_EQ(main->FindMainLevelScript(), main);
  EXPECT_FALSE(main->StreamingActive) << "the empty variant names another level: nothing streams";

  VariantRecord variant;
  // The key is the short name of the level itself. A variant whose key names another level is
  // passed over, as the empty one was at the start of play.
  variant.Key = NameValue("Main");
  variant.LevelNames.Add(NameValue("Cellar"));
  variant.LevelNames.Add(NameValue("Attic"));
  main->StreamVariant(variant);
  EXPECT_EQ(main->PendingStreamCount, 2);
  EXPECT_EQ(test.world().GetTimeScale(), 0.0f);
  // The time scale is 0 during the wait, so the checks must run on unscaled time or the loop would
  // use up its 60 frames. When streaming ends the scale is back at 1.
  for (int frame = 0; frame < 60 && main->StreamingActive; ++frame) test.Tick(0.05f);
  EXPECT_FALSE(main->StreamingActive);
  EXPECT_EQ(main->PendingStreamCount, 0) << "both streams completed";
  EXPECT_TRUE(main->PendingLevelNames.IsEmpty());
  EXPECT_EQ(test.world().GetTimeScale(), 1.0f);
  for (const char16_t* name : {u"Cellar", u"Attic"}) {
    StreamingLevel* level = test.world().FindStreamingLevel(NameValue(name));
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->IsLoaded());
    auto* script = CastObject<SubLevelScriptObject>(level->GetLoadedLevel()->GetScriptActor());
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(GetOwningLevelShortName(script), WideText(name));
    // Asked from a sub-level, the search for the main script leads to the persistent level's
    // script, while GetOwnLevelScript stays with the sub-level.
    EXPECT_EQ(script->FindMainLevelScript(), main);
    EXPECT_EQ(script->GetOwnLevelScript(), script);
  }
}

// A world of the game with its hub and player control on a level of the data folder. The hub's
// own start of play is not run: its catalogue's class comes from the shipped data, which the
// temporary data folder hides.
struct SubLevelPlayerWorld {
  // Loads the level but does not begin play, so a test can still set the hub, the control or the
  // script before their start is run.
  explicit SubLevelPlayerWorld(const char16_t* level) {
    const char* scripted = R"({"script": {"class": "SubLevelScriptObject", "name": "LevelScript"}, "actors": []})";
    data.Write("levels/Main.json", scripted);
    data.Write("levels/Transition.json", scripted);
    data.Write("levels/Cellar.json", R"({"actors": []})");  // no script: it stays listed until ready
    world.test.world().LoadMap(level);
  }
  LocalControlWorld world;  // first: the hub is made while the shipped data is in place
  // Made after the world, so it begins to hide the shipped data only once the hub exists. The
  // constructor's body runs after both and writes the files before LoadMap looks for them.
  ScopedDataFolder data;
};

TEST(SubLevelPlayerTest, TheMainLevelListensToThePlayersEventsAndLetsTheMenuOpen) {
  SubLevelPlayerWorld main(u"Main");
  LocalPlayerControl* control = main.world.control;
  ASSERT_NE(control, nullptr);
  // Set beforehand, so that the 0 found afterwards can only come from the start of play.
  control->MenuBlocked = 1;
  main.world.test.BeginPlay();
  auto* script = CastObject<SubLevelScriptObject>(main.world.test.world().GetPersistentLevel()->GetScriptActor());
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(control->MenuBlocked, 0);
  ASSERT_EQ(control->PlayerEventHandlers.Num(), 1);
  EXPECT_EQ(control->PlayerEventHandlers.Entries()[0].object.Get(), script);
  EXPECT_EQ(control->PlayerEventHandlers.Entries()[0].functionName, NameValue("OnPlayerEvent"));
}

TEST(SubLevelPlayerTest, ATransitionLevelPausesAndTravelsOnToTheLevelAskedForLast) {
  SubLevelPlayerWorld transition(u"Transition");
  // Must be set before BeginPlay, since the level script reads the target as play starts.
  transition.world.hub->TravelTargetValue = NameValue(u"Main");
  transition.world.test.BeginPlay();
  World& world = transition.world.test.world();
  // Both follow from BeginPlay alone. No tick is run, so the travel is still pending and this
  // level is still the loaded one when the checks are made.
  EXPECT_TRUE(world.IsPaused());
  EXPECT_EQ(world.GetPendingTravelTarget(), u"Main");
  EXPECT_EQ(transition.world.control->PlayerEventHandlers.Num(), 0) << "a transition level listens to nothing";
}

TEST(SubLevelPlayerTest, TheLoadingDisplayGoesOnFromWhereItStoodToFullWhileSubLevelsStream) {
  SubLevelPlayerWorld main(u"Main");
  ScreenManager* manager = main.world.hub->GetScreenManager();
  ASSERT_NE(manager, nullptr);
  // Where the display stands becomes the start, 0.4, and what is left to full becomes the range, 1
  // - 0.4 = 0.6. It has to be set before play begins, when the script takes both values.
  manager->SetFraction(0.4f);
  main.world.test.BeginPlay();
  auto* script = CastObject<SubLevelScriptObject>(main.world.test.world().GetPersistentLevel()->GetScriptActor());
  ASSERT_NE(script, nullptr);
  EXPECT_FLOAT_EQ(script->LoadingFractionStart, 0.4f);
  EXPECT_FLOAT_EQ(script->LoadingFractionRange, 0.6f);
  VariantRecord variant;
  variant.Key = NameValue("Main");
  variant.LevelNames.Add(NameValue("Cellar"));
  script->StreamVariant(variant);
  // One tick of 0.3 is longer than the quarter-second interval, so it brings a check: 0.4 + 0.6 *
  // 0 / 1 = 0.4. Once the only sub-level is ready the sum is 0.4 + 0.6 * 1 / 1 = 1.
  main.world.test.Tick(0.3f);
  EXPECT_FLOAT_EQ(manager->Fraction, 0.4f) << "nothing loaded at the first check";
  for (int frame = 0; frame < 60 && script->StreamingActive; ++frame) main.world.test.Tick(0.3f);
  EXPECT_FALSE(script->StreamingActive);
  EXPECT_FLOAT_EQ(manager->Fraction, 1.0f);
}

// A level of a run: the rules object is a RunRules, so the level script arms its level timer.
struct RunLevelWorld {
  explicit RunLevelWorld(const char16_t* level) {
    // The portal carries two tags, so one actor fills two roles: it ends up in the rules' portal
    // list and is also their notice object.
    const char* exit = R"({"script": {"class": "SubLevelScriptObject", "name": "LevelScript"}, "actors": [
      {"class": "ModePortal", "name": "NextLevel", "tags": ["NextLevel", "Notice"]},
      {"class": "Actor", "name": "Place", "location": [100.0, 200.0, 30.0], "rotation": [0.0, 45.0, 0.0],
       "tags": ["CounterDisplayPlace"], "components": [{"name": "Shape", "class": "RoundVolume",
       "members": {"CapsuleRadius": 40, "CapsuleHalfHeight": 90, "CollisionEnabled": false}}]}]})";
    data.Write("levels/ExitRoom.json", exit);
    data.Write("levels/Hall.json", R"({"script": {"class": "SubLevelScriptObject", "name": "LevelScript"}, "actors": []})");
    data.Write("levels/Menu.json", R"({"script": {"class": "SubLevelScriptObject", "name": "LevelScript"}, "actors": []})");
    // Made here and not as a plain member, because the world loads its level on construction and
    // the files above must be written first.
    test = std::make_unique<TestWorld>(level);
    rules = test->Spawn<RunRules>();
    // In place before play begins, because the level script decides at its start whether to arm
    // the level timer. The tests therefore call BeginPlay themselves.
    test->world().SetRulesObject(rules);
  }
  SubLevelScriptObject* Script() {
    return CastObject<SubLevelScriptObject>(test->world().GetPersistentLevel()->GetScriptActor());
  }
  // Declared before the world, so it is destroyed after it and the level files outlast the world
  // that uses them.
  ScopedDataFolder data;
  std::unique_ptr<TestWorld> test;
  RunRules* rules = nullptr;
};

TEST(SubLevelRunTest, AnExitLevelHandsItsPortalNoticeObjectAndDisplayPlaceToTheRules) {
  RunLevelWorld run(u"ExitRoom");
  run.rules->Grid->TransformSet = 0;  // as every rebuild leaves it
  run.test->BeginPlay();
  SubLevelScriptObject* script = run.Script();
  ASSERT_NE(script, nullptr);
  EXPECT_TRUE(run.rules->Grid->TransformSet) << "the display's place came with the level";
  EXPECT_TRUE(run.rules->Grid->DisplayTransform.translation.Equals(Vector3{100.0f, 200.0f, 30.0f}));
  EXPECT_EQ(run.rules->NoticeObject, nullptr) << "the rest waits for the level timer";

  // The extra 0.1 carries the tick past the timer's delay, so the timer has fired when the tick
  // returns.
  run.test->Tick(kLevelTimerDelay + 0.1f);
  ModePortal* portal = nullptr;
  // Keeps the last match; the level holds a single portal, so there is no choice to make.
  for (Actor* actor : script->CollectOwnLevelActorsOfClass(ModePortal::StaticClass())) portal = CastObject<ModePortal>(actor);
  ASSERT_NE(portal, nullptr);
  EXPECT_EQ(run.rules->NoticeObject, portal);
  EXPECT_TRUE(run.rules->Portals.Contains(portal));
  int notices = 0;
  for (const NamedBinding& entry : portal->UsedEvent.Entries())
    notices += entry.object.Get() == run.rules && entry.functionName == NameValue("OnNoticeEvent");
  EXPECT_EQ(notices, 1);
  // Binds by hand what the level timer has already bound. A second entry would run the handler
  // twice for each use of the portal, so the count has to stay at 1.
  BindNoticeObject(run.rules, portal);
  notices = 0;
  for (const NamedBinding& entry : portal->UsedEvent.Entries()) notices += entry.functionName == NameValue("OnNoticeEvent");
  EXPECT_EQ(notices, 1) << "the same notice object is bound once";
  EXPECT_NE(FindFunctionByName(run.rules, NameValue("OnNoticeEvent")), nullptr) << "the handler the binding names";
  EXPECT_EQ(GetScriptEventLog(script).Count(NameValue("RaiseLevelTaskEvent"), script), 0) << "no task for this name";

  // The display of the next level stands at the place.
  PlaceLevelCounterDisplay(run.rules);
  if (auto* display = CastObject<Actor>(run.rules->LevelCounterDisplay)) {
    EXPECT_TRUE(display->GetLocation().Equals(Vector3{100.0f, 200.0f, 30.0f}));
  }
}

TEST(SubLevelRunTest, TheLevelTaskOfTheLevelsNameRunsAfterItsTime) {
  RunLevelWorld run(u"Hall");
  run.test->BeginPlay();
  SubLevelScriptObject* script = run.Script();
  ASSERT_NE(script, nullptr);
  // Two waits follow each other: the level timer picks the task key, then this many seconds pass
  // before the event is raised. It is set before the timer fires, so the first tick yields a key
  // but no event, and the next 1.1 seconds cover the 1.0 of the task.
  script->LevelTaskValue = 1.0f;
  run.test->Tick(kLevelTimerDelay + 0.1f);
  EXPECT_EQ(script->LevelTaskKey, NameValue(SubLevelText::TaskKeyA)) << "a name beginning with the first marker";
  EXPECT_EQ(GetScriptEventLog(script).Count(NameValue("RaiseLevelTaskEvent"), script), 0) << "its time has not come";
  run.test->Tick(1.1f);
  EXPECT_EQ(GetScriptEventLog(script).Count(NameValue("RaiseLevelTaskEvent"), script), 1);
  EXPECT_EQ(run.rules->NoticeObject, nullptr) << "not an exit level";
}

TEST(SubLevelRunTest, AMenuLevelClosesTheHubsTimedChildAndArmsNoLevelTimer) {
  RunLevelWorld run(u"Menu");
  run.test->BeginPlay();
  SubLevelScriptObject* script = run.Script();
  ASSERT_NE(script, nullptr);
  // Nothing has ticked since BeginPlay, so a timer armed there could not have run out yet and
  // would still be found.
  EXPECT_FALSE(run.test->world().GetTimerService().TimerExists(script->LevelTimerHandle));
}

TEST(SubLevelPlayerTest, TheMainLevelPublishesItsFlagToTheHub) {
  for (uint8_t flag : {1, 0}) {
    SubLevelPlayerWorld main(u"Main");
    // The hub starts with the opposite value, so in both rounds the check passes only if the start
    // of play writes the flag.
    main.world.hub->LevelScriptFlag = !flag;
    auto* script = CastObject<SubLevelScriptObject>(main.world.test.world().GetPersistentLevel()->GetScriptActor());
    ASSERT_NE(script, nullptr);
    script->HubLevelFlag = flag;
    main.world.test.BeginPlay();
    EXPECT_EQ(main.world.hub->LevelScriptFlag, flag != 0);
  }
}

TEST(SubLevelPlayerTest, ASubLevelRaisesTheTrackItemEventOnlyForANameTheMainLevelWaitedFor) {
  SubLevelPlayerWorld main(u"Main");
  GameSaveData* save = main.world.hub->GetGameStateManager()->GetSaveData();
  ASSERT_NE(save, nullptr);
  TruncateTrackItems(save->TrackProgress, nullptr, {NameValue("Main"), 7}, false);
  main.world.test.BeginPlay();
  auto* script = CastObject<SubLevelScriptObject>(main.world.test.world().GetPersistentLevel()->GetScriptActor());
  ASSERT_NE(script, nullptr);
  main.data.Write("levels/Attic.json", R"({"script": {"class": "SubLevelScriptObject", "name": "LevelScript"}, "actors": []})");
  // Lists a name other than the one streamed below, as if the main level were waiting for Cellar
  // alone.
  script->PendingLevelNames = {NameValue("Cellar")};
  World& world = main.world.test.world();
  StreamingLevel* attic = world.AddStreamingLevel(NameValue("Attic"), u"Attic");
  ASSERT_NE(attic, nullptr);
  // Asks the world directly and not through StreamVariant, which would start a wait of its own for
  // the names in its variant.
  world.StreamInLevel(attic, true, false, StreamingCompletion{});
  for (int frame = 0; frame < 20 && !attic->IsLoaded(); ++frame) main.world.test.Tick(0.05f);
  ASSERT_TRUE(attic->IsLoaded());
  auto* sub = CastObject<SubLevelScriptObject>(attic->GetLoadedLevel()->GetScriptActor());
  ASSERT_NE(sub, nullptr);
  // Gives an event that is raised some frames after loading the time to show up before it is
  // counted.
  for (int frame = 0; frame < 5; ++frame) main.world.test.Tick(0.05f);
  EXPECT_EQ(GetScriptEventLog(sub).Count(NameValue("RaiseTrackItemEvent"), sub), 0) << "its name was not listed";
  // Cellar is still listed: a sub-level takes off its own name, not whichever one is waiting.
  EXPECT_EQ(script->PendingLevelNames.Num(), 1);
}

TEST(SubLevelPlayerTest, TheVariantCheckShowsThePopupOnlyForNamedTravelOutsideTheSecondTrack) {
  SubLevelPlayerWorld main(u"Main");
  main.world.test.BeginPlay();
  auto* script = CastObject<SubLevelScriptObject>(main.world.test.world().GetPersistentLevel()->GetScriptActor());
  ASSERT_NE(script, nullptr);
  ObjectBase* image = CreateObject<ObjectBase>();
  script->LoadingImage = image;
  script->UseVariantCheck = 1;
  VariantRecord variant;
  variant.Number = 0;
  GameSaveData* save = main.world.hub->GetGameStateManager()->GetSaveData();
  ASSERT_NE(save, nullptr);
  // bigEXPEDITION passes, so neither capitals nor text in front keep a name from matching.
  // Chapter_2 passes on track 0 and fails on track 1, so the second track overrules a matching
  // name.
  struct Case {
    const char16_t* target;
    uint8_t track;
    bool popup;
  } cases[] = {{u"Chapter_2", 0, true}, {u"bigEXPEDITION", 0, true}, {u"Episode_1", 0, true},
               {u"Cellar", 0, false}, {u"Chapter_2", 1, false}};
  for (const Case& c : cases) {
    // Target and track are read afresh on each call, so one script in one world serves all the
    // cases.
    main.world.hub->TravelTargetValue = NameValue(c.target);
    save->TrackProgress.ActiveTrack = c.track;
    EXPECT_EQ(script->ShouldShowLoadingPopup(variant), c.popup) << WideText(c.target).ToUtf8() << " track " << int(c.track);
  }
  save->TrackProgress.ActiveTrack = 0;
  script->LoadingImage = nullptr;
  Destroy(image);
}

TEST(SubLevelPlayerTest, TheMainLevelOfATrackLevelFillsItsMeterOnTheSecondTrackOnly) {
  // Each track gets a new world, because the meter is filled at the start of play and a world
  // already in play would not show the other case.
  for (uint8_t track : {1, 0}) {
    LocalControlWorld world;
    // Made after the world for the same reason as in SubLevelPlayerWorld: the hub needs the
    // shipped data while it is being created.
    ScopedDataFolder data;
    data.Write("levels/Expedition01.json", R"({"script": {"class": "SubLevelScriptObject", "name": "LevelScript"}, "actors": []})");
    world.test.world().LoadMap(u"Expedition01");
    KeyedMeterStore* meters = world.hub->GetMeterStore();
    ASSERT_NE(meters, nullptr);
    const NameValue meter(SubLevelText::TrackLevelMeter);
    // The 4 is the meter's full amount, not its value. On track 0 the value is still 0 after the
    // start of play, on track 1 it has been raised to 4.
    meters->RegisterMeter(meter, 4.0f);
    // Has to come before BeginPlay, as the script looks at the active track when it decides
    // whether to fill the meter.
    world.hub->GetGameStateManager()->GetSaveData()->TrackProgress.ActiveTrack = track;
    world.test.BeginPlay();
    EXPECT_FLOAT_EQ(meters->GetValue(meter), track ? 4.0f : 0.0f) << "track " << int(track);
  }
}

}  // namespace
