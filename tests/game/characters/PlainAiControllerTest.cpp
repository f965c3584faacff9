// The plain controller's reactions: a variant-B player character is noted in the decision memory
// and raises the alertness (a sound only when near); a test while alert marks the memory.
#include "game/characters/PlainAiController.h"

#include <gtest/gtest.h>

#include "game/characters/GameCharacter.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/PlayerCharacterVariantB.h"
#include "runtime/ai/AiMemory.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// Play has begun and the NPC is possessed before any test body runs. The two assertions are fatal,
// so a failed possession or an absent memory stops the test here, and the tests can use
// GetAiMemory() without checking it.
struct PlainAiControllerTest : testing::Test {
  PhysicsTestLevel level;
  GameCharacter* npc = nullptr;
  PlainAiController* controller = nullptr;
  void SetUp() override {
    level.AddFloor();
    level.BeginPlay();
    npc = level.SpawnAt<GameCharacter>({0, 0, 100});
    controller = level.world().CreateActor<PlainAiController>();
    ASSERT_TRUE(controller->Possess(npc));
    ASSERT_NE(controller->GetAiMemory(), nullptr);
  }
  template <class T>
  T* Other(float x) {
    auto* c = level.SpawnAt<T>({x, 0, 100});
    c->autoPossessAi = 0;
    return c;
  }
};

}  // namespace

TEST_F(PlainAiControllerTest, ASoundOfAVariantBIsRememberedAndAlertsOnlyWhenNear) {
  struct Case {
    float x;
    float alertness;
  };
  // The NPC stands at x = 0 and the others share its height, so x is the distance: 200 and 300
  // must alert, 900 must not.
  const Case cases[] = {{200.0f, PlainAiController::AlertLevel}, {300.0f, PlainAiController::AlertLevel}, {900.0f, 0.0f}};
  for (const Case& c : cases) {
    // The cases share one controller. Without this reset the 900 case would start with the
    // alertness the 300 case raised.
    controller->SetAlertness(0.0f);
    auto* variant = Other<PlayerCharacterVariantB>(c.x);
    controller->ReactToCharacterAtPoint(variant, variant->GetLocation(), 1.0f);
    // Expected in the far case too: distance holds back the alertness but not the memory. Each
    // case has a new character, so a value left by the case before would fail.
    EXPECT_EQ(controller->GetAiMemory()->GetObjectValue(PlainAiController::HeardCharacterKey()), variant) << c.x;
    EXPECT_GE(controller->GetAlertness(), c.alertness) << c.x;
    if (c.alertness == 0.0f) {
      EXPECT_LT(controller->GetAlertness(), PlainAiController::AlertLevel) << c.x;
    }
    variant->Destroy();
  }
}

TEST_F(PlainAiControllerTest, SightOfAVariantBAlertsAtAnyDistanceOtherClassesDoNot) {
  // The other class has to come first, since the null memory and the low alertness can be checked
  // only before the variant has set both.
  auto* main = Other<PlayerCharacterMain>(5000.0f);
  controller->ReactToCharacter(main);
  EXPECT_EQ(controller->GetAiMemory()->GetObjectValue(PlainAiController::SeenCharacterKey()), nullptr);
  EXPECT_LT(controller->GetAlertness(), PlainAiController::AlertLevel);
  auto* variant = Other<PlayerCharacterVariantB>(5000.0f);
  controller->ReactToCharacter(variant);
  EXPECT_EQ(controller->GetAiMemory()->GetObjectValue(PlainAiController::SeenCharacterKey()), variant);
  EXPECT_GE(controller->GetAlertness(), PlainAiController::AlertLevel);
}

TEST_F(PlainAiControllerTest, ATestWhileAlertOrForcedMarksTheMemory) {
  auto* other = Other<PlayerCharacterMain>(400.0f);
  // The unforced call goes first, while the mark is still unset; after the forced one it could no
  // longer show that nothing was written.
  controller->TryAcquireTarget(other, false);
  EXPECT_FALSE(controller->GetAiMemory()->GetBoolValue(PlainAiController::AlertedKey()));
  controller->TryAcquireTarget(other, true);
  EXPECT_TRUE(controller->GetAiMemory()->GetBoolValue(PlainAiController::AlertedKey()));
}
