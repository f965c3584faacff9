// The untargeted character under the player's control: markers by travelled distance spend its
// budget, a spent budget finishes it once, the drop point, and the actors registered with it.
#include "game/characters/UntargetedPlayerCharacter.h"

#include <gtest/gtest.h>

#include "game/central/LocalPlayerControl.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Random.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/WorldQueries.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

struct UntargetedPlayerCharacterTest : testing::Test {
  static constexpr float kStep = 1.0f / 60.0f;
  // The game's world: a hub with its save data and a LocalPlayerControl for the local player.
  LocalControlWorldIn<PhysicsTestLevel> game;
  PhysicsTestLevel& test = game.test;
  UntargetedPlayerCharacter* character = nullptr;
  void SetUp() override {
    PlatformSrand(3);
    test.AddFloor();
    game.BeginPlay();
    character = test.SpawnAt<UntargetedPlayerCharacter>({0, 0, 100});
    test.world().GetFirstLocalPlayerControl()->Possess(character);
  }
  int CountActorsOf(ClassRecord* cls) {
    int n = 0;
    test.world().ForEachActor([&](Actor* actor) { n += actor->IsA(cls) && !actor->IsPendingKill(); });
    return n;
  }
};

TEST_F(UntargetedPlayerCharacterTest, StartsWithItsMarkerPathAndFocusFigures) {
  EXPECT_EQ(character->MarkerSpacing, 500.0f);
  EXPECT_EQ(character->PathSpeed, 250.0f);
  EXPECT_EQ(character->FocusTraceLength, 2000.0f);
  EXPECT_EQ(character->MarkerBudgetStart, 100.0f);
  EXPECT_EQ(character->StartPoint, Vector3(0, 0, 100));
  character->MarkerBudgetStart = 0.0f;
  EXPECT_EQ(character->GetMarkerFraction(), 0.0f) << "no start budget reads 0";
  character->MarkerBudgetStart = -4.0f;
  EXPECT_EQ(character->GetMarkerFraction(), 0.0f);
}

// Markers come every 500 of travel and each spends 10; the last one finishes the character once.
TEST_F(UntargetedPlayerCharacterTest, MarkersSpendTheBudgetAndTheLastFinishesTheCharacterOnce) {
  character->MarkerClass = TestBoxActor::StaticClass();
  const int boxesBefore = CountActorsOf(TestBoxActor::StaticClass());
  auto* registered = test.SpawnAt<TestBoxActor>({-500, -500, 50});
  character->RegisterActor(registered);
  character->MarkerBudget = 20.0f;
  GameStateManager* manager = GetGameStateManager(&test.world());
  ASSERT_NE(manager, nullptr);
  const std::u16string level = GetCurrentLevelName(&test.world(), true);
  const int32_t finishedBefore = FindOrAddKeyedProgress(*manager->GetSaveData(), WideText(level)).Counter3;
  test.Tick(kStep);
  for (int i = 1; i <= 8; ++i) {  // 8 x 130 of travel: markers at 520 and 1040
    character->SetLocation({130.0f * static_cast<float>(i), 0, 100});
    test.Tick(kStep);
  }
  EXPECT_EQ(character->MarkersDropped, 2);
  EXPECT_EQ(character->RoutePoints.size(), 2u);
  EXPECT_LE(character->MarkerBudget, 0.0f);
  EXPECT_TRUE(character->FinishedFlag);
  EXPECT_EQ(character->GetCharacterMovement()->maxWalkSpeed, 40.0f);
  EXPECT_TRUE(character->RegisteredActors.empty());
  EXPECT_EQ(CountActorsOf(TestBoxActor::StaticClass()), boxesBefore + 2) << "the markers stay, the registered one went";
  EXPECT_EQ(FindOrAddKeyedProgress(*manager->GetSaveData(), WideText(level)).Counter3, finishedBefore + 1);
  character->GetCharacterMovement()->maxWalkSpeed = 300.0f;
  character->MarkCharacterFinished();
  test.Tick(kStep);
  EXPECT_EQ(character->GetCharacterMovement()->maxWalkSpeed, 300.0f) << "a second finish changes nothing";
  EXPECT_EQ(FindOrAddKeyedProgress(*manager->GetSaveData(), WideText(level)).Counter3, finishedBefore + 1);
}

TEST_F(UntargetedPlayerCharacterTest, WithoutAMarkerClassOrWithMarkersOffTheBudgetStays) {
  for (bool withClass : {false, true}) {
    character->MarkerClass = withClass ? TestBoxActor::StaticClass() : nullptr;
    character->MarkersEnabled = withClass ? 0 : 1;
    character->TravelledDistance = 600.0f;
    character->DropMarker();
    character->SetOrAddMarkerBudget(5.0f, true);
    EXPECT_EQ(character->MarkerBudget, withClass ? 100.0f : 105.0f);
    character->MarkerBudget = 100.0f;
  }
  EXPECT_EQ(character->MarkersDropped, 0);
}

TEST_F(UntargetedPlayerCharacterTest, TheDropPointInTheOpenLiesBehindLiftedAndAWallTurnsItAside) {
  const Vector3 open = character->FindDropPoint();
  EXPECT_NEAR(open.x, -600.0f, 1e-2f);
  EXPECT_NEAR(open.y, 0.0f, 1e-2f);
  EXPECT_NEAR(open.z, 50.0f, 1e-2f) << "the floor's top lifted by 50";
  // A deep pit behind: the trace down finds nothing there, so the next direction is taken.
  character->SetLocation({1500, 0, 100});
  const Vector3 nearEdge = character->FindDropPoint();
  EXPECT_GT(nearEdge.x, 1500.0f - 600.0f - 1.0f);
  EXPECT_NE(nearEdge, character->GetLocation());
}

TEST_F(UntargetedPlayerCharacterTest, ARegisteredActorDestroyedMeanwhileIsSkipped) {
  auto* first = test.SpawnAt<TestBoxActor>({300, 0, 50});
  auto* second = test.SpawnAt<TestBoxActor>({0, 300, 50});
  character->RegisterActor(first);
  character->RegisterActor(first);
  character->RegisterActor(second);
  EXPECT_EQ(character->RegisteredActors.size(), 2u);
  test.world().RemoveActor(first);
  CollectDestroyedObjects();
  const std::vector<Vector3> points = character->GetRegisteredPoints();
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[1], Vector3(0, 300, 50));
  character->ReleaseRegisteredActors();
  EXPECT_TRUE(second->IsPendingKill());
}

}  // namespace
