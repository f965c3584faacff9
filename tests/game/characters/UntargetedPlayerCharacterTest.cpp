// The untargeted character under the player's control: markers by travelled distance spend its
// budget, a spent budget finishes it once, the drop point, and the actors registered with it.
#include "game/characters/UntargetedPlayerCharacter.h"

#include <gtest/gtest.h>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/HostAndAuxObjects.h"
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

// Each test gets a fresh world with a floor and one character possessed by the local player's
// control. Tests change the character's public fields directly and then call its methods or tick
// the world.
struct UntargetedPlayerCharacterTest : testing::Test {
  static constexpr float kStep = 1.0f / 60.0f;
  // The game's world: a hub with its save data and a LocalPlayerControl for the local player.
  LocalControlWorldIn<PhysicsTestLevel> game;
  // A reference into game, so game has to stay declared above it: members are initialised in the
  // order of their declaration.
  PhysicsTestLevel& test = game.test;
  UntargetedPlayerCharacter* character = nullptr;
  // The random seed is fixed first so that each run draws the same numbers. The character is
  // spawned into a world that has already begun play, and is possessed last because the control
  // needs an existing character to take.
  void SetUp() override {
    PlatformSrand(3);
    test.AddFloor();
    game.BeginPlay();
    character = test.SpawnAt<UntargetedPlayerCharacter>({0, 0, 100});
    test.world().GetFirstLocalPlayerControl()->Possess(character);
  }
  // Adds 1 for each actor that is of the class and not already marked for destruction. Destroyed
  // actors that the world still lists are therefore left out, which the finish and release checks
  // rely on.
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
  // The fraction is taken against the start budget, so zero and negative start values have to give
  // 0 rather than a division by zero or a negative share.
  EXPECT_EQ(character->GetMarkerFraction(), 0.0f) << "no start budget reads 0";
  character->MarkerBudgetStart = -4.0f;
  EXPECT_EQ(character->GetMarkerFraction(), 0.0f);
}

// Markers come every 500 of travel and each spends 10; the last one finishes the character once.
TEST_F(UntargetedPlayerCharacterTest, MarkersSpendTheBudgetAndTheLastFinishesTheCharacterOnce) {
  character->MarkerClass = MovingShapeActor::StaticClass();
  // Counted before the extra box is spawned, so that equality at the end means exactly that
  // registered box has gone while any other boxes of the level stayed.
  const int boxesBefore = CountActorsOf(TestBoxActor::StaticClass());
  auto* registered = test.SpawnAt<TestBoxActor>({-500, -500, 50});
  character->RegisterActor(registered);
  // Two markers at 10 each bring 20 down to 0, so the second marker is the one that finishes the
  // character.
  character->MarkerBudget = 20.0f;
  GameStateManager* manager = GetGameStateManager(&test.world());
  ASSERT_NE(manager, nullptr);
  const std::u16string level = GetCurrentLevelName(&test.world(), true);
  // The counter is compared with its value before the run, since the level's record is found or
  // added in the save data and the test does not assume that it starts at 0.
  const int32_t finishedBefore = FindOrAddKeyedProgress(*manager->GetSaveData(), WideText(level)).Counter3;
  test.Tick(kStep);
  // The fourth step reaches 520 and drops the first marker. The seventh is at 910, only 390
  // further, and the eighth at 1040 is 520 further, so the second marker falls on the last step.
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
  EXPECT_EQ(CountActorsOf(MovingShapeActor::StaticClass()), 0) << "the markers registered and went with the finish";
  EXPECT_EQ(CountActorsOf(TestBoxActor::StaticClass()), boxesBefore) << "the registered one went";
  EXPECT_EQ(FindOrAddKeyedProgress(*manager->GetSaveData(), WideText(level)).Counter3, finishedBefore + 1);
  // The finish has set the speed to 40. A different value is put in here so that a repeated finish
  // would show by writing 40 again.
  character->GetCharacterMovement()->maxWalkSpeed = 300.0f;
  character->MarkCharacterFinished();
  test.Tick(kStep);
  EXPECT_EQ(character->GetCharacterMovement()->maxWalkSpeed, 300.0f) << "a second finish changes nothing";
  EXPECT_EQ(FindOrAddKeyedProgress(*manager->GetSaveData(), WideText(level)).Counter3, finishedBefore + 1);
}

TEST_F(UntargetedPlayerCharacterTest, WithoutAMovingShapeClassOrWithMarkersOffTheBudgetStays) {
  struct Case {
    ClassRecord* markerClass;
    uint8_t enabled;
    float budgetAfterAdd;
  };
  // The start budget is 100. With markers enabled, adding 5 gives 105 even if no usable marker
  // class is set; with markers off the addition is ignored and 100 remains.
  const Case cases[] = {{nullptr, 1, 105.0f},
                        {TestBoxActor::StaticClass(), 1, 105.0f},  // a marker is a moving shape
                        {MovingShapeActor::StaticClass(), 0, 100.0f}};
  for (const Case& c : cases) {
    character->MarkerClass = c.markerClass;
    character->MarkersEnabled = c.enabled;
    character->TravelledDistance = 600.0f;
    character->DropMarker();
    // A refused drop leaves the distance as it was, although 600 is already past the spacing of
    // 500.
    EXPECT_EQ(character->TravelledDistance, 600.0f);
    character->SetOrAddMarkerBudget(5.0f, true);
    EXPECT_EQ(character->MarkerBudget, c.budgetAfterAdd);
    // Puts the budget back so that the next case does not start from 105.
    character->MarkerBudget = 100.0f;
  }
  EXPECT_EQ(character->MarkersDropped, 0);
}

// A marker flies along the view while it looks nearly ahead of the world axes, else along the
// character's own facing.
TEST_F(UntargetedPlayerCharacterTest, AMarkerSetsOffAlongTheViewOrTheFacing) {
  character->MarkerClass = MovingShapeActor::StaticClass();
  // Yaw 90 makes the character face along +Y, well apart from both tested view directions, so the
  // result shows which of the two was used.
  character->SetRotation(Rotation(0, 90, 0));
  PlayerControl* control = test.world().GetFirstLocalPlayerControl();
  struct Case {
    float viewYaw;
    Vector3 expected;
  };
  // A view yaw of 10 is near enough to the world's forward axis and is followed. At 120 it is not,
  // and the marker takes the facing, (0, 1, 0).
  const Case cases[] = {{10.0f, Rotation(0, 10, 0).GetForwardVector()}, {120.0f, Vector3(0, 1, 0)}};
  for (const Case& c : cases) {
    control->SetControlRotation(Rotation(0, c.viewYaw, 0));
    MovingShapeActor* marker = nullptr;
    character->DropMarker();
    ASSERT_EQ(CountActorsOf(MovingShapeActor::StaticClass()), 1) << c.viewYaw;
    test.world().ForEachActor([&](Actor* actor) {
      if (auto* shape = CastObject<MovingShapeActor>(actor); shape && !shape->IsPendingKill()) marker = shape;
    });
    ASSERT_NE(marker, nullptr);
    // Both vectors have length 1, so a dot product of 1 means the same direction whatever the
    // marker's speed is.
    EXPECT_NEAR(Vector3::Dot(marker->Motion->Velocity.GetSafeNormal(), c.expected), 1.0f, 1e-4f) << c.viewYaw;
    // Removed so that the next case again finds exactly one live marker.
    test.world().RemoveActor(marker);
  }
  EXPECT_EQ(character->MarkerBudget, 80.0f) << "each marker spends 10";
}

TEST_F(UntargetedPlayerCharacterTest, TheDropPointInTheOpenLiesBehindLiftedAndAWallTurnsItAside) {
  const Vector3 open = character->FindDropPoint();
  // The character stands at the origin facing +X, so 600 behind it is x = -600.
  EXPECT_NEAR(open.x, -600.0f, 1e-2f);
  EXPECT_NEAR(open.y, 0.0f, 1e-2f);
  EXPECT_NEAR(open.z, 50.0f, 1e-2f) << "the floor's top lifted by 50";
  // A deep pit behind: the trace down finds nothing there, so the next direction is taken.
  character->SetLocation({1500, 0, 100});
  const Vector3 nearEdge = character->FindDropPoint();
  // The bound allows points up to 600 behind, x = 900, with 1 of slack. The next check rules out
  // the character's own location as the answer.
  EXPECT_GT(nearEdge.x, 1500.0f - 600.0f - 1.0f);
  EXPECT_NE(nearEdge, character->GetLocation());
}

TEST_F(UntargetedPlayerCharacterTest, ARegisteredActorDestroyedMeanwhileIsSkipped) {
  auto* first = test.SpawnAt<TestBoxActor>({300, 0, 50});
  auto* second = test.SpawnAt<TestBoxActor>({0, 300, 50});
  character->RegisterActor(first);
  // Registering the same actor again adds no second entry, hence a size of 2 after three calls.
  character->RegisterActor(first);
  character->RegisterActor(second);
  EXPECT_EQ(character->RegisteredActors.size(), 2u);
  test.world().RemoveActor(first);
  // Collecting after the removal leaves the character with an entry whose object is really gone,
  // not just marked for destruction.
  CollectDestroyedObjects();
  const std::vector<Vector3> points = character->GetRegisteredPoints();
  // Only the second box is still alive, yet three points come back: its location sits at index 1
  // with one point before and one after it. The destroyed box contributes none.
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[1], Vector3(0, 300, 50));
  // Releasing walks the same list, so it has to get past the dead entry and still destroy the
  // second box.
  character->ReleaseRegisteredActors();
  EXPECT_TRUE(second->IsPendingKill());
}

}  // namespace
