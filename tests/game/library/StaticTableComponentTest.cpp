/*
 * Checks an effect that borrows a character's scene capture, sends it to a screen-sized render
 * target and shows that texture through a material on a timed handle. StartEffect sets all of this
 * up, TickComponent moves the handle's level along a curve, and the curve's end or a call to Stop
 * undoes it. The fixture supplies the character, the capture part and the curve; the tests then
 * follow one full run, the refused starts and the removal of the component when it is told to go.
 */
#include "game/library/StaticTableComponent.h"

#include <gtest/gtest.h>

#include "game/characters/GameCharacter.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/render/SceneCapturePart.h"
#include "runtime/world/GameViewport.h"
#include "tests/support/TestWorld.h"

namespace {

struct CaptureFixture : ::testing::Test {
  void SetUp() override {
    character = test.Spawn<GameCharacter>();
    capture = character->CreateComponent<SceneCapturePart>();
    // Starts switched off, so a switch found on during the effect was turned on by it, and off is
    // the state to return to.
    capture->SetCaptureSwitch(false);
    effect = character->CreateComponent<StaticTableComponent>();
    curve = CreateObject<FloatCurve>(GetTemporaryPackage());
    // A straight line from 0 to 1 over one second makes the expected level equal to the elapsed
    // time: 0.25 s gives 0.25.
    curve->SetKeys({{0.0f, 0.0f}, {1.0f, 1.0f}});
    effect->Curve = curve;
  }
  TestWorld test;
  GameCharacter* character = nullptr;
  SceneCapturePart* capture = nullptr;
  StaticTableComponent* effect = nullptr;
  FloatCurve* curve = nullptr;
};

TEST_F(CaptureFixture, TheEffectCapturesAtScreenSizeFollowsTheCurveAndGivesEverythingBack) {
  ASSERT_TRUE(effect->SharedTable) << "the shared look is loaded by its fixed path";
  effect->StartEffect(character, character, character);
  ASSERT_EQ(effect->Running, 1);
  RenderTarget* target = effect->Target.Get();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(capture->Target, target);
  EXPECT_TRUE(capture->CaptureSwitch);
  EXPECT_EQ(target->Width, GetViewportSize().width);
  auto* handle = CastObject<TimedCharacterHandle>(effect->EffectHandle.Get());
  ASSERT_NE(handle, nullptr);
  ASSERT_NE(handle->Material, nullptr);
  EXPECT_EQ(handle->Material->GetNamedTexture(NameValue(StaticTableComponent::kCaptureTextureParameter)), target);

  effect->TickComponent(0.25f);
  EXPECT_NEAR(handle->Level, 0.25f, 1e-5f);
  // A weak pointer, because the last tick releases the handle and the raw pointer must not be used
  // after that.
  WeakObjectPtr<TimedCharacterHandle> weakHandle(handle);
  effect->TickComponent(0.75f);  // the curve's end
  EXPECT_EQ(effect->Running, 0);
  EXPECT_EQ(capture->Target, nullptr);
  EXPECT_FALSE(capture->CaptureSwitch);
  EXPECT_FALSE(effect->Target);
  EXPECT_FALSE(effect->EffectHandle);
  EXPECT_FALSE(weakHandle) << "the handle is released";
  EXPECT_FALSE(effect->IsBeingDestroyed()) << "kept unless it is told to go when done";
}

// Refused starts must leave nothing behind: Running stays 0 and no target is made. The valid start
// at the end reuses the same component, so earlier refusals do not block it.
TEST_F(CaptureFixture, ItNeedsAllThreeObjectsAndACapturePartAndCanGoWhenDone) {
  effect->StartEffect(character, character, nullptr);
  effect->StartEffect(nullptr, character, character);
  EXPECT_EQ(effect->Running, 0);
  Actor* plain = test.Spawn<Actor>();
  effect->StartEffect(character, plain, character);
  EXPECT_EQ(effect->Running, 0) << "no capture part";
  EXPECT_FALSE(effect->Target);
  // Set before the effect ends, since the choice between keeping and destroying the component is
  // made then.
  effect->DestroyWhenDone = 1;
  effect->StartEffect(character, character, character);
  effect->Stop();
  EXPECT_TRUE(effect->IsBeingDestroyed());
}

}  // namespace
