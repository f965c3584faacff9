// SubLevelScriptObject: the loading fraction, the streaming of an empty variant, the popup's
// two-frame countdown, the readiness check's interval on the unscaled clock, and the tracked
// actors at the end of play.
#include <gtest/gtest.h>

#include "game/base/LevelNameText.h"
#include "game/central/SubLevelScriptObject.h"
#include "game/central/LocalPlayerControl.h"
#include "game/base/NamedBindingList.h"
#include "game/central/WorldHub.h"
#include "game/screens/ScreenManager.h"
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

struct SubLevelFixture : testing::Test {
  TestWorld test;
  SubLevelScriptObject* script = nullptr;
  void SetUp() override {
    script = test.Spawn<SubLevelScriptObject>();
    ASSERT_NE(script, nullptr);
    test.BeginPlay();
  }
};

TEST_F(SubLevelFixture, AnEmptyVariantCompletesAtTheFirstCheck) {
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
  script->UseVariantCheck = 0;  // the popup path
  VariantRecord variant;
  variant.LevelNames.Add(NameValue("Cellar"));
  ASSERT_TRUE(script->ShouldShowLoadingPopup(variant));
  script->StreamVariant(variant);
  EXPECT_EQ(test.world().GetTimeScale(), 1.0f) << "the popup path keeps the world running";
  for (int frame = 0; frame < 50 && script->StreamCountdown == 0; ++frame) test.Tick(0.02f);  // the popup timer
  ASSERT_EQ(script->StreamCountdown, 2);
  test.Tick(0.02f);
  EXPECT_EQ(script->StreamCountdown, 1);
  test.Tick(0.02f);
  EXPECT_EQ(script->StreamCountdown, 0);
  EXPECT_TRUE(script->StreamingActive) << "the sub-level is not in yet";
  script->UseVariantCheck = 1;
  variant.Number = 0;
  EXPECT_FALSE(script->ShouldShowLoadingPopup(variant)) << "the variant check without a hub shows none";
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
  for (Actor* actor : {tracked[0], gone, tracked[1]}) script->AddTrackedObject(actor);
  script->AddTrackedObject(nullptr);
  EXPECT_EQ(script->TrackedObjects.Num(), 3) << "null is not tracked";
  gone->Destroy();
  test.Tick(0.01f);
  script->Destroy();
  test.Tick(0.01f);
  EXPECT_FALSE(IsObjectUsable(tracked[0]));
  EXPECT_FALSE(IsObjectUsable(tracked[1]));
  EXPECT_TRUE(IsObjectUsable(kept));
}

}  // namespace

#include "runtime/world/StreamingLevel.h"

namespace {

TEST(SubLevelStreamingTest, TheMainLevelStreamsItsVariantAndEachSubLevelTakesItsNameOff) {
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
  variant.Key = NameValue("Main");
  variant.LevelNames.Add(NameValue("Cellar"));
  variant.LevelNames.Add(NameValue("Attic"));
  main->StreamVariant(variant);
  EXPECT_EQ(main->PendingStreamCount, 2);
  EXPECT_EQ(test.world().GetTimeScale(), 0.0f);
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
    EXPECT_EQ(script->FindMainLevelScript(), main);
    EXPECT_EQ(script->GetOwnLevelScript(), script);
  }
}

// A world of the game with its hub and player control on a level of the data folder. The hub's
// own start of play is not run: its catalogue's class comes from the shipped data, which the
// temporary data folder hides.
struct SubLevelPlayerWorld {
  explicit SubLevelPlayerWorld(const char16_t* level) {
    const char* scripted = R"({"script": {"class": "SubLevelScriptObject", "name": "LevelScript"}, "actors": []})";
    data.Write("levels/Main.json", scripted);
    data.Write("levels/Transition.json", scripted);
    data.Write("levels/Cellar.json", R"({"actors": []})");  // no script: it stays listed until ready
    world.test.world().LoadMap(level);
  }
  LocalControlWorld world;  // first: the hub is made while the shipped data is in place
  ScopedDataFolder data;
};

TEST(SubLevelPlayerTest, TheMainLevelListensToThePlayersEventsAndLetsTheMenuOpen) {
  SubLevelPlayerWorld main(u"Main");
  LocalPlayerControl* control = main.world.control;
  ASSERT_NE(control, nullptr);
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
  transition.world.hub->TravelTargetValue = NameValue(u"Main");
  transition.world.test.BeginPlay();
  World& world = transition.world.test.world();
  EXPECT_TRUE(world.IsPaused());
  EXPECT_EQ(world.GetPendingTravelTarget(), u"Main");
  EXPECT_EQ(transition.world.control->PlayerEventHandlers.Num(), 0) << "a transition level listens to nothing";
}

TEST(SubLevelPlayerTest, TheLoadingDisplayGoesOnFromWhereItStoodToFullWhileSubLevelsStream) {
  SubLevelPlayerWorld main(u"Main");
  ScreenManager* manager = main.world.hub->GetScreenManager();
  ASSERT_NE(manager, nullptr);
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
  main.world.test.Tick(0.3f);
  EXPECT_FLOAT_EQ(manager->Fraction, 0.4f) << "nothing loaded at the first check";
  for (int frame = 0; frame < 60 && script->StreamingActive; ++frame) main.world.test.Tick(0.3f);
  EXPECT_FALSE(script->StreamingActive);
  EXPECT_FLOAT_EQ(manager->Fraction, 1.0f);
}

}  // namespace
