/*
 * Checks that a volume reports entering and leaving to the NPC controller of each watched
 * character, and to nobody else. The tests move characters in and out of a box at x = 1000 and
 * tick once after each move, then read the counts kept by a counting controller. Characters that
 * are not listed, or are possessed by the player's control, must produce no report.
 */
#include "game/characters/VolumeNpcNotifier.h"

#include <gtest/gtest.h>

#include "game/characters/NpcControllerBase.h"
#include "game/characters/GameCharacter.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/PlayerControl.h"
#include "tests/game/characters/NpcTestLevel.h"
#include "tests/support/PhysicsTestLevel.h"

// A controller that counts the volume reports it gets.
class VolumeCountingController : public NpcControllerBase {
  // Counting calls instead of setting a flag lets the tests tell one report from two.
  GW_CLASS(VolumeCountingController, NpcControllerBase)

 public:
  void OnEnteredVolume() override { ++entered; }
  void OnLeftVolume() override { ++left; }
  int entered = 0;
  int left = 0;
};
GW_DESCRIBE_CLASS(VolumeCountingController, d) { (void)d; }

namespace {

struct VolumeNpcNotifierTest : testing::Test {
  PhysicsTestLevel test;
  VolumeNpcNotifier* volume = nullptr;
  void SetUp() override {
    test.AddFloor();
    test.BeginPlay();
    volume = test.SpawnAt<VolumeNpcNotifier>({1000, 0, 100});
    volume->GetVolume()->SetBoxExtent({200, 200, 200});
  }
  // Returns the character and hands its controller back through the reference, since the tests
  // read the counts from the controller.
  GameCharacter* Npc(VolumeCountingController*& controller) {
    GameCharacter* character = test.SpawnAt<GameCharacter>({0, 0, 100});
    controller = test.Spawn<VolumeCountingController>();
    controller->Possess(character);
    return character;
  }
  // Sets the location directly and then ticks one frame, so that the change of overlap has been
  // handled before the counts are read. WalkOut goes back to x = 0, outside the box.
  void WalkIn(Actor* a) {
    a->SetLocation({1000, 0, 100});
    test.Tick(1.0f / 60.0f);
  }
  void WalkOut(Actor* a) {
    a->SetLocation({0, 0, 100});
    test.Tick(1.0f / 60.0f);
  }
};

TEST_F(VolumeNpcNotifierTest, TellsTheControllerOfAWatchedCharacterOncePerEventEvenWhenListedTwice) {
  VolumeCountingController* controller = nullptr;
  GameCharacter* npc = Npc(controller);
  volume->WatchedCharacters.Add(npc);
  // The duplicate entry is deliberate: one crossing must still give one report, not one per entry.
  volume->WatchedCharacters.Add(npc);
  WalkIn(npc);
  EXPECT_EQ(controller->entered, 1);
  EXPECT_EQ(controller->left, 0);
  WalkOut(npc);
  EXPECT_EQ(controller->entered, 1);
  EXPECT_EQ(controller->left, 1);
}

TEST_F(VolumeNpcNotifierTest, IgnoresUnlistedAndPlayerControlledCharacters) {
  VolumeCountingController* unlistedController = nullptr;
  GameCharacter* unlisted = Npc(unlistedController);
  // A watched character the player's control took over from its NPC controller.
  VolumeCountingController* formerController = nullptr;
  GameCharacter* player = Npc(formerController);
  ASSERT_TRUE(LocalPlayerOf(test)->GetPlayerControl()->Possess(player));
  // Confirms that the player's control really took the character away, as otherwise the zero
  // counts below would prove nothing about player control.
  ASSERT_EQ(formerController->GetPawn(), nullptr);
  volume->WatchedCharacters.Add(player);
  WalkIn(unlisted);
  WalkIn(player);
  WalkOut(unlisted);
  WalkOut(player);
  EXPECT_EQ(unlistedController->entered + unlistedController->left, 0);
  EXPECT_EQ(formerController->entered + formerController->left, 0);
}

}  // namespace
