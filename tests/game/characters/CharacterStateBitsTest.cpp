// The character's state bits, look point, look rotation and linked object, written by the game's
// rules (the script names reach the same operations).
#include <gtest/gtest.h>

#include "game/characters/GameCharacter.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/ProcessEvent.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(CharacterStateBitsTest, BitsAddUpAndAClearDropsEveryBit) {
  TestWorld test;
  auto* character = test.SpawnAt<GameCharacter>(Vector3{0.0f, 0.0f, 100.0f});
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(character->StateBits, 0u);
  character->SetCharacterStateBits(0x5);
  CallFunctionByName<void>(character, NameValue("SetCharacterStateBits"), int32_t{0x30});
  EXPECT_EQ(character->StateBits, 0x35u);
  character->StateBits |= 0x80000000u;  // a bit another part of the game set directly
  CallFunctionByName<void>(character, NameValue("ClearCharacterStateBits"));
  EXPECT_EQ(character->StateBits, 0u);

  EXPECT_EQ(character->HasLookPoint, 0);
  CallFunctionByName<void>(character, NameValue("SetCharacterLookPoint"), Vector3{1.0f, 2.0f, 3.0f});
  EXPECT_EQ(character->LookPoint, (Vector3{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(character->HasLookPoint, 1);
  EXPECT_EQ(character->HasLookRotation, 0);
  character->SetCharacterLookRotation(Quaternion{0.0f, 0.0f, 0.7071068f, 0.7071068f});
  EXPECT_EQ(character->HasLookRotation, 1);
  EXPECT_EQ(character->LookRotation.z, 0.7071068f);

  auto* linked = test.SpawnAt<Actor>(Vector3{});
  CallFunctionByName<void>(character, NameValue("SetCharacterLinkedObject"), static_cast<ObjectBase*>(linked));
  EXPECT_EQ(character->LinkedObject.Get(), linked);
  linked->Destroy();
  EXPECT_EQ(character->LinkedObject.Get(), nullptr) << "held weakly";
}

}  // namespace
