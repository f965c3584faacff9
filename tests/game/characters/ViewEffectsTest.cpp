/*
 * Drives the warp view and the overlay effect of a player character by handing time steps straight
 * to UpdateViewEffects, so the timing does not depend on frames. Both effects need the character
 * to be possessed by the local player's control first. While both are on, the warp takes the
 * update and the overlay's countdown stands still.
 */
#include <gtest/gtest.h>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/PlayerCharacterMain.h"
#include "runtime/render/SceneCapturePart.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

class ViewEffectsTest : public ::testing::Test {
 protected:
  // Spawns the character before play begins and possesses it afterwards. The check is an EXPECT
  // because gtest's ASSERT macros cannot be used in a function that returns a value.
  PlayerCharacterMain* Possessed() {
    level.AddFloor();
    auto* c = level.Spawn<PlayerCharacterMain>(Transform(Vector3(0.0f, 0.0f, 100.0f)));
    level.BeginPlay();
    EXPECT_TRUE(control->Possess(c));
    return c;
  }
  // Declared first because level and control are both initialised from it.
  LocalControlWorldIn<PhysicsTestLevel> hubWorld;
  PhysicsTestLevel& level = hubWorld.test;
  LocalPlayerControl* control = hubWorld.control;
};

}  // namespace

TEST_F(ViewEffectsTest, AWarpEndsOnceItsTimeIsExceededAtTheTargetAndInPlaceWhenTheTargetIsGone) {
  auto* c = Possessed();
  auto* target = level.Spawn<TestBoxActor>(Transform(Vector3(1000.0f, 0.0f, 100.0f)));
  c->StartWarpView(target, 1.0f);
  ASSERT_TRUE(c->WarpActive);
  // 0.5 is exact in binary, so two steps add up to exactly 1.0 and test the boundary itself.
  c->UpdateViewEffects(0.5f);
  c->UpdateViewEffects(0.5f);
  EXPECT_TRUE(c->WarpActive) << "exactly 1.0 is not past the end";
  c->UpdateViewEffects(0.01f);
  EXPECT_FALSE(c->WarpActive);
  EXPECT_GT(c->GetLocation().x, 900.0f) << "moved to the target";

  const Vector3 here = c->GetLocation();
  auto* gone = level.Spawn<TestBoxActor>(Transform(Vector3(-1000.0f, 0.0f, 100.0f)));
  c->StartWarpView(gone, 1.0f);
  gone->Destroy();
  // A world tick is used here, so the character's own tick has to notice the lost target. The 50
  // units allowed below leave room for ordinary movement in that frame.
  level.Tick(0.05f);
  EXPECT_FALSE(c->WarpActive) << "a gone target ends the warp";
  EXPECT_LT((c->GetLocation() - here).Length(), 50.0f) << "in place";

  c->StartWarpView(target, 0.0f);
  c->UpdateViewEffects(0.01f);
  EXPECT_FALSE(c->WarpActive) << "no duration: over at once";
}

TEST_F(ViewEffectsTest, TheOverlayCapturesByItsIntervalAndRunsWithoutEndForNoDuration) {
  auto* c = Possessed();
  SceneCapturePart* capture = c->GetCaptureComponent();
  ASSERT_NE(capture, nullptr);
  const uint32_t before = capture->GetCaptureCount();
  c->OverlayInterval = 1.0f;
  c->StartOverlayEffect(0.0f);
  c->UpdateViewEffects(0.1f);
  EXPECT_EQ(capture->GetCaptureCount(), before + 1) << "the first update captures";
  c->UpdateViewEffects(0.5f);
  // The interval of 1.0 runs from the capture, so the 0.1 of the first update does not count: 0.5
  // later the fade stands at the middle.
  EXPECT_NEAR(c->OverlayFade, 0.5f, 1e-4f);
  // Ten seconds, or ten intervals, pass without the effect ending.
  for (int i = 0; i < 100; ++i) c->UpdateViewEffects(0.1f);
  EXPECT_TRUE(c->OverlayActive) << "no duration: no end";
  c->OverlayInterval = 0.0f;
  c->UpdateViewEffects(0.1f);
  // Comparisons with NaN are false, so the two bounds would also catch a 0 / 0 result.
  EXPECT_GE(c->OverlayFade, 0.0f);
  EXPECT_LE(c->OverlayFade, 1.0f) << "no interval divides nothing";

  // The warp runs alone while both are on.
  auto* target = level.Spawn<TestBoxActor>(Transform(Vector3(1000.0f, 0.0f, 100.0f)));
  c->OverlayInterval = 1.0f;
  c->StartWarpView(target, 10.0f);
  const float countdown = c->OverlayCountdown;
  c->UpdateViewEffects(0.3f);
  EXPECT_EQ(c->OverlayCountdown, countdown);
  c->StopOverlayEffect();
  EXPECT_FALSE(c->OverlayActive);
}

TEST_F(ViewEffectsTest, WithoutThePlayersControlNeitherEffectStarts) {
  auto* c = level.Spawn<PlayerCharacterMain>(Transform(Vector3(0.0f, 0.0f, 100.0f)));
  level.BeginPlay();
  auto* target = level.Spawn<TestBoxActor>(Transform(Vector3(1000.0f, 0.0f, 100.0f)));
  c->StartWarpView(target, 1.0f);
  c->StartOverlayEffect(1.0f);
  EXPECT_FALSE(c->WarpActive);
  EXPECT_FALSE(c->OverlayActive);
  EXPECT_EQ(c->GetCaptureComponent(), nullptr);
}
