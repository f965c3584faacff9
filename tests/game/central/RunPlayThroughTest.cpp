// A run played through on the shipped hub and level tiles with a fixed seed and a fixed step: a
// mode portal, the start trigger, two next-level portals (each level laid out, streamed and
// populated), a death, the results and the save through the throttle. Two such runs write the
// same slot, byte for byte.
#include <gtest/gtest.h>

#include "game/characters/GameCharacter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/central/CentralAccess.h"
#include "game/central/LocalPlayerControl.h"
#include "game/central/RunRules.h"
#include "game/central/SubLevelScriptObject.h"
#include "game/central/RunCourse.h"
#include "game/framework/ActorStateComponent.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "game/framework/GameActorH.h"
#include "game/framework/ModePortal.h"
#include "game/framework/RunStation.h"
#include "game/library/DualCounterItem.h"
#include "game/state/SaveSlotBlob.h"
#include "game/library/SpawnPools.h"
#include "game/screens/NamedMenuScreen.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/TimedEffectList.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/LevelCellGrid.h"
#include "game/state/SaveKindTables.h"
#include "runtime/assets/DataClassLoader.h"
#include "runtime/tasks/CoreTicker.h"
#include "runtime/engine/FrameTiming.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Random.h"
#include "runtime/world/Level.h"
#include "runtime/world/Pawn.h"
#include "runtime/world/WorldQueries.h"
#include "runtime/config/ConfigStore.h"
#include "runtime/world/GameWideObjectBase.h"
#include "tests/support/HubTestFixture.h"
#include "tests/support/ScopedProcessClock.h"
#include "tests/support/ScopedRandomSeeds.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr float kStep = 1.0f / 30.0f;

struct RunOutcome {
  std::vector<char> slotBytes;
  int32_t bankedScore = 0;
  int32_t bestLevel = 0;
  int32_t maxLevel = 0;
  int32_t totalLevels = 0;
  int32_t readBackBanked = -1;
  int32_t readBackBestLevel = -1;
  int32_t readBackTotalLevels = -1;
};

// The shipped hub level with the game's hub object (its save data and screen manager) and a
// local player whose control is the game's.
class RunDriver {
 public:
  RunDriver() : test(u"Start") {
    std::filesystem::create_directories(config.Path() / "data");
    std::ofstream(config.Path() / "data" / "engine.ini") << "[Engine]\nGameWideClass=TravelRecordingHub\n";
    SetConfigStore(std::make_unique<ConfigStore>(config.Path() / "data", config.Path() / "user"));
    test.engine().SetSessionObject(CreateObject<ProgramContext>(&test.engine()));
    hub = CastObject<TravelRecordingHub>(StartGameWideObject(&test.world(), WideText(u"Start"), WideText()));
  }
  ~RunDriver() { DeleteConfigStore(); }

  TempDir config{"gw-runplay"};
  TestWorld test;
  TravelRecordingHub* hub = nullptr;
  GameStateManager* manager = nullptr;
  RunRules* rules = nullptr;

  // One frame: the world, the process clock and the core tickers (the save throttle) advance.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      SetProcessSeconds(GetProcessSeconds() + kStep);
      test.Tick(kStep);
      TickCoreTickers(kStep);
    }
  }

  // Frames until the laid-out level is streamed and populated (the start trigger waits there).
  bool StreamLevel() {
    for (int frame = 0; frame < 3000; ++frame) {
      if (!rules->Grid->LayoutBusy && IsStationInControlledMode(rules->StartTrigger.Get())) return true;
      Step();
    }
    return false;
  }

  template <class T>
  std::vector<T*> ActorsOf() {
    std::vector<Actor*> actors;
    CollectWorldActorsOfClass(rules, T::StaticClass(), actors);
    std::vector<T*> out;
    for (Actor* actor : actors) out.push_back(static_cast<T*>(actor));
    return out;
  }

  ModePortal* HubPortal(const char* name) {
    for (ModePortal* portal : ActorsOf<ModePortal>())
      if (portal->GetName() == NameValue(name)) return portal;
    return nullptr;
  }

  // The next-level portal of the streamed level (a portal of a level piece, not of the hub).
  ModePortal* NextLevelPortal() {
    for (ModePortal* portal : ActorsOf<ModePortal>())
      if (portal->GetLevel() != test.world().GetPersistentLevel() && IsObjectUsable(portal)) return portal;
    return nullptr;
  }
};

std::vector<char> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PlayRun(RunOutcome& outcome) {
  PlatformSrand(20);
  SetProcessSeconds(100.0);
  RunDriver d;
  ASSERT_GT(d.test.loadedActors, 0);
  for (const std::string& p : d.test.problems) ADD_FAILURE() << p;
  ASSERT_NE(d.hub, nullptr);
  d.manager = d.hub->GetGameStateManager();
  ASSERT_NE(d.manager, nullptr);
  std::vector<std::string> problems;
  ClassRecord* rulesClass = LoadDataClass(u"/Data/rules/PlayRules.PlayRules", &problems);
  for (const std::string& p : problems) ADD_FAILURE() << p;
  ASSERT_NE(rulesClass, nullptr);
  d.rules = CastObject<RunRules>(d.test.world().CreateActorAt(rulesClass, Vector3{}, Rotation{}));
  ASSERT_NE(d.rules, nullptr);
  d.test.world().SetRulesObject(d.rules);
  d.test.world().playerControlClass = LocalPlayerControl::StaticClass();
  d.test.world().CreateLocalPlayer(0);
  auto* control = CastObject<LocalPlayerControl>(d.test.world().GetFirstLocalPlayerControl());
  ASSERT_NE(control, nullptr);
  auto* character = d.test.SpawnAt<GameCharacter>(Vector3{0.0f, 0.0f, 100.0f});
  control->Possess(character);
  d.test.BeginPlay();
  StartPlayOfGameWideObject(&d.test.world());
  RunRules& rules = *d.rules;
  auto listens = [&] {
    for (const NamedBinding& entry : control->ControlledCharacterHandlers.Entries())
      if (entry.object.Get() == d.rules) return true;
    return false;
  };
  EXPECT_TRUE(listens()) << "the rules listen for the control's next character";

  // The hub: the stations found, every portal registered and linked, the first mode's gate open.
  auto* startTrigger = CastObject<RunStation>(rules.StartTrigger);
  auto* returnPortal = CastObject<RunStation>(rules.ReturnPortal);
  ASSERT_NE(startTrigger, nullptr);
  ASSERT_NE(returnPortal, nullptr);
  EXPECT_TRUE(startTrigger->HasTag(NameValue("StartTrigger")));
  EXPECT_EQ(rules.Portals.Num(), 6);
  ModePortal* practice = d.HubPortal("Cave_Practice");
  ASSERT_NE(practice, nullptr);
  EXPECT_EQ(practice->LinkedStation, startTrigger);
  EXPECT_EQ(practice->KindFlag, 1);
  EXPECT_EQ(d.HubPortal("Leave")->LinkedStation, returnPortal);
  // Every mode is seen at the start and a fresh save unlocks them all: only the gate of a mode
  // not yet completed stands.
  std::vector<GameActorH*> gates = d.ActorsOf<GameActorH>();
  ASSERT_EQ(gates.size(), 1u);
  EXPECT_EQ(gates[0]->GetName(), NameValue("CastleSeal"));
  ASSERT_NE(CastObject<SpawnPools>(rules.SpawnPools), nullptr);
  EXPECT_FALSE(CastObject<SpawnPools>(rules.SpawnPools)->Lists[0].IsEmpty());
  TimedEffectList* effects = CastObject<TimedEffectList>(rules.EffectList);
  ASSERT_NE(effects, nullptr);
  EXPECT_EQ(effects->Templates.Num(), 11);

  // The practice portal: row 1 from level 0, unflagged; the first level is laid out.
  d.Step();
  ASSERT_TRUE(practice->Use());
  EXPECT_EQ(rules.RowIndex, 1);
  EXPECT_FALSE(rules.CurrentRowFlag());
  EXPECT_EQ(rules.CurrentRowCounter(), 0);
  EXPECT_TRUE(rules.Grid->LayoutBusy);
  // The other portals' state flags are set; the chosen one's is left alone.
  for (const WeakObjectPtr<ObjectBase>& portal : rules.Portals) {
    const int32_t changes = GetScriptEventLog(portal.Get()).Count(GameActorBase::FlagChangedEvent.Name(), portal.Get());
    EXPECT_EQ(changes, portal == practice ? 0 : 1);
    if (portal != practice) {
      EXPECT_TRUE(CastObject<ModePortal>(portal)->GetStateComponent()->FlagState);
    }
  }

  int32_t switched = 0;
  int32_t spawned = 0;
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(d.StreamLevel());
    // Populated: the start trigger waits at the level's start; counter actors were served.
    EXPECT_EQ(startTrigger->GetLocation(), rules.Grid->StartLocation);
    EXPECT_FALSE(startTrigger->IsHidden());
    EXPECT_GE(rules.GetSwitchedCount(), 1);
    EXPECT_GE(rules.GetPlacedSpawns(), 1);
    EXPECT_TRUE(rules.SpawnPoints.IsEmpty());
    d.Step();
    ScreenManager* screens = GetHubScreenManager(d.hub);
    ASSERT_NE(screens, nullptr);
    EXPECT_EQ(screens->Fraction, 1.0f) << "the loading bar shows every piece made";
    switched += rules.GetSwitchedCount();
    spawned += rules.GetPlacedSpawns();
    EXPECT_EQ(rules.CurrentRowCounter(), level);

    // The level's counter display stands, set up for the level's counter.
    auto* display = CastObject<DualCounterItem>(rules.LevelCounterDisplay);
    ASSERT_NE(display, nullptr);
    EXPECT_GE(display->GetSecondCounterMax(), 1);
    EXPECT_LE(display->GetSecondCounterMax(), std::min(level + 1, 3));

    // The start trigger begins the level, the player's character at full health.
    character->Health = 10.0f;
    startTrigger->RaiseStationEvent(character);
    EXPECT_EQ(character->Health, character->MaxHealth);
    EXPECT_TRUE(rules.RunActive);
    EXPECT_FALSE(rules.InHub);
    EXPECT_FALSE(startTrigger->IsInControlledMode());
    EXPECT_FALSE(effects->Active.IsEmpty()) << "the level's timed effects run";
    EXPECT_FALSE(rules.ViewLists[1].IsEmpty()) << "the counter targets: the level's labelled parts";
    d.Step(10);
    if (level == 2) break;

    // The next-level portal of this level lays out the following one; a second use is ignored.
    ModePortal* next = d.NextLevelPortal();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(std::find(rules.Portals.begin(), rules.Portals.end(), next), rules.Portals.end())
        << "the piece's portal registered itself";
    ASSERT_TRUE(next->Use());
    auto* script = CastObject<SubLevelScriptObject>(next->GetLevel()->GetScriptActor());
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(next->GetExitPlace(), script->LevelTransform.GetLocation()) << "the piece's place, offset by none";
    EXPECT_EQ(rules.RestartPlace, next->GetExitPlace());
    EXPECT_EQ(rules.CurrentRowCounter(), level + 1);
    EXPECT_TRUE(rules.Grid->LayoutBusy);
    d.Step();
    next->Use();
    EXPECT_EQ(rules.CurrentRowCounter(), level + 1) << "a request during the layout changes nothing";
  }
  EXPECT_EQ(rules.SwitchedTotal, switched);
  EXPECT_EQ(rules.SpawnsTotal, spawned);

  // A death: the respawn after the delay ends the run with results, and the save follows.
  ASSERT_TRUE(OnPlayerCharacterDied(&rules, character));
  EXPECT_FALSE(OnPlayerCharacterDied(&rules, character)) << "one death per run";
  d.Step(static_cast<int>(kRespawnDelaySeconds / kStep) + 2);
  EXPECT_FALSE(rules.RunActive);
  EXPECT_TRUE(rules.InHub);
  EXPECT_EQ(rules.RowIndex, 0);
  // The results are up on the shipped results menu: the score line, the title and the pairs of
  // an unflagged run; the player closes them.
  ScreenManager* screens = d.hub->GetScreenManager();
  auto* results = screens ? CastObject<NamedMenuScreen>(screens->NamedScreen.Get()) : nullptr;
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->Lines.Num(), 1);
  EXPECT_EQ(results->Pairs.Num(), 12);
  EXPECT_FALSE(results->ScreenTitle.IsEmpty());
  screens->SetNamedMenuOpen(false, false);
  GameCharacter* respawned = control->GetCharacter();
  ASSERT_NE(respawned, nullptr);
  EXPECT_NE(respawned, character) << "the player took a new character";
  EXPECT_FALSE(listens()) << "they listened once";
  EXPECT_LT(Vector3::Distance(respawned->GetLocation(), returnPortal->GetViewPlace()), 5.0f)
      << "it waits at the return portal's view place (settling on its feet since)";
  d.Step(static_cast<int>(GameStateManager::MinimumSaveInterval / kStep) + 2);
  EXPECT_FALSE(d.manager->IsSavePending());

  GameSaveData* save = d.manager->GetSaveData();
  ASSERT_NE(save, nullptr);
  SaveKindEntry* record = FindKindEntry(save->KindTables, 1);
  ASSERT_NE(record, nullptr);
  outcome.bankedScore = save->KindTables.Total;
  outcome.bestLevel = record->BestLevel;
  outcome.maxLevel = record->MaxLevel;
  outcome.totalLevels = record->TotalLevelsOrExtras;
  const std::filesystem::path slot =
      d.test.saveFolder() / (save->SlotName.ToUtf8() + "." + std::to_string(save->UserIndex) + ".sav");
  outcome.slotBytes = ReadFile(slot);

  GameSaveData* back = LoadObjectFromSlot(nullptr, save->SlotName, save->UserIndex, save->FormatValue);
  ASSERT_NE(back, nullptr);
  outcome.readBackBanked = back->KindTables.Total;
  if (SaveKindEntry* backRecord = FindKindEntry(back->KindTables, 1)) {
    outcome.readBackBestLevel = backRecord->BestLevel;
    outcome.readBackTotalLevels = backRecord->TotalLevelsOrExtras;
  }
  Destroy(back);
}

TEST(RunPlayThroughTest, ARunThroughThreeLevelsToADeathBanksItsRecordAndSavesTheSameSlotEveryTime) {
  // The runs set the process clock and the seed; the tests after this one find them where they were.
  const ScopedProcessClock clock;
  const ScopedRandomSeeds seeds;
  RunOutcome first;
  PlayRun(first);
  if (HasFatalFailure()) return;
  EXPECT_EQ(first.bestLevel, 3) << "counter 2 reached";
  EXPECT_EQ(first.maxLevel, 2);
  EXPECT_EQ(first.totalLevels, 2);
  ASSERT_FALSE(first.slotBytes.empty());
  EXPECT_EQ(first.readBackBanked, first.bankedScore);
  EXPECT_EQ(first.readBackBestLevel, 3);
  EXPECT_EQ(first.readBackTotalLevels, 2);

  RunOutcome second;
  PlayRun(second);
  if (HasFatalFailure()) return;
  EXPECT_EQ(second.bankedScore, first.bankedScore);
  EXPECT_TRUE(second.slotBytes == first.slotBytes) << "two runs of one seed write the same slot";
}

}  // namespace
