// The small prop classes' start of play.
#include <gtest/gtest.h>

#include "game/central/LocalPlayerControl.h"
#include "game/framework/ActorStateComponent.h"
#include "game/library/SmallPropActors.h"
#include "runtime/world/PlacedComponent.h"
#include "tests/support/LocalControlWorld.h"

namespace {

TEST(SmallPropActorsTest, AnOutsideActorListsItselfWithTheControlsOnlyWhileItsFlagIsSet) {
  LocalControlWorld w;
  ASSERT_NE(w.control, nullptr);
  auto* listed = w.test.SpawnAt<OutsideBaseActorD>(Vector3{0.0f, 0.0f, 0.0f});
  auto* unlisted = w.test.SpawnAt<OutsideBaseActorD>(Vector3{100.0f, 0.0f, 0.0f});
  unlisted->ListWithControls = 0;
  EXPECT_EQ(w.control->ListedOutsideActors.Num(), 0) << "not before the start of play";
  w.BeginPlay();
  ASSERT_EQ(w.control->ListedOutsideActors.Num(), 1);
  EXPECT_EQ(w.control->ListedOutsideActors[0].Get(), listed);
  listed->Destroy();
  EXPECT_EQ(w.control->ListedOutsideActors[0].Get(), nullptr) << "held weakly";
}

TEST(SmallPropActorsTest, TheSmallPropsStartWithTheirDefaults) {
  LocalControlWorld w;
  auto* marker = w.test.SpawnAt<OutsideBaseActorS>(Vector3{0.0f, 0.0f, 0.0f});
  auto* item = w.test.SpawnAt<GameActorSmallA>(Vector3{0.0f, 100.0f, 0.0f});
  auto* child = w.test.SpawnAt<GameActorRootChildA>(Vector3{0.0f, 200.0f, 0.0f});
  w.BeginPlay();  // no run rules in this world: the item is handed to nobody
  EXPECT_FALSE(marker->primaryTick.canEverTick);
  EXPECT_EQ(marker->PreviousMarker.Get(), nullptr);
  ASSERT_NE(item->Display, nullptr);
  EXPECT_EQ(item->Display->GetAttachParent(), item->GetStateComponent());
  EXPECT_TRUE(child->primaryTick.canEverTick);
  EXPECT_EQ(child->StateByte, 0);
}

}  // namespace
