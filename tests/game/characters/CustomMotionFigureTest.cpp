// The custom motion figure's start of play: the markers of its match class that carry its key,
// and its flight speed.
#include <gtest/gtest.h>

#include "game/characters/CustomMotionComponent.h"
#include "game/characters/CustomMotionFigure.h"
#include "game/library/SmallPropActors.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "tests/support/TestWorld.h"

namespace {

// Three figures share the same markers and differ in their match class, so each result follows
// from that class and not from the surroundings.
TEST(CustomMotionFigureTest, TheFigureGathersOnlyTheMarkersOfItsKeyAndFliesAtItsSpeed) {
  TestWorld test;
  auto* keyed = test.SpawnAt<OutsideBaseActorS>(Vector3{100.0f, 0.0f, 0.0f});
  // Only this marker has the key that figures carry by default; the other one has the right class
  // but another key.
  keyed->Key = CustomMotionFigure::DefaultFigureKey();
  auto* other = test.SpawnAt<OutsideBaseActorS>(Vector3{200.0f, 0.0f, 0.0f});
  other->Key = NameValue("ElseWhere");
  test.SpawnAt<OutsideBaseActorD>(Vector3{300.0f, 0.0f, 0.0f});
  auto* figure = test.SpawnAt<CustomMotionFigure>(Vector3{0.0f, 0.0f, 100.0f});
  // Class and speed must be set before BeginPlay, as that is when the figure gathers its markers
  // and takes over its speed.
  figure->MatchClass = OutsideBaseActorS::StaticClass();
  figure->Speed = 150.0f;
  auto* unmatched = test.SpawnAt<CustomMotionFigure>(Vector3{0.0f, 300.0f, 100.0f});
  auto* wrongClass = test.SpawnAt<CustomMotionFigure>(Vector3{0.0f, 600.0f, 100.0f});
  wrongClass->MatchClass = OutsideBaseActorD::StaticClass();
  test.BeginPlay();

  // Fatal on a wrong count, because the next line reads the first match.
  ASSERT_EQ(figure->Matches.size(), 1u);
  EXPECT_EQ(figure->Matches[0].Get(), keyed);
  EXPECT_EQ(unmatched->Matches.size(), 0u) << "no match class: nothing gathered";
  EXPECT_EQ(wrongClass->Matches.size(), 0u) << "a class that is no trail marker gathers nothing";
  ASSERT_NE(CastObject<CustomMotionComponent>(figure->GetCharacterMovement()), nullptr);
  EXPECT_EQ(figure->GetCharacterMovement()->GetMovementMode(), MovementMode::Flying);
  // The figure's own Speed ends up as the movement's flying limit.
  EXPECT_EQ(figure->GetCharacterMovement()->maxFlySpeed, 150.0f);
}

}  // namespace
