/*
 * Tests an AI's sight and hearing in a small collision world. A watcher with a sensing component
 * scans for actors of its sensed class at a fixed interval, while noises reach it directly from
 * ReportNoiseEvent. Both report through lists of bound functions to a listener object, which
 * records each call. The tests place actors and walls around the watcher, who stands at the origin
 * facing +x, and compare the records with what range, cone, walls and option bits allow.
 */
#include "runtime/ai/SensingComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/reflect/Describe.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// The three heard vectors grow together, so one index describes one noise.
class SensingListener : public ObjectBase {
  GW_CLASS(SensingListener, ObjectBase)
 public:
  void OnSeen(Actor* actor) { seen.push_back(actor); }
  void OnHeard(Actor* actor, Vector3 point, float loudness) {
    heardBy.push_back(actor);
    heardAt.push_back(point);
    heardLoudness.push_back(loudness);
  }
  std::vector<Actor*> seen;
  std::vector<Actor*> heardBy;
  std::vector<Vector3> heardAt;
  std::vector<float> heardLoudness;
};

class SensingCharacter : public Actor {
  GW_CLASS(SensingCharacter, Actor)
 public:
  // A body in the collision world: sight finds its candidates there.
  SensingCharacter() {
    root = CreateDefaultSubobject<SphereComponent>(NameValue("Root"));
    root->SetSphereRadius(30.0f);
    root->SetCollisionProfileName(NameValue("BlockAllDynamic"));
    AssignRootComponent(root);
    sensing = CreateDefaultSubobject<SensingComponent>(NameValue("Sensing"));
  }
  SphereComponent* root = nullptr;
  SensingComponent* sensing = nullptr;
};

}  // namespace

// The sensing lists bind by object and function name, so the names given here must match the ones
// SetUp adds, or no call would arrive.
GW_DESCRIBE_CLASS(SensingListener, d) {
  d.Function("OnSeen", &SensingListener::OnSeen, {"Actor"});
  d.Function("OnHeard", &SensingListener::OnHeard, {"Actor", "Point", "Loudness"});
}

namespace {

struct SensingComponentTest : testing::Test {
  PhysicsTestLevel test;
  World& world = test.world();
  SensingCharacter* watcher = nullptr;
  // Created outside the world's spawning, so the fixture destroys it itself in TearDown.
  SensingListener* listener = CreateObject<SensingListener>(GetTemporaryPackage());
  void SetUp() override {
    test.BeginPlay();
    watcher = test.SpawnAt<SensingCharacter>({0, 0, 100});  // facing +x
    // Scans report only actors of this class, so the walls and other actors stay out of the
    // results.
    watcher->sensing->SensedClass = SensingCharacter::StaticClass();
    watcher->sensing->SeenList.AddUnique({WeakObjectRef(listener), NameValue("OnSeen")});
    watcher->sensing->HeardList.AddUnique({WeakObjectRef(listener), NameValue("OnHeard")});
  }
  void TearDown() override { Destroy(listener); }
};

}  // namespace

TEST_F(SensingComponentTest, SightSeesInRangeAndConeButNotBehindAWallOrBeyond) {
  auto* ahead = test.SpawnAt<SensingCharacter>({1000, 100, 100});
  auto* behindWall = test.SpawnAt<SensingCharacter>({1000, -600, 100});
  test.AddBox({550, -500, 150}, {50, 200, 150});  // a wall of the collision world
  auto* outsideCone = test.SpawnAt<SensingCharacter>({0, 800, 100});
  auto* tooFar = test.SpawnAt<SensingCharacter>({1600, 0, 100});
  // CouldSeeActor covers range and cone only. The wall fills x = 500 to 600 and y = -700 to -300,
  // and the line to this actor enters it at (500, -300), so only the line-of-sight check fails.
  EXPECT_TRUE(watcher->sensing->CouldSeeActor(behindWall));
  EXPECT_FALSE(watcher->sensing->HasLineOfSightTo(behindWall));
  EXPECT_FALSE(watcher->sensing->CouldSeeActor(outsideCone));
  EXPECT_FALSE(watcher->sensing->CouldSeeActor(tooFar));

  // The first scan comes within the first interval, at the component's phase of it, then one
  // every interval.
  const float phase = watcher->sensing->GetScanPhase();
  ASSERT_GE(phase, 0.0f);
  ASSERT_LT(phase, 1.0f);
  // The interval is 0.5 seconds. A phase of 0.25, for example, puts the first scan at 0.75 * 0.5 =
  // 0.375 seconds.
  const float firstScan = (1.0f - phase) * 0.5f;
  int frames = 0;
  while (listener->seen.empty() && frames < 100) {
    test.Tick(0.01f);
    ++frames;
  }
  // Time advances in steps of 0.01, so the scan may be seen up to one frame off; the extra 0.0001
  // absorbs rounding.
  EXPECT_NEAR(frames * 0.01f, firstScan, 0.0101f);
  EXPECT_EQ(listener->seen, std::vector<Actor*>{ahead});
  // One full interval brings one more scan, which reports the same actor again: seeing is
  // repeated, not announced once.
  test.Tick(0.5f);
  EXPECT_EQ(listener->seen.size(), 2u);

  // The switch stops the scans; hidden actors are never seen.
  watcher->sensing->SetSensingUpdatesEnabled(false);
  test.Tick(0.5f, 4);
  EXPECT_EQ(listener->seen.size(), 2u);
  watcher->sensing->SetSensingUpdatesEnabled(true);
  ahead->SetHidden(true);
  test.Tick(0.5f, 2);
  EXPECT_EQ(listener->seen.size(), 2u);
}

TEST_F(SensingComponentTest, NoisesAreHeardWithinRangeTimesLoudness) {
  // The maker stands 300 from the watcher, inside the range of 500, yet its first noise goes
  // unheard. What counts is the distance to the reported point, not to the maker.
  auto* maker = test.SpawnAt<SensingCharacter>({300, 0, 100});
  // Range 500: loudness 1 reaches 500, loudness 2 reaches 1000.
  ReportNoiseEvent(maker, 1.0f, {600, 0, 100}, maker);  // 600 away: not heard
  EXPECT_TRUE(listener->heardBy.empty());
  ReportNoiseEvent(maker, 2.0f, {600, 0, 100}, maker);
  ASSERT_EQ(listener->heardBy.size(), 1u);
  EXPECT_EQ(listener->heardBy[0], maker);
  EXPECT_EQ(listener->heardAt[0], (Vector3{600, 0, 100}));
  EXPECT_EQ(listener->heardLoudness[0], 2.0f);
  // No instigator is fine; the maker never hears itself; bad input is ignored.
  ReportNoiseEvent(maker, 1.0f, {100, 0, 100});
  ASSERT_EQ(listener->heardBy.size(), 2u);
  // The listener is given the instigator, so a noise without one arrives with a null actor.
  EXPECT_EQ(listener->heardBy[1], nullptr);
  // The point is right at the watcher, so distance cannot be the reason this noise is dropped.
  ReportNoiseEvent(watcher, 1.0f, {0, 0, 100}, watcher);
  ReportNoiseEvent(maker, std::nanf(""), {0, 0, 100});
  ReportNoiseEvent(maker, 1.0f, {INFINITY, 0, 100});
  EXPECT_EQ(listener->heardBy.size(), 2u);
  // Hearing off (bit 3) hears nothing.
  watcher->sensing->OptionBits &= ~SensingComponent::kHears;
  // Loudness 5 at no distance would surely be heard if the bit were still set.
  ReportNoiseEvent(maker, 5.0f, {0, 0, 100});
  EXPECT_EQ(listener->heardBy.size(), 2u);
}

TEST_F(SensingComponentTest, ACharacterWhoseCapsuleTheSightLineMeetsIsSeen) {
  // TestCharacter is not a SensingCharacter, so the sensed class must be widened before a scan can
  // report it.
  watcher->sensing->SensedClass = Character::StaticClass();
  auto* character = test.SpawnAt<TestCharacter>({800, 0, 100});
  auto* hidden = test.SpawnAt<TestCharacter>({800, -700, 100});
  test.AddBox({600, -500, 150}, {50, 100, 150});
  EXPECT_TRUE(watcher->sensing->HasLineOfSightTo(character));
  // The box fills x = 550 to 650 and y = -600 to -400. The line to this character passes through
  // it, at about y = -481 where it enters.
  EXPECT_FALSE(watcher->sensing->HasLineOfSightTo(hidden));
  // Scanning directly makes the result independent of the interval and phase.
  watcher->sensing->ScanForSeenActors();
  EXPECT_EQ(listener->seen, std::vector<Actor*>{character});
  // Only players (bit 1): a character no player controls is not seen.
  watcher->sensing->OptionBits |= SensingComponent::kOnlyPlayers;
  watcher->sensing->ScanForSeenActors();
  EXPECT_EQ(listener->seen.size(), 1u);
}
