/*
 * Checks that a LargeComponentA's hidden state follows the pawn the local control possesses. Both
 * components start hidden, and possessing a plain pawn shows just the one whose CharacterFilter
 * holds kNotExemptCharacter.
 */
#include "game/state/LargeComponentA.h"

#include <gtest/gtest.h>

#include "runtime/world/Pawn.h"
#include "tests/support/LocalControlWorld.h"

namespace {

TEST(LargeComponentA, ItFollowsTheCharactersTheControlTakes) {
  LocalControlWorld world;
  ASSERT_NE(world.control, nullptr);
  Actor* holder = world.test.Spawn<Actor>();
  auto* none = holder->CreateComponent<LargeComponentA>();
  auto* notExempt = holder->CreateComponent<LargeComponentA>();
  notExempt->CharacterFilter = LargeComponentA::kNotExemptCharacter;
  none->RegisterComponent();
  notExempt->RegisterComponent();
  EXPECT_TRUE(none->IsHiddenInGame());
  EXPECT_TRUE(notExempt->IsHiddenInGame()) << "no character yet";
  Pawn* pawn = world.test.Spawn<Pawn>();
  // Neither component is touched after this call, so the change in visibility has to come from the
  // possession itself.
  world.control->Possess(pawn);
  EXPECT_FALSE(notExempt->IsHiddenInGame()) << "a plain pawn is not exempt";
  EXPECT_TRUE(none->IsHiddenInGame()) << "no filter bit: hidden for every character";
  EXPECT_FALSE(notExempt->Matches(nullptr));
}

}  // namespace
