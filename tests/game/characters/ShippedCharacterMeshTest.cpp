// The shipped characters' body mesh names the game's animation logic, so a shipped creature runs
// CharacterAnimationLogic from its first frame.
#include <gtest/gtest.h>

#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/GameCharacter.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// Neither BeginPlay nor Tick is called here, so the animation logic has to be in place as soon as
// the actor has been created from its shipped class.
TEST(ShippedCharacterMeshTest, AShippedCharacterRunsTheCharacterAnimationLogic) {
  LocalControlWorldIn<PhysicsTestLevel> world(PlayerControl::StaticClass());
  for (const char16_t* path : {u"/Data/characters/Creature.Creature", u"/Data/characters/WalkingCharacter.WalkingCharacter"}) {
    ClassRecord* cls = LoadClassByPath(WideText(path), GameCharacter::StaticClass());
    ASSERT_NE(cls, nullptr);
    auto* character = CastObject<GameCharacter>(world.test.world().CreateActorWithTransform(cls, Transform(Vector3(0.0f, 0.0f, 100.0f))));
    ASSERT_NE(character, nullptr);
    ASSERT_NE(character->GetMesh(), nullptr);
    // Casting to the game's class makes a mesh that runs some other animation logic fail too. As
    // an EXPECT it lets the loop go on to the second path, while the ASSERTs above end the test at
    // once.
    EXPECT_NE(CastObject<CharacterAnimationLogic>(character->GetMesh()->GetAnimationLogic()), nullptr)
        << WideText(path).ToUtf8();
  }
}

}  // namespace
