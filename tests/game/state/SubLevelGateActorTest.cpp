// The sub-level gate: its load state, what a touch requests, the pause it holds while the levels
// load, and a listed level the world cannot stream, which is reported once and not waited for.
#include "game/state/SubLevelGateActor.h"

#include <gtest/gtest.h>

#include "game/characters/PlayerCharacterMain.h"
#include "runtime/ui/Widget.h"
#include "runtime/world/StreamingLevel.h"
#include "runtime/world/World.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/LogCapture.h"

namespace {

class SubLevelGate : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(w.control, nullptr);
    gate = w.test.SpawnAt<SubLevelGateActor>(Vector3(0.0f, 0.0f, 0.0f));
    hero = w.test.SpawnAt<PlayerCharacterMain>(Vector3(3000.0f, 0.0f, 100.0f));
    ASSERT_TRUE(w.control->Possess(hero));
  }
  World& world() { return w.test.world(); }
  StreamingLevel* Stream(const char* name) { return world().AddStreamingLevel(NameValue(name), Utf8ToUtf16(name)); }
  void TickUntilIdle() {
    for (int frame = 0; frame < 30 && gate->Busy; ++frame) w.test.Tick(0.05f);
  }

  LocalControlWorld w;
  SubLevelGateActor* gate = nullptr;
  PlayerCharacterMain* hero = nullptr;
};

TEST_F(SubLevelGate, AnEmptyListIsStateZeroAndNeverBusy) {
  w.BeginPlay();
  EXPECT_EQ(gate->GetLoadState(), 0);
  gate->OnOverlapBegin(hero);
  EXPECT_EQ(gate->Busy, 0);
}

TEST_F(SubLevelGate, OnlyThePlayersTouchRequestsAndThePauseHoldsUntilAllAreVisible) {
  StreamingLevel* movers = Stream("MoverYard");
  StreamingLevel* props = Stream("PropYard");
  gate->LevelNames = {NameValue("MoverYard"), NameValue("PropYard")};
  gate->PauseWhileLoading = 1;
  w.BeginPlay();
  EXPECT_EQ(gate->GetLoadState(), 1);
  gate->OnOverlapBegin(w.test.Spawn<Actor>());
  EXPECT_FALSE(movers->IsRequested());
  EXPECT_EQ(gate->Busy, 0);
  gate->OnOverlapBegin(hero);
  EXPECT_TRUE(movers->IsRequested() && props->IsRequested());
  EXPECT_EQ(gate->Busy, 1);
  EXPECT_TRUE(world().IsPaused());
  gate->OnOverlapBegin(hero);  // a second touch while busy is ignored
  TickUntilIdle();
  EXPECT_EQ(gate->Busy, 0);
  EXPECT_EQ(gate->GetLoadState(), 3);
  EXPECT_TRUE(movers->IsVisible() && props->IsVisible());
  EXPECT_FALSE(world().IsPaused());
  EXPECT_FALSE(gate->IsTickEnabled());
  // Everything is there: a touch does nothing.
  gate->OnOverlapBegin(hero);
  EXPECT_EQ(gate->Busy, 0);
}

TEST_F(SubLevelGate, WithoutThePauseFlagTheGameGoesOn) {
  Stream("MoverYard");
  gate->LevelNames = {NameValue("MoverYard")};
  w.BeginPlay();
  gate->OnOverlapBegin(hero);
  EXPECT_EQ(gate->Busy, 1);
  EXPECT_FALSE(world().IsPaused());
  EXPECT_EQ(gate->LoadingWidget.Get(), nullptr);
  TickUntilIdle();
  EXPECT_EQ(gate->GetLoadState(), 3);
}

TEST_F(SubLevelGate, AListedLevelTheWorldCannotStreamIsReportedOnceAndNotWaitedFor) {
  Stream("MoverYard");
  gate->LevelNames = {NameValue("NoSuchLevel"), NameValue("MoverYard")};
  gate->PauseWhileLoading = 1;
  w.BeginPlay();
  LogCapture log;
  gate->OnOverlapBegin(hero);
  EXPECT_EQ(gate->Busy, 1);
  TickUntilIdle();
  EXPECT_EQ(gate->Busy, 0) << "the missing level kept the gate waiting";
  EXPECT_FALSE(world().IsPaused());
  EXPECT_EQ(gate->GetLoadState(), 3);
  EXPECT_EQ(log.CountWarnings("NoSuchLevel"), 1);
  // Only missing levels: nothing can load, so a touch has nothing to wait for.
  gate->LevelNames = {NameValue("NoSuchLevel")};
  EXPECT_EQ(gate->GetLoadState(), 3);
}

}  // namespace
