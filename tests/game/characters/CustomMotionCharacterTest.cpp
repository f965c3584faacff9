// The custom-motion character: its pursuit at 600 a second, the bounded push of what it touches
// (zero for an actor at the origin), and the leash of a locally controlled one.
#include "game/characters/CustomMotionCharacter.h"

#include <gtest/gtest.h>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/CustomMotionComponent.h"
#include "game/characters/PlayerCharacterMain.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/InputComponent.h"
#include "runtime/world/PhysicsVolume.h"
#include "runtime/world/PlayerControl.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// The character is spawned after play has begun and above the floor, and the local player exists
// before both, so the tests can possess a figure or read the input stack at once.
struct CustomMotionCharacterTest : testing::Test {
  static constexpr float kStep = 1.0f / 60.0f;
  PhysicsTestLevel test;
  CustomMotionCharacter* character = nullptr;
  void SetUp() override {
    test.AddFloor();
    test.world().playerControlClass = LocalPlayerControl::StaticClass();
    test.world().CreateLocalPlayer(0);
    test.BeginPlay();
    character = test.SpawnAt<CustomMotionCharacter>({0, 0, 150});
  }
};

TEST_F(CustomMotionCharacterTest, MovesWithACustomMotionPartAndItsRanges) {
  EXPECT_NE(character->GetCachedCustomMotionComponent(), nullptr);
  EXPECT_EQ(character->CustomRangeA, 5000.0f);
  EXPECT_EQ(character->CustomRangeB, 600.0f);
  EXPECT_EQ(character->CharacterKind, 3);
  // A range of zero means no leash at all, so the fraction reads 0 and no division by the range
  // may come through.
  character->CustomRangeA = 0.0f;
  EXPECT_EQ(character->GetLeashFraction(), 0.0f) << "no leash reads 0";
}

TEST_F(CustomMotionCharacterTest, ThePursuitMovesSixHundredASecondTowardItsPoint) {
  character->MotionMode = 2;
  character->TargetPoint = {1500, 0, 150};
  const Vector3 start = character->GetLocation();
  test.Tick(kStep, 60);
  // 60 steps make one second, so the distance covered is the speed itself; the 15 allows for the
  // start of the movement.
  EXPECT_NEAR(character->GetLocation().x - start.x, 600.0f, 15.0f);
  // The point is 1500 away and counts as reached from 100, which leaves 1400 to cover, or 2.33 s
  // at 600 a second. The 60 and 83 steps together make 2.38 s.
  test.Tick(kStep, 83);  // within 100 of the point after 2.35 s: finished, then idle
  EXPECT_EQ(character->MotionMode, 0);
}

TEST_F(CustomMotionCharacterTest, ThePushOfATouchedActorIsBoundedAndZeroAtTheOrigin) {
  // The two places are 100 apart and the push is still zero: it is the second place lying at the
  // origin that decides this, not the distance between them.
  EXPECT_EQ(CustomMotionCharacter::PursuitPushVector({100, 0, 0}, {0, 0, 0}), Vector3::Zero());
  // The length of (300, 400) is 500, so the push is (0.6, 0.8), a vector of length 1.
  const Vector3 push = CustomMotionCharacter::PursuitPushVector({0, 0, 0}, {300, 400, 0});
  EXPECT_NEAR(push.x, 0.6f, 1e-5f);
  EXPECT_NEAR(push.y, 0.8f, 1e-5f);
  // An actor standing inside the character is pushed a hair each time: it still overlaps after
  // every push, and the pushes stop at the bound.
  auto* inside = test.SpawnAt<TestBoxActor>(character->GetLocation() + Vector3(10, 0, 0));
  // With these extents and a centre 10 away, a few short pushes cannot end the overlap, so only
  // the bound on tries can stop the loop.
  inside->box->SetBoxExtent({20, 20, 20});
  inside->box->SetCollisionProfileName(NameValue("OverlapAll"));
  EXPECT_EQ(character->PushTouchedActor(*inside, kStep), CustomMotionCharacter::kMaxPushTries);
  auto* atOrigin = test.SpawnAt<TestBoxActor>({0, 0, 0});
  const Vector3 before = atOrigin->GetLocation();
  character->PushTouchedActor(*atOrigin, kStep);
  EXPECT_EQ(atOrigin->GetLocation(), before) << "no push for an actor at the origin";
}

TEST_F(CustomMotionCharacterTest, ALocallyControlledOneStopsAtItsLeashAndRecoversAfterTwentySeconds) {
  character->IsLocallyControlled = true;
  character->ControlStartLocation = {0, 0, 150};
  character->MovementStatActive = true;
  // 1900 from the control's start with a range of 1000, so the first step already finds it beyond
  // the leash.
  character->SetLocation({0, 1900, 150});
  character->CustomRangeA = 1000.0f;
  test.Tick(kStep);
  // Still the full 20 after the step that set it, so the countdown begins with the next one.
  EXPECT_EQ(character->RecoveryCountdown, 20.0f);
  EXPECT_FALSE(character->MovementStatActive);
  // Local control is taken away so that the leash, which it is still beyond, does not start the
  // countdown anew. 20 s are 1200 steps, and five more cover float rounding.
  character->IsLocallyControlled = false;
  test.Tick(kStep, 60 * 20 + 5);
  EXPECT_TRUE(character->MovementStatActive);
}

}  // namespace

TEST_F(CustomMotionCharacterTest, TheFinishReleasesTheCaughtCharacterWithTheTopGradeAndTakesInputAgain) {
  auto* caught = test.SpawnAt<PlayerCharacterMain>({300, 0, 150});
  caught->autoPossessAi = 0;
  character->CaughtCharacter = caught;
  // Mode 3 with a caught character is set by hand, so a single step is enough to reach the finish
  // without the pursuit before it.
  character->MotionMode = 3;
  ScriptEventLog& events = GetScriptEventLog(caught);
  // Cleared so that exactly one grading event can be counted for this finish.
  events.Clear();
  test.Tick(kStep);
  EXPECT_EQ(character->MotionMode, 0);
  EXPECT_EQ(character->CaughtCharacter.Get(), nullptr);
  EXPECT_EQ(caught->HitGrade, 5);
  EXPECT_EQ(events.Count(GameCharacter::HitGraded.Name(), caught), 1);
  bool onStack = false;
  // The whole stack is searched, because the possessed pawn or others may have input on it as well
  // and the position is not fixed.
  for (InputComponent* input : test.world().GetFirstLocalPlayerControl()->GetInputStack())
    onStack |= input->GetOwnerActor() == character;
  EXPECT_TRUE(onStack) << "the local control takes its input";
}

namespace {
TEST_F(CustomMotionCharacterTest, AtItsLeashThePlayersOwnFigureIsBroughtToIt) {
  auto* figure = test.SpawnAt<PlayerCharacterMain>({-800, 0, 150});
  test.world().GetFirstLocalPlayerControl()->Possess(figure);
  character->IsLocallyControlled = true;
  character->ControlStartLocation = {0, 0, 150};
  character->CustomRangeA = 1000.0f;
  character->SetLocation({0, 1900, 150});
  test.Tick(kStep);
  // The figure starts about 2060 away, the diagonal of 800 and 1900, so a distance under 250 can
  // only come from being moved to the character.
  EXPECT_LT(Vector3::Distance(figure->GetLocation(), character->GetLocation()), 250.0f)
      << "placed with a sweep, so it stops against the character";
}

TEST_F(CustomMotionCharacterTest, TheYawToItsLookPoint) {
  struct Case {
    Vector3 look;
    float facingYaw;
    float yaw;
  };
  // The yaw is relative to the facing. A point at -500 on x lies at 180, which for a facing of 90
  // leaves 90; a point at +500 lies at 0, which for a facing of 170 leaves -170. The zero look
  // point gives 0.
  for (const Case c : {Case{{0, 0, 0}, 0.0f, 0.0f}, Case{{0, 500, 150}, 0.0f, 90.0f},
                       Case{{-500, 0, 150}, 90.0f, 90.0f}, Case{{500, 0, 150}, 170.0f, -170.0f}}) {
    character->SetRotation(Rotation(0.0f, c.facingYaw, 0.0f));
    character->LookPoint = c.look;
    EXPECT_NEAR(character->GetYawToLookPoint(), c.yaw, 1e-3f) << c.look.x << " " << c.look.y;
  }
}
}  // namespace

namespace {
// Counts its defeats.
class DefeatCountingCharacter : public CustomMotionCharacter {
  GW_CLASS(DefeatCountingCharacter, CustomMotionCharacter)

 public:
  // Does not call the base version, so a defeat only counts and the character goes on through the
  // remaining steps.
  void OnDefeated() override { ++defeats; }
  int defeats = 0;
};

TEST(CustomMotionCharacterVolume, OnlyALocallyControlledOneInAFlaggedVolumeIsDefeated) {
  struct Case {
    bool local;
    uint8_t flags;
    bool defeated;
  };
  // Each row changes one thing from the first, the volume's flag or the local control, so both
  // conditions are shown to be needed.
  for (const Case c : {Case{true, PhysicsVolume::kFluidFlag, true}, Case{true, 0, false},
                       Case{false, PhysicsVolume::kFluidFlag, false}}) {
    // A fresh level for each row, so no volume or defeat carries over to the next.
    PhysicsTestLevel test;
    test.AddFloor();
    auto* water = test.Spawn<PhysicsVolume>(Transform(Vector3(0, 0, 150)));
    water->GetVolumeBox()->SetBoxExtent({500, 500, 200});
    water->volumeFlags = c.flags;
    auto* character = test.SpawnAt<DefeatCountingCharacter>({0, 0, 150});
    test.BeginPlay();
    character->IsLocallyControlled = c.local;
    // Turns the leash off, so the volume is the only thing left that can act on the character.
    character->CustomRangeA = 0.0f;
    test.Tick(1.0f / 60.0f, 3);
    // Asks for at least one defeat, not exactly one, because the character stays in the volume for
    // all three steps.
    EXPECT_EQ(character->defeats > 0, c.defeated) << c.local << " " << int(c.flags);
  }
}
}  // namespace

