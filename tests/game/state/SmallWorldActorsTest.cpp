// The small world actors: the mode actor's time and events, the volume's one countdown and its
// freeze of the characters no player controls, and the tag and part holders' construction.
#include "game/state/SmallWorldActors.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/Character.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/PlayerControl.h"
#include "tests/support/TestWorld.h"

namespace {

// Keeps each mode event as a pair of new and previous mode, in the order raised, so a test can
// check both how many events came and what they carried.
class CountingModeActor : public BareFlaggedActor {
  GW_CLASS(CountingModeActor, BareFlaggedActor)

 public:
  std::vector<std::pair<int, int>> changes;
  void Changed(uint8_t mode, uint8_t previous) { changes.push_back({mode, previous}); }
};

// Ticking is switched on in the constructor because the freeze is observed through IsTickEnabled:
// a character that never ticked would look frozen from the start.
class TickingCharacter : public Character {
  GW_CLASS(TickingCharacter, Character)

 public:
  TickingCharacter() { primaryTick.canEverTick = true; }
};

// Records each notice and then passes it to the base class, so the volume under test keeps its
// normal behaviour.
class CountingVolume : public ShapeVolumeActor {
  GW_CLASS(CountingVolume, ShapeVolumeActor)

 public:
  std::vector<bool> notices;
  void Notify(bool value) override {
    notices.push_back(value);
    ShapeVolumeActor::Notify(value);
  }
};

}  // namespace

// The description ties Changed to the name OnModeChanged. SetMode reaches the method through that
// name, as nothing here calls it directly; under another name, changes would stay empty.
GW_DESCRIBE_CLASS(CountingModeActor, d) { d.Function("OnModeChanged", &CountingModeActor::Changed, {"Mode", "PreviousMode"}); }
GW_DESCRIBE_CLASS(CountingVolume, d) { (void)d; }
GW_DESCRIBE_CLASS(TickingCharacter, d) { (void)d; }

namespace {

TEST(SmallWorldActorsTest, SettingTheCurrentModeAgainRestartsItsTimeAndRaisesTheEvent) {
  TestWorld test;
  auto* actor = test.Spawn<CountingModeActor>();
  test.BeginPlay();
  test.Tick(0.5f, 4);
  // Four ticks of 0.5 make 2 seconds, with no SetMode call yet: the time in the first mode runs
  // from the start of play.
  EXPECT_NEAR(actor->GetTimeInMode(), 2.0f, 1e-4);
  actor->SetMode(3);
  test.Tick(0.5f, 2);
  actor->SetMode(3);
  // The first pair comes from the starting mode 0. The second has equal modes, so setting the
  // current mode again is not skipped; it also drops the 1 second gathered since the first call.
  EXPECT_EQ(actor->changes, (std::vector<std::pair<int, int>>{{3, 0}, {3, 3}}));
  EXPECT_NEAR(actor->GetTimeInMode(), 0.0f, 1e-4);
  // The mode tests; an empty list holds no mode.
  EXPECT_TRUE(actor->IsModeNoneOf({}));
  EXPECT_FALSE(actor->IsModeNoneOf({1, 3}));
  EXPECT_TRUE(actor->IsModeNoneOf({0, 1}));
  EXPECT_FALSE(actor->IsNotMode(3));
  // Without a world there is no time in a mode.
  auto* loose = CreateObject<BareFlaggedActor>(GetTemporaryPackage());
  // With a start time of -5, plain subtraction from a time of 0 would give 5, so the 0 expected
  // below shows that the missing world is handled on its own.
  loose->ModeStartTime = -5.0f;
  EXPECT_EQ(loose->GetTimeInMode(), 0.0f);
}

TEST(SmallWorldActorsTest, TheVolumeCountsDownOnceFromOneSecondEvenWhenDataSetItToZero) {
  TestWorld test;
  auto* volume = test.Spawn<CountingVolume>();
  // Written after the spawn but before play begins, as level data would be. BeginPlay replaces it
  // with 1.
  volume->Countdown = 0.0f;
  test.BeginPlay();
  EXPECT_FLOAT_EQ(volume->Countdown, 1.0f);
  // Three ticks reach 0.75 and the fourth reaches 1. A step of 0.25 is exact in binary, so
  // rounding cannot move the notice to another tick.
  test.Tick(0.25f, 3);
  EXPECT_TRUE(volume->notices.empty());
  test.Tick(0.25f, 1);
  EXPECT_EQ(volume->notices, std::vector<bool>{false});
  EXPECT_FALSE(volume->IsTickEnabled());
  // Two more seconds are enough for two further countdowns, so a count that stays at 1 shows that
  // it does not start again.
  test.Tick(0.25f, 8);
  EXPECT_EQ(volume->notices.size(), 1u);
}

TEST(SmallWorldActorsTest, FreezingStopsTheCharactersInsideThatNoPlayerControls) {
  TestWorld test;
  auto* volume = test.SpawnAt<ShapeVolumeActor>(Vector3(0.0f, 0.0f, 0.0f));
  auto* inside = test.SpawnAt<TickingCharacter>(Vector3(0.0f, 0.0f, 0.0f));
  auto* outside = test.SpawnAt<TickingCharacter>(Vector3(2000.0f, 0.0f, 0.0f));
  auto* played = test.SpawnAt<TickingCharacter>(Vector3(50.0f, 50.0f, 0.0f));
  auto* control = test.Spawn<PlayerControl>();
  ASSERT_TRUE(control->Possess(played));
  test.BeginPlay();
  test.Tick(0.1f);
  ASSERT_TRUE(volume->Volume->IsOverlappingActor(inside));
  // All three characters tick before the freeze, so one found not ticking afterwards was stopped
  // by SetFrozen.
  ASSERT_TRUE(inside->IsTickEnabled() && outside->IsTickEnabled() && played->IsTickEnabled());
  volume->SetFrozen(true);
  EXPECT_FALSE(inside->IsTickEnabled());
  EXPECT_TRUE(outside->IsTickEnabled());
  EXPECT_TRUE(played->IsTickEnabled());
  volume->SetFrozen(false);
  EXPECT_TRUE(inside->IsTickEnabled());
}

TEST(SmallWorldActorsTest, TheMarkerCarriesItsTagAndThePartHoldersTheirDefaults) {
  TestWorld test;
  auto* marker = test.Spawn<TaggedOutsideActor>();
  // These checks run before BeginPlay, so the tag, the root parts and the values must already be
  // there once the actor has been spawned.
  EXPECT_TRUE(marker->tags.Contains(NameValue(TaggedOutsideActor::kTag)));
  auto* holder = test.Spawn<RootPartActor>();
  EXPECT_EQ(holder->GetRootComponent(), holder->RootPart);
  EXPECT_EQ(holder->ValueA, 1);
  EXPECT_EQ(holder->ValueB, -1.0f);
  EXPECT_EQ(holder->ValueC, 2);
  EXPECT_EQ(holder->ByteB, 1);
  auto* shape = test.Spawn<ShapePartActorC>();
  EXPECT_EQ(shape->GetRootComponent(), shape->ShapePart);
  test.BeginPlay();
  EXPECT_FALSE(shape->IsTickEnabled());
  EXPECT_FALSE(shape->ShapePart->IsActive());
}

}  // namespace
