// The pose mirror: its own body's logic takes the player character's movement floats (swapped)
// and flags (in reverse order) and the body turns with the player's mesh; a mesh whose logic is
// not the character logic leaves the floats as they were.
#include <gtest/gtest.h>

#include "game/characters/CharacterAnimationLogic.h"
#include "game/library/PlayerPoseMirror.h"
#include "runtime/world/Character.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/SkeletalMeshAsset.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "tests/support/LocalControlWorld.h"

namespace {

TEST(PlayerPoseMirror, TheMirrorBodyCopiesThePlayersPose) {
  LocalControlWorld w;
  auto* character = w.test.SpawnAt<Character>(Vector3{});
  ASSERT_TRUE(character->GetMesh()->SetMesh(SkeletalMeshAsset::Load(WideText(u"/Data/meshes/PlayerBody.PlayerBody"))));
  ASSERT_TRUE(w.control->Possess(character));
  auto* mirror = w.test.SpawnAt<PlayerPoseMirror>(Vector3{300, 0, 0});
  w.BeginPlay();
  w.test.Tick(0.1f);
  ASSERT_TRUE(mirror->MirrorLogic) << "the own body's logic is found on first use";
  ASSERT_EQ(mirror->MirrorControl.Get(), w.control);

  auto* logic = CastObject<CharacterAnimationLogic>(character->GetMesh()->GetAnimationLogic());
  ASSERT_NE(logic, nullptr);
  logic->MoveSpeed = 3.0f;
  logic->TurnAmount = 7.0f;
  character->SetRotation(Rotation(0.0f, 90.0f, 0.0f));
  character->GetCharacterMovement()->SetMovementMode(MovementMode::Falling);
  mirror->Tick(0.0f);
  EXPECT_EQ(mirror->MirrorLogic->MirrorFloatB, 3.0f);
  EXPECT_EQ(mirror->MirrorLogic->MirrorFloatA, 7.0f);
  EXPECT_EQ(mirror->MirrorLogic->MirrorFlagA, 1) << "falling";
  EXPECT_EQ(mirror->MirrorLogic->MirrorFlagB, 0) << "on the ground";
  EXPECT_NEAR(mirror->GetRotation().yaw, character->GetMesh()->GetWorldRotation().yaw, 1e-3f);

  float first = -1.0f;
  float second = -2.0f;
  PlayerPoseMirror::ReadMirrorFloats(mirror->FirstComponentOfClass<SkeletalMeshComponent>(), first, second);
  PlayerPoseMirror::ReadMirrorFloats(nullptr, first, second);
  EXPECT_EQ(first, -1.0f) << "not the character logic: unchanged";
  EXPECT_EQ(second, -2.0f);
}

}  // namespace
