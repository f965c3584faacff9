/*
 * Checks which stencil level an outline component gives its target mesh and when it switches the
 * mesh's custom depth on and off. The first test asks for the level alone, on a bare actor. The
 * other two possess a character, add a save flag and call Evaluate by hand, then read the result
 * from the mesh. The flag has to match the mode: 12 for mode 1 and 9 for mode 0.
 */
#include "game/state/PlainComponentE.h"

#include <gtest/gtest.h>

#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "tests/support/LocalControlWorld.h"

namespace {

TEST(PlainComponentE, TheStencilLevelIsItsOwnFromZeroUpElseTheModes) {
  struct Case {
    int32_t stencil;
    uint8_t mode;
    int32_t level;
  };
  // Zero counts as a level of its own, so {0, 1} gives 0 and not mode 1's 98. Any negative stencil
  // tried, -5 as well as -1, falls back to the mode, and mode 3 yields 0.
  const Case cases[] = {{0, 1, 0}, {7, 2, 7}, {-1, 0, 2}, {-1, 1, 98}, {-1, 2, 50}, {-1, 3, 0}, {-5, 1, 98}};
  TestWorld test;
  Actor* owner = test.Spawn<Actor>();
  for (const Case& c : cases) {
    auto* outline = owner->CreateComponent<PlainComponentE>();
    outline->StencilLevel = c.stencil;
    outline->Mode = c.mode;
    EXPECT_EQ(outline->GetLevel(), c.level) << c.stencil << " " << int(c.mode);
  }
}

TEST(PlainComponentE, ModeOneOutlinesAnUntargetedCharacterWithItsFlagUntilItDies) {
  LocalControlWorld world;
  ASSERT_NE(world.control, nullptr);
  auto* character = world.test.Spawn<UntargetedPlayerCharacter>();
  auto* outline = character->CreateComponent<PlainComponentE>();
  outline->Mode = 1;
  ASSERT_TRUE(world.control->Possess(character));
  SkeletalMeshComponent* mesh = outline->GetTargetMesh();
  ASSERT_NE(mesh, nullptr);
  outline->Evaluate();
  EXPECT_FALSE(mesh->renderCustomDepth);
  AddSaveFlagValue(world.hub->GetGameStateManager()->GetSaveData()->Options.Flags, 12, true);
  outline->Evaluate();
  EXPECT_TRUE(mesh->renderCustomDepth);
  EXPECT_EQ(mesh->customDepthStencilValue, 98);
  character->Health = 0.0f;
  // The tick notices the death, clears the outline and sets Finished, which outlasts the health
  // restored below.
  outline->TickComponent(0.1f);
  EXPECT_EQ(outline->Finished, 1);
  EXPECT_FALSE(mesh->renderCustomDepth);
  character->Health = 100.0f;
  outline->Evaluate();  // finished for good
  EXPECT_FALSE(mesh->renderCustomDepth);
}

TEST(PlainComponentE, ModeZeroOutlinesAnUntargetedCharacterOnlyWithItsFlag) {
  LocalControlWorld world;
  ASSERT_NE(world.control, nullptr);
  auto* character = world.test.Spawn<UntargetedPlayerCharacter>();
  auto* outline = character->CreateComponent<PlainComponentE>();
  // Mode and StencilLevel are left at their defaults here, which is why the level expected at the
  // end is mode 0's 2.
  ASSERT_TRUE(world.control->Possess(character));
  outline->Evaluate();
  ASSERT_NE(outline->GetTargetMesh(), nullptr);
  EXPECT_FALSE(outline->GetTargetMesh()->renderCustomDepth);
  GameSaveData* save = world.hub->GetGameStateManager()->GetSaveData();
  AddSaveFlagValue(save->Options.Flags, 9, true);
  world.control->Possess(character);  // the control's handlers run the outline's check
  outline->Evaluate();
  EXPECT_TRUE(outline->GetTargetMesh()->renderCustomDepth);
  EXPECT_EQ(outline->GetTargetMesh()->customDepthStencilValue, 2);
}

}  // namespace
