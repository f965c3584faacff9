// The run's stations, portals and mode gates in a world: stations found by tag and bound to the
// rules, portals linked by tag and registered once, gates opened stage by stage.
#include <gtest/gtest.h>

#include "game/characters/GameCharacter.h"

#include <cmath>

#include "game/central/RunCourse.h"
#include "game/central/RunStations.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/framework/ActorStateComponent.h"
#include "game/framework/GameActorH.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "game/framework/ModePortal.h"
#include "game/framework/RunStation.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/LevelCellGrid.h"
#include "game/state/SaveKindTables.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/game/central/MarkerActors.h"
#include "tests/game/screens/EffectRulesFixture.h"

namespace {

template <class T>
T* SpawnTagged(TestWorld& world, const char* tag, const Vector3& at = Vector3{}, const char* name = nullptr) {
  return SpawnMarker<T>(world, at, tag, name);
}

struct StationsFixture : EffectRulesFixture {
  RunStation* start = nullptr;
  RunStation* back = nullptr;
  StationsFixture() {
    rules->Grid->LayoutOnly = true;
    start = SpawnTagged<RunStation>(world, kStartTriggerTag);
    back = SpawnTagged<RunStation>(world, kReturnPortalTag, Vector3{-500.0f, 0.0f, 0.0f});
    FindStations(rules);
  }
};

TEST(RunStationsTest, StationsAreFoundByTagAndTheirEventsReachTheRules) {
  StationsFixture f;
  ASSERT_EQ(f.rules->StartTrigger, f.start);
  ASSERT_EQ(f.rules->ReturnPortal, f.back);
  EXPECT_EQ(f.start->UseRadius, kStationUseRadius);
  auto* character = f.world.SpawnAt<GameCharacter>(Vector3{});
  f.start->RaiseStationEvent(character);
  EXPECT_TRUE(f.rules->RunActive) << "the start trigger begins a level";
  f.back->RaiseStationEvent(character);
  EXPECT_FALSE(f.rules->RunActive) << "the return portal ends the run";
  EXPECT_TRUE(f.rules->InHub);
}

TEST(RunStationsTest, TheControlledModeShowsThePartAndKeepsItsPlaceAsHome) {
  StationsFixture f;
  EXPECT_FALSE(f.back->IsInControlledMode());
  f.back->SetLocation(Vector3{10.0f, 20.0f, 30.0f});
  f.back->EnterControlledMode();
  EXPECT_TRUE(IsStationInControlledMode(f.back));
  EXPECT_FALSE(f.back->IsHidden());
  EXPECT_EQ(f.back->HomePlace, (Vector3{10.0f, 20.0f, 30.0f}));
  f.back->StoredRotation = Rotation{0.0f, 540.0f, 0.0f};
  f.back->SetHomePlace(Vector3{1.0f, 2.0f, 3.0f});
  EXPECT_EQ(f.back->GetViewPlace(), (Vector3{1.0f, 2.0f, 3.0f}));
  EXPECT_NEAR(std::fabs(f.back->GetRotation().yaw), 180.0f, 0.01f) << "within a half turn either way";
  LeaveControlledModes(f.rules);
  EXPECT_FALSE(f.back->IsInControlledMode());
  EXPECT_TRUE(f.back->IsHidden());
  // Not a station: no mode, and nothing to leave.
  EXPECT_FALSE(IsStationInControlledMode(f.rules));
  LeaveStationControlledMode(nullptr);
}

TEST(RunStationsTest, PortalsLinkByTagRegisterOnceAndTheirUseReachesTheRules) {
  StationsFixture f;
  auto* toStart = SpawnTagged<ModePortal>(f.world, kStartTriggerTag);
  auto* toBack = SpawnTagged<ModePortal>(f.world, kReturnPortalTag, Vector3{}, "Leave");
  auto* untagged = SpawnTagged<ModePortal>(f.world, nullptr);
  auto* linked = SpawnTagged<ModePortal>(f.world, kStartTriggerTag);
  linked->LinkedStation = f.back;
  f.world.world().SetRulesObject(f.rules);
  f.world.BeginPlay();  // the rules' start of play registers every portal
  EXPECT_EQ(f.rules->Portals.Num(), 4);
  EXPECT_FALSE(RegisterPortal(f.rules, toStart)) << "a registered portal is ignored";
  EXPECT_EQ(f.rules->Portals.Num(), 4);
  EXPECT_EQ(toStart->LinkedStation, f.start);
  EXPECT_EQ(toStart->KindFlag, 1);
  EXPECT_EQ(toBack->LinkedStation, f.back);
  EXPECT_EQ(toBack->KindFlag, 0);
  EXPECT_EQ(untagged->LinkedStation, nullptr) << "a portal of neither tag keeps no link";
  EXPECT_EQ(linked->LinkedStation, f.back) << "a link of its own stays";

  // The return keyword places the return station at the exit place, in its controlled mode.
  toBack->Offset = Vector3{7.0f, 8.0f, 9.0f};
  f.world.Tick(0.1f);
  ASSERT_TRUE(toBack->Use());
  EXPECT_EQ(toBack->UsedFlag, 1);
  EXPECT_EQ(f.back->GetLocation(), (Vector3{7.0f, 8.0f, 9.0f})) << "its used event reached the rules";
  EXPECT_TRUE(f.back->IsInControlledMode());

  // A portal of a later level registers itself; a portal that goes leaves the rules' list and
  // their restart record.
  auto* late = f.world.SpawnAt<ModePortal>(Vector3{});
  EXPECT_EQ(f.rules->Portals.Num(), 5);
  late->Destroy();
  toBack->Destroy();
  f.world.Tick(0.1f);
  EXPECT_EQ(f.rules->Portals.Num(), 3);
  EXPECT_EQ(f.rules->UsedPortal, nullptr);
  EXPECT_EQ(f.rules->RestartPortal, nullptr);
}

TEST(RunStationsTest, AModeChoiceClosesTheOtherPortalsAndTheEndOfTheRunClosesThemAll) {
  StationsFixture f;
  auto* chosen = SpawnTagged<ModePortal>(f.world, kStartTriggerTag);
  auto* other = SpawnTagged<ModePortal>(f.world, kStartTriggerTag);
  RegisterAllPortals(f.rules);
  f.world.Tick(0.1f);
  ASSERT_TRUE(OnPortalUsed(f.rules, chosen, NameValue("Cave_Practice")));
  const ScriptEventLog& log = GetScriptEventLog(chosen);
  const NameValue flagChanged = GameActorBase::FlagChangedEvent.Name();
  EXPECT_EQ(log.Count(flagChanged, chosen), 0);
  EXPECT_EQ(log.Count(flagChanged, other), 1);
  EXPECT_TRUE(other->GetStateComponent()->FlagState);
  EXPECT_EQ(f.rules->RowIndex, 1);
  auto* character = f.world.SpawnAt<GameCharacter>(Vector3{});
  OnStartTriggered(f.rules, character);
  EXPECT_TRUE(f.rules->RunActive);
  EndRun(f.rules, f.start);
  EXPECT_TRUE(f.rules->RunActive) << "only a game character ends the run";
  EndRun(f.rules, character);
  EXPECT_TRUE(chosen->GetStateComponent()->FlagState);
  EXPECT_EQ(log.Count(flagChanged, chosen), 1);
  EXPECT_EQ(log.Count(flagChanged, other), 2);
}

TEST(RunStationsTest, TheRulesTurnTheStartTriggerEveryFrame) {
  StationsFixture f;
  f.world.world().SetRulesObject(f.rules);
  f.world.BeginPlay();
  f.world.Tick(0.5f);
  f.world.Tick(0.5f);
  EXPECT_NEAR(f.start->GetRotation().yaw, f.start->TurnRate * 1.0f, 0.01f) << "the rate times each frame's time";
  EXPECT_EQ(f.back->GetRotation().yaw, 0.0f);
}

TEST(RunStationsTest, TheRulesListenOnceForTheControlsCharacterButNotForAnUntargetedOne) {
  LocalControlWorld w;
  auto* rules = w.test.Spawn<RunRules>();
  w.test.world().SetRulesObject(rules);
  w.BeginPlay();
  auto listens = [&] { return w.control->ControlledCharacterHandlers.FindEntry(NamedBinding{WeakObjectRef(rules), HandlerNameOf(u"OnControlCharacterEvent")}) >= 0; };
  ASSERT_TRUE(listens());
  w.control->Possess(w.test.SpawnAt<UntargetedPlayerCharacter>(Vector3{}));
  EXPECT_TRUE(listens()) << "an untargeted character is not the one";
  w.control->Possess(w.test.SpawnAt<GameCharacter>(Vector3{}));
  EXPECT_FALSE(listens());
}

struct GatesFixture : EffectRulesFixture {
  // The save data comes from the hub that last initialised (this one).
  LocalControlWorld game;
  GameStateManager* manager = GetGameStateManager(game.hub);
  GameActorH* Gate(uint8_t mode, uint8_t stage, int32_t counter = 0) {
    auto* gate = world.SpawnAt<GameActorH>(Vector3{});
    gate->ModeByte = mode;
    gate->StageByte = stage;
    gate->Counter = counter;
    return gate;
  }
  SaveKindTables& Tables() { return manager->GetSaveData()->KindTables; }
};

TEST(RunStationsTest, GatesOpenStageByStageAsTheirModeIsSeenUnlockedAndCompleted) {
  GatesFixture f;
  GameActorH* seen = f.Gate(1, 0);
  GameActorH* unlocked = f.Gate(1, 1);
  GameActorH* sealed = f.Gate(1, 2, -1);
  GameActorH* kept = f.Gate(1, 2, 0);
  GameActorH* otherMode = f.Gate(2, 0);
  FindKindEntry(f.Tables(), 1)->BestLevel = 0;
  GroupGates(f.rules);
  ASSERT_NE(f.rules->GatesByMode.Find(1), nullptr);
  EXPECT_EQ(f.rules->GatesByMode.Find(1)->Num(), 4);

  // Neither unlocked nor completed: the seen mark still opens the stage-0 gate.
  OpenModeGates(f.rules, 1);
  EXPECT_TRUE(seen->IsPendingKill());
  EXPECT_FALSE(unlocked->IsPendingKill());
  EXPECT_TRUE(f.row->SeenOnce);
  EXPECT_FALSE(otherMode->IsPendingKill());

  FindKindEntry(f.Tables(), 1)->BestLevel = 1;
  OpenModeGates(f.rules, 1);
  EXPECT_TRUE(unlocked->IsPendingKill());
  EXPECT_FALSE(sealed->IsPendingKill());

  f.Tables().ByteList.Add(1);
  OpenModeGates(f.rules, 1);
  EXPECT_TRUE(sealed->IsPendingKill()) << "a completed mode opens the stage-2 gates of negative counter";
  EXPECT_FALSE(kept->IsPendingKill());
  EXPECT_EQ(f.rules->GatesByMode.Find(1)->Num(), 1);
  OpenModeGates(f.rules, 0);  // no mode: nothing
  EXPECT_FALSE(kept->IsPendingKill());
}

// The same class as a pedestal: it sells an unlock for the banked score, once.
TEST(RunStationsTest, APedestalSellsItsUnlockOnceForTheBankedScore) {
  GatesFixture f;
  f.world.world().SetRulesObject(f.rules);
  f.row->UnlockCost = 300;
  // Its members are set as the level loader sets them, before its start of play.
  auto pedestal = [&](int32_t cost, uint8_t kind, uint8_t id, const char* key) {
    ActorSpawnParameters params;
    params.prepare = [=](Actor& made) {
      auto& actor = static_cast<GameActorH&>(made);
      actor.Cost = cost;
      actor.UnlockKind = kind;
      actor.UnlockId = id;
      actor.ProgressKey = NameValue(key);
    };
    return f.world.SpawnAt<GameActorH>(Vector3{}, Rotation(), params);
  };
  f.world.BeginPlay();

  // A negative cost takes the row's price; too little score changes nothing.
  f.Tables().Total = 100;
  GameActorH* shop = pedestal(-1, GameActorH::Purchase, 1, "Shop");
  EXPECT_TRUE(shop->HasActorFlagBit(1)) << "the pedestal's flag bits: 1 set";
  EXPECT_FALSE(shop->HasActorFlagBit(2)) << "and 2 cleared";
  f.manager->SaveNow();
  shop->ActivateWithDelay(nullptr);
  EXPECT_FALSE(shop->IsPendingKill());
  EXPECT_EQ(f.Tables().Total, 100);
  EXPECT_FALSE(f.Tables().ByteList.Contains(1));
  EXPECT_FALSE(f.manager->IsSavePending());
  f.Tables().Total = 500;
  shop->ActivateWithDelay(nullptr);
  EXPECT_EQ(f.Tables().Total, 200);
  EXPECT_TRUE(f.Tables().ByteList.Contains(1));
  EXPECT_TRUE(f.manager->IsSavePending());
  EXPECT_TRUE(shop->IsPendingKill()) << "bought: it goes";
  // A later pedestal of a held unlock leaves at its start of play.
  // (An actor that removes itself during its spawn comes back as null.)
  auto gone = [](GameActorH* actor) { return !actor || actor->IsPendingKill(); };
  EXPECT_TRUE(gone(pedestal(-1, GameActorH::Purchase, 1, "Shop2")));

  // Cost 0 sells at once whatever the score, and records the sale on its own progress.
  f.Tables().Total = 0;
  GameActorH* free = pedestal(0, GameActorH::Purchase, 2, "Free");
  free->ActivateWithDelay(nullptr);
  EXPECT_TRUE(free->IsPendingKill());
  EXPECT_TRUE(f.Tables().ByteList.Contains(2));
  EXPECT_EQ(f.Tables().Total, 0);
  EXPECT_TRUE(gone(pedestal(0, GameActorH::Purchase, 2, "Free"))) << "the same progress key is already sold";
  EXPECT_FALSE(gone(pedestal(0, GameActorH::Purchase, 2, "Other"))) << "another key is not";

  // A mode gate's pedestal side (information 0 of id 0) is never done and shows nothing.
  GameActorH* gate = f.Gate(1, 0);
  gate->ActivateWithDelay(nullptr);
  EXPECT_FALSE(gate->IsPendingKill());
  // Without run rules an activation does nothing.
  f.world.world().SetRulesObject(nullptr);
  f.Tables().Total = 1000;
  GameActorH* idle = pedestal(-1, GameActorH::Purchase, 3, "Idle");
  idle->ActivateWithDelay(nullptr);
  EXPECT_FALSE(idle->IsPendingKill());
  EXPECT_EQ(f.Tables().Total, 1000);
}

}  // namespace
