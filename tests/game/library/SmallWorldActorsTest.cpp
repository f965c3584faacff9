// The small world actors: the class-list overlap, the stillness watcher and the spread of parts.
#include <gtest/gtest.h>

#include "game/characters/GameCharacter.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/library/ClassListOverlapActor.h"
#include "game/library/SpreadPartsActor.h"
#include "game/library/StillnessWatcherActor.h"
#include "tests/support/LocalControlWorld.h"

namespace {

// Calls the overlap handler directly and opens one gate at a time: first no accepted class, then
// an accepted class without a controller, then both. Only the last call may store the character.
TEST(ClassListOverlapActor, ItRemembersAControlledPlayerCharacterOfAnAcceptedClassOnly) {
  LocalControlWorld world;
  ASSERT_NE(world.control, nullptr);
  auto* player = world.test.Spawn<PlayerCharacterMain>();
  ASSERT_NE(player, nullptr);
  auto* watcher = world.test.Spawn<ClassListOverlapActor>();
  watcher->OnOverlapBegin(player);
  EXPECT_FALSE(watcher->RememberedCharacter) << "an empty class list remembers no one";
  watcher->AcceptedClasses.Add(GameCharacter::StaticClass());  // no player-character class: counts as none
  watcher->AcceptedClasses.Add(PlayerCharacterMain::StaticClass());
  watcher->OnOverlapBegin(player);
  EXPECT_FALSE(watcher->RememberedCharacter) << "not player controlled";
  ASSERT_TRUE(world.control->Possess(player));
  // Given a nonzero value so that the check for 0 below proves the successful overlap restarts the
  // time.
  watcher->SinceRemembered = 3.0f;
  watcher->OnOverlapBegin(player);
  EXPECT_EQ(watcher->RememberedCharacter.Get(), player);
  EXPECT_FLOAT_EQ(watcher->SinceRemembered, 0.0f);
  // Forget compares its argument with the remembered character, so passing some other actor, here
  // the watcher itself, changes nothing.
  watcher->Forget(watcher);
  EXPECT_EQ(watcher->RememberedCharacter.Get(), player) << "only the remembered actor is forgotten";
  watcher->Forget(player);
  EXPECT_FALSE(watcher->RememberedCharacter);
}

// Drives Tick by hand with 0.1 s steps against a 0.25 s interval. Two steps give 0.2 and no
// report; the third reaches 0.3, which counts one report and sets the time back to 0 instead of
// keeping the 0.05 left over.
TEST(StillnessWatcherActor, ItReportsIdlenessEachIntervalAndForgetsAnUncontrolledCharacter) {
  LocalControlWorld world;
  ASSERT_NE(world.control, nullptr);
  auto* player = world.test.Spawn<GameCharacter>();
  ASSERT_TRUE(world.control->Possess(player));
  auto* watcher = world.test.Spawn<StillnessWatcherActor>();
  watcher->WatchedCharacter = player;
  watcher->IdleReportInterval = 0.25f;
  watcher->Tick(0.1f);
  watcher->Tick(0.1f);
  EXPECT_FLOAT_EQ(watcher->StillTime, 0.2f);
  watcher->Tick(0.1f);
  EXPECT_EQ(watcher->IdleReportCount, 1);
  EXPECT_FLOAT_EQ(watcher->StillTime, 0.0f);
  // Builds up 0.1 s of stillness again, so that the zero after the next step must come from the
  // movement and not from the last report.
  watcher->Tick(0.1f);
  player->GetCharacterMovement()->velocity = Vector3(100, 0, 0);
  watcher->Tick(0.1f);
  EXPECT_FLOAT_EQ(watcher->StillTime, 0.0f) << "moving again";
  // Health is zeroed before control is released to show which test comes first: while the
  // character is dead, the missing controller is not acted on. Once health is back, the next Tick
  // drops the character.
  player->Health = 0.0f;
  world.control->Release();
  watcher->Tick(0.1f);
  EXPECT_EQ(watcher->WatchedCharacter.Get(), player) << "a dead character pauses the watch";
  player->Health = 100.0f;
  watcher->Tick(0.1f);
  EXPECT_FALSE(watcher->WatchedCharacter) << "no longer player controlled";
}

// Each part's offset is its own forward direction times SpreadScale times the spread, here 10 * 2
// = 20 units. A spread of 0 puts the part back at its starting place.
TEST(SpreadPartsActor, PartsMoveOutAlongTheirForwardAndZeroBringsThemHome) {
  TestWorld test;
  auto* spread = test.Spawn<SpreadPartsActor>();
  auto* ahead = spread->CreateComponent<PlacedComponent>();
  auto* aside = spread->CreateComponent<PlacedComponent>();
  for (PlacedComponent* part : {ahead, aside}) {
    part->AttachTo(spread->GetRootComponent(), AttachmentRules::KeepRelative());
    part->RegisterComponent();
    spread->Parts.Add(part);
  }
  // 450 degrees is a full turn plus 90, so this part faces +Y and moves to (0, 20, 0). Its yaw
  // must read 90 afterwards, which shows the angle is brought back into range.
  aside->SetRelativeRotation(Rotation(0.0f, 450.0f, 0.0f));
  spread->SpreadScale = 10.0f;
  spread->SetSpread(2.0f);
  EXPECT_TRUE(ahead->GetRelativeLocation().Equals(Vector3(20, 0, 0), 1e-3f));
  EXPECT_TRUE(aside->GetRelativeLocation().Equals(Vector3(0, 20, 0), 1e-3f));
  EXPECT_FLOAT_EQ(aside->GetRelativeRotation().yaw, 90.0f);
  EXPECT_FLOAT_EQ(spread->CurrentSpread, 2.0f);
  spread->SetSpread(0.0f);
  EXPECT_TRUE(aside->GetRelativeLocation().Equals(Vector3(0, 0, 0), 1e-6f));
}

}  // namespace
