// The damage zone in a world: a character standing in it is hit on a random period until it
// dies, a non-player one only when the zone accepts everyone, and the timer runs only while
// someone is inside.
#include <gtest/gtest.h>

#include "game/characters/GameCharacter.h"
#include "game/library/PartsActorC.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/TimerService.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// A floor whose top lies at height 0 with one zone centred 100 above it. AcceptAll is set in the
// prepare hook, so the zone has its value before play starts. Tests add their characters and then
// start play themselves.
struct ZoneWorld {
  PhysicsTestLevel test;
  PartsActorC* zone = nullptr;
  explicit ZoneWorld(uint8_t acceptAll) {
    test.AddBox(Vector3(0, 0, -10), Vector3(2000, 2000, 10));
    ActorSpawnParameters params;
    params.prepare = [acceptAll](Actor& actor) { static_cast<PartsActorC&>(actor).AcceptAll = acceptAll; };
    zone = static_cast<PartsActorC*>(test.world().CreateActorAt(PartsActorC::StaticClass(), Vector3(0, 0, 100), Rotation(), params));
  }
  GameCharacter* Character(const Vector3& at) {
    ActorSpawnParameters params;
    // At 150 a hit, 300 health lasts for exactly two hits, so one hit and death can be told apart.
    params.prepare = [](Actor& actor) { static_cast<GameCharacter&>(actor).MaxHealth = 300.0f; };
    return static_cast<GameCharacter*>(test.world().CreateActorAt(GameCharacter::StaticClass(), at, Rotation(), params));
  }
  bool TimerRuns() { return test.world().GetTimerService().IsTimerActive(zone->HitTimer); }
};

TEST(DamageZone, ANonPlayerCharacterInsideIsHitUntilItDiesOnlyWhenTheZoneAcceptsAll) {
  for (uint8_t acceptAll : {uint8_t{1}, uint8_t{0}}) {
    ZoneWorld w(acceptAll);
    GameCharacter* npc = w.Character(Vector3(0, 0, 100));
    // The character is freed some time after it dies, so the test reads its health only through
    // this weak pointer.
    WeakObjectPtr<GameCharacter> watched(npc);
    w.test.BeginPlay();
    w.test.Tick(0.1f);
    EXPECT_TRUE(w.TimerRuns()) << "any character starts the timer";
    // The timer and the count follow different rules: a character the zone does not accept starts
    // the timer but is not counted as an occupant.
    EXPECT_EQ(w.zone->CountOccupants(), acceptAll ? 1 : 0);
    // With the tick above this makes 1.6 seconds without a hit.
    w.test.Tick(0.1f, 15);  // before the shortest period
    ASSERT_TRUE(watched);
    EXPECT_EQ(watched->Health, 300.0f);
    float lowest = 300.0f;
    for (int i = 0; i < 300 && watched; ++i) {
      w.test.Tick(0.1f);
      // The lowest health is kept outside the character, because the character may be gone by the
      // time the loop ends.
      if (watched) lowest = std::min(lowest, watched->Health);
    }
    if (acceptAll) {
      EXPECT_LE(lowest, 150.0f) << "hit 150 at a time";
      EXPECT_TRUE(!watched || watched->Health <= 0.0f) << "hit until it died";
    } else {
      ASSERT_TRUE(watched);
      EXPECT_EQ(watched->Health, 300.0f) << "never hit";
    }
  }
}

TEST(DamageZone, TheLastLeaverStopsTheTimerAndAnEarlierOneDoesNot) {
  ZoneWorld w(1);
  GameCharacter* first = w.Character(Vector3(-50, 0, 100));
  GameCharacter* second = w.Character(Vector3(50, 0, 100));
  w.test.BeginPlay();
  w.test.Tick(0.1f);
  ASSERT_EQ(w.zone->CountOccupants(), 2);
  // Moves the character far outside the zone. The tick after it gives the zone the chance to see
  // that it left.
  first->SetLocation(Vector3(1500, 0, 100), false, nullptr, true);
  w.test.Tick(0.1f);
  EXPECT_EQ(w.zone->CountOccupants(), 1);
  EXPECT_TRUE(w.TimerRuns());
  second->SetLocation(Vector3(-1500, 0, 100), false, nullptr, true);
  w.test.Tick(0.1f);
  EXPECT_EQ(w.zone->CountOccupants(), 0);
  EXPECT_FALSE(w.TimerRuns());
}

TEST(DamageZone, ADestroyedOccupantIsNeverTouchedByTheHitTimer) {
  ZoneWorld w(1);
  GameCharacter* npc = w.Character(Vector3(0, 0, 100));
  w.test.BeginPlay();
  w.test.Tick(0.1f);
  ASSERT_EQ(w.zone->CountOccupants(), 1);
  npc->Destroy();
  w.test.Tick(0.1f);
  // Calls the handler directly instead of waiting out the random period, so the moment after the
  // destruction is tested for certain.
  w.zone->OnHitTimer();  // would reach a freed character through a plain pointer
  EXPECT_EQ(w.zone->CountOccupants(), 0);
}

}  // namespace
