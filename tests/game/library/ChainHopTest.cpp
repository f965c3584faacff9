// The chain hop: a fired part aims along the player's view and spawns its effects after its
// interval; an effect flies its path, hops along the Next links while hops are left, flies out
// its life time and destroys itself.
#include <gtest/gtest.h>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/GameCharacter.h"
#include "game/library/ThresholdTableActor.h"
#include "game/library/TimedPartActor.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/WorldQueries.h"
#include "tests/support/LocalControlWorld.h"

namespace {

// A chain of two parts and a possessed player character. The second part has no Next, so the chain
// ends there.
struct ChainYard {
  LocalControlWorld game;
  GameCharacter* player = nullptr;
  TimedPartActor* first = nullptr;
  TimedPartActor* second = nullptr;
  // The physics scene is installed before anything is spawned, and the parts are linked and
  // disarmed before play begins. The character is possessed last, which gives a fire a view to aim
  // along.
  ChainYard() {
    PhysicsScene::Install(game.test.world());
    first = game.test.SpawnAt<TimedPartActor>(Vector3(0, 600, 50));
    second = game.test.SpawnAt<TimedPartActor>(Vector3(900, 600, 50));
    first->Next = second;
    first->Armed = second->Armed = 0;
    game.BeginPlay();
    player = game.test.SpawnAt<GameCharacter>(Vector3(0, 0, 100));
    game.control->Possess(player);
  }
  // The counter is stored in the save data under the level's name, so fires of both parts add up
  // in it. The lookup adds a missing entry, so a yard where nothing has fired reads 0.
  uint32_t Fires() {
    GameSaveData* data = game.hub->GetGameStateManager()->GetSaveData();
    return FindOrAddKeyedProgress(*data, WideText(GetCurrentLevelName(first, true))).Counter1;
  }
  // Effects already marked for destruction can still be in the world, so they are left out.
  std::vector<ThresholdTableActor*> Effects() {
    std::vector<ThresholdTableActor*> out;
    game.test.world().ForEachActor([&out](Actor* actor) {
      if (auto* effect = CastObject<ThresholdTableActor>(actor); effect && !effect->IsPendingKill())
        out.push_back(effect);
    });
    return out;
  }
  // The object is used twice: to reach the log and to count only its own events, which keeps the
  // two parts apart.
  int32_t Events(const ObjectBase* object, const char* name) {
    return GetScriptEventLog(object).Count(NameValue(name), object);
  }
};

TEST(ChainHop, AFireAimsAlongTheViewSpawnsAfterTheIntervalAndCountsEachFire) {
  ChainYard yard;
  yard.first->SpawnCount = 2;
  yard.first->UpdateFollowAim();
  EXPECT_EQ(yard.Events(yard.first, "OnMarkerReset"), 1);
  ASSERT_GT(yard.first->AimPath.Num(), 0);
  const Vector3 eye = yard.player->GetViewPointTransform().translation;
  // The last point of the path is the aimed one; each effect must later have it as its HopTarget.
  const Vector3 aimed = yard.first->AimPath[yard.first->AimPath.Num() - 1];
  EXPECT_NEAR(aimed.x - eye.x, TimedPartActor::kAimDistance, 60.0f) << "ahead of the player, not of the part";
  EXPECT_EQ(yard.Fires(), 1u);
  EXPECT_TRUE(yard.Effects().empty()) << "nothing before the interval";
  // Two ticks of 0.25 make half a second, enough for the interval to pass and for both effects of
  // SpawnCount to appear.
  yard.game.test.Tick(0.25f, 2);
  const std::vector<ThresholdTableActor*> effects = yard.Effects();
  ASSERT_EQ(effects.size(), 2u);
  for (ThresholdTableActor* effect : effects) {
    EXPECT_EQ(effect->Source.Get(), yard.first);
    // The part hands its Stage on as the number of hops the effect may make.
    EXPECT_EQ(effect->HopsLeft, yard.first->Stage);
    EXPECT_EQ(effect->Launched, 1);
    EXPECT_EQ(effect->HopPath.Num(), yard.first->AimPath.Num() + 1) << "a lead point goes first";
    EXPECT_EQ(effect->HopTarget, aimed);
    EXPECT_EQ(yard.Events(effect, "OnEffectLaunched"), 1);
  }
  // The fire itself gave the first OnMarkerReset; three more seconds let the timer give the
  // second.
  yard.game.test.Tick(1.0f, 3);
  EXPECT_EQ(yard.Events(yard.first, "OnMarkerReset"), 2) << "the marker timer resets it";
  yard.first->UpdateFollowAim();
  EXPECT_EQ(yard.Fires(), 2u);
}

TEST(ChainHop, ABlockedViewAimsAtTheEyeAndNoPlayerCharacterChangesOnlyTheMarker) {
  ChainYard yard;
  // An unlinked part serves as the wall, standing across the view of the character at the origin.
  // It needs collision and the static type to block that view.
  auto* wall = yard.game.test.SpawnAt<TimedPartActor>(Vector3(300, 0, 100));
  wall->Body->SetCollisionEnabled(true);
  wall->Body->SetObjectType(CollisionChannel_StaticGeometry);
  wall->Body->SetBoxExtent(Vector3(20, 500, 500));
  yard.first->UpdateFollowAim();
  ASSERT_GT(yard.first->AimPath.Num(), 0);
  const Vector3 eye = yard.player->GetViewPointTransform().translation;
  // A blocked view does not cancel the fire: the path ends at the eye instead, and the effect is
  // still spawned after the interval.
  EXPECT_NEAR(yard.first->AimPath[yard.first->AimPath.Num() - 1].x, eye.x, 1.0f);
  yard.game.test.Tick(0.25f, 2);
  EXPECT_EQ(yard.Effects().size(), 1u);

  // With no character to aim from, the second part raises its marker event but makes no path and
  // adds nothing to the counter, which stays at 1 from the first fire.
  yard.game.control->Release();
  yard.second->UpdateFollowAim();
  EXPECT_EQ(yard.Events(yard.second, "OnMarkerReset"), 1);
  EXPECT_EQ(yard.second->AimPath.Num(), 0);
  EXPECT_EQ(yard.Fires(), 1u);
  yard.game.test.Tick(0.25f, 4);
  EXPECT_EQ(yard.Effects().size(), 1u) << "no spawn timer was started";
}

TEST(ChainHop, AnEffectFliesItsPathHopsToTheNextPartAndExpires) {
  ChainYard yard;
  DynamicArray<Vector3> path;
  path.Add(Vector3(300, 300, 100));
  ThresholdTableActor* effect = SpawnNamedEffectAt(yard.first, path, 1);
  ASSERT_NE(effect, nullptr);
  effect->HopSpeed = 1000.0f;  // 10 units a frame: within the reach of each point
  // Half a second is about 50 frames of 0.01, well inside the limit of the last loop even with the
  // second path to fly.
  effect->LifeTime = 0.5f;
  // The effect destroys itself during the last loop, so its end is checked through a weak pointer
  // and not through the raw one.
  const WeakObjectPtr<ThresholdTableActor> alive(effect);
  // The frame limit ends the test if the effect gets stuck; otherwise the loop stops on the frame
  // that empties the path.
  for (int frame = 0; frame < 300 && effect->HopPath.Num() > 0; ++frame) yard.game.test.Tick(0.01f);
  EXPECT_EQ(effect->HopPath.Num(), 0) << "the path is flown";
  EXPECT_EQ(effect->Source.Get(), yard.first);
  // The hop comes one frame after the path runs out: Source moves to the second part, HopsLeft
  // falls from 1 to 0 and a new path is filled in.
  yard.game.test.Tick(0.01f);
  EXPECT_EQ(effect->Source.Get(), yard.second) << "one hop along Next";
  EXPECT_EQ(effect->HopsLeft, 0);
  ASSERT_GT(effect->HopPath.Num(), 0);
  EXPECT_EQ(effect->HopTarget, effect->HopPath[effect->HopPath.Num() - 1]);
  for (int frame = 0; frame < 400 && alive; ++frame) yard.game.test.Tick(0.01f);
  EXPECT_FALSE(alive) << "no hop left, no Next: the life time ends it";
  // The effect is gone by now, so its event is counted by name alone, in the log reached through a
  // part that still exists.
  EXPECT_EQ(GetScriptEventLog(yard.first).Count(NameValue("OnEffectExpired")), 1);
}

TEST(ChainHop, TheSpawnAndTheNextStepHandleTheirEdges) {
  ChainYard yard;
  DynamicArray<Vector3> path;
  EXPECT_EQ(SpawnNamedEffectAt(yard.first, path, 3), nullptr) << "an empty path";
  path.Add(Vector3(500, 0, 100));
  // The player control can serve as the context of a spawn but is no part, so Source stays empty
  // while the hop count of 3 is kept.
  ThresholdTableActor* loose = SpawnNamedEffectAt(yard.game.control, path, 3);
  ASSERT_NE(loose, nullptr);
  EXPECT_FALSE(loose->Source) << "a context that is no chain part gives no source, so no hop";
  EXPECT_EQ(loose->HopsLeft, 3);
  // StartFollowOfOwner fires the next part only.
  yard.second->StartFollowOfOwner();
  EXPECT_EQ(yard.Fires(), 0u) << "no Next: nothing";
  // The call passes over the first part, whose marker count stays 0, and fires the second, which
  // brings the level's counter from 0 to 1.
  yard.first->StartFollowOfOwner();
  EXPECT_EQ(yard.Events(yard.first, "OnMarkerReset"), 0);
  EXPECT_EQ(yard.Events(yard.second, "OnMarkerReset"), 1);
  EXPECT_EQ(yard.Fires(), 1u);
}

TEST(ChainHop, ThePlayerControlFiresTheNamedPartOrTheSelectionsNext) {
  ChainYard yard;
  yard.game.hub->GetGameStateManager()->GetSaveData()->Options.SavedCounter = 2;
  EXPECT_TRUE(yard.game.control->ActivateSelected(yard.first));
  EXPECT_EQ(yard.Events(yard.first, "OnMarkerReset"), 1) << "a named part fires itself";
  yard.game.control->SetSelectedObject(yard.first);
  // Without a named part the selection is only the starting point: its Next fires. Both fires land
  // in the same counter, hence 2 below.
  EXPECT_TRUE(yard.game.control->ActivateSelected(nullptr));
  EXPECT_EQ(yard.Events(yard.second, "OnMarkerReset"), 1) << "the selection fires its next part";
  EXPECT_EQ(yard.Fires(), 2u);
}

// Loads the map while it is being constructed, after the physics scene is installed, so the
// control world built around it finds the actors in place. What goes wrong in the load is gathered
// in problems.
class ZoneYardWorld : public TestWorld {
 public:
  ZoneYardWorld() {
    PhysicsScene::Install(world());
    world().LoadMap(u"ZoneYard", &problems);
  }
};

TEST(ChainHop, TheZoneYardsChainPartsAreLinkedAndFireAlongTheChain) {
  LocalControlWorldIn<ZoneYardWorld> game;
  EXPECT_TRUE(game.test.problems.empty()) << testing::PrintToString(game.test.problems);
  // Starts as null, so a part that is absent from the map or of another class fails the assertion
  // below.
  TimedPartActor* parts[2] = {};
  game.test.world().ForEachActor([&parts](Actor* actor) {
    if (actor->GetName() == NameValue("ChainPartA")) parts[0] = CastObject<TimedPartActor>(actor);
    if (actor->GetName() == NameValue("ChainPartB")) parts[1] = CastObject<TimedPartActor>(actor);
  });
  ASSERT_TRUE(parts[0] && parts[1]);
  EXPECT_EQ(parts[0]->Next.Get(), parts[1]);
  game.BeginPlay();
  // A character has to be possessed before the fire, since without one nothing would be spawned.
  game.control->Possess(game.test.SpawnAt<GameCharacter>(Vector3(0, -1500, 100)));
  parts[0]->StartFollowOfOwner();
  game.test.Tick(0.25f, 2);
  int32_t effects = 0;
  game.test.world().ForEachActor([&effects, &parts](Actor* actor) {
    // Counts only effects whose source is the second part, which proves that the fire was passed
    // along the link.
    if (auto* effect = CastObject<ThresholdTableActor>(actor)) effects += effect->Source.Get() == parts[1] ? 1 : 0;
  });
  EXPECT_EQ(effects, 1) << "the shipped effect class flies from the next part";
}

}  // namespace
