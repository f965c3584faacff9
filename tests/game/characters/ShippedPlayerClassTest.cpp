// The shipped player classes: each is its native class with the player body's sockets, the
// animation logic and the footstep records; a step on the level's floor sounds the kind-0 record.
#include <gtest/gtest.h>

#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/PlayerCharacterAlt.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/PlayerCharacterPlain.h"
#include "game/characters/PlayerCharacterVariantA.h"
#include "game/characters/PlayerCharacterVariantB.h"
#include "runtime/assets/AssetRegistry.h"
#include "runtime/audio/SoundAsset.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// Works in two passes: all five characters are created first, then play begins once for them
// together, and only after they have settled on the floor is each one checked.
TEST(ShippedPlayerClassTest, EachPlayerClassHasItsSocketsFootstepsAndAnimationLogic) {
  LocalControlWorldIn<PhysicsTestLevel> world(PlayerControl::StaticClass());
  world.test.AddFloor();
  struct Case {
    const char16_t* path;
    ClassRecord* native;
  };
  const Case cases[] = {{u"/Data/characters/PlayerMain.PlayerMain", PlayerCharacterMain::StaticClass()},
                        {u"/Data/characters/PlayerAlt.PlayerAlt", PlayerCharacterAlt::StaticClass()},
                        {u"/Data/characters/PlayerPlain.PlayerPlain", PlayerCharacterPlain::StaticClass()},
                        {u"/Data/characters/PlayerVariantA.PlayerVariantA", PlayerCharacterVariantA::StaticClass()},
                        {u"/Data/characters/PlayerVariantB.PlayerVariantB", PlayerCharacterVariantB::StaticClass()}};
  std::vector<PlayerCharacterBase*> characters;
  // The characters are created at y -1000, -500, 0, 500 and 1000, far enough apart not to collide
  // with each other.
  float y = -1000.0f;
  for (const Case& k : cases) {
    ClassRecord* cls = LoadClassByPath(WideText(k.path), PlayerCharacterBase::StaticClass());
    ASSERT_NE(cls, nullptr) << WideText(k.path).ToUtf8();
    // Loading only asks for a PlayerCharacterBase, so this check is what ties each path to its own
    // native class.
    EXPECT_TRUE(ClassRecordChainTest(cls, k.native)) << WideText(k.path).ToUtf8();
    auto* c = CastObject<PlayerCharacterBase>(
        world.test.world().CreateActorWithTransform(cls, Transform(Vector3(0.0f, y, 100.0f))));
    y += 500.0f;
    ASSERT_NE(c, nullptr);
    // Set before BeginPlay, so that no AI controller takes the character when play starts.
    c->autoPossessAi = 0;
    characters.push_back(c);
  }
  world.test.BeginPlay();
  // Twenty ticks of 0.05 make one second for the characters to drop from z 100. The footstep check
  // below needs a floor under them.
  world.test.Tick(0.05f, 20);  // on the floor
  for (PlayerCharacterBase* c : characters) {
    const std::string what = c->GetName().ToString().empty() ? "?" : WideText(c->GetName().ToString()).ToUtf8();
    SkeletalMeshComponent* mesh = c->GetMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_NE(CastObject<CharacterAnimationLogic>(mesh->GetAnimationLogic()), nullptr) << what;
    for (const char* socket : {"ViewPoint", "FootLeft", "FootRight", "ThrowPoint", "RidePoint"})
      EXPECT_TRUE(mesh->DoesSocketExist(NameValue(socket))) << what << " " << socket;
    // An ASSERT, because the next line reads index 1 and needs both records to exist.
    ASSERT_EQ(c->FootstepRecords.Num(), 2) << what;
    EXPECT_EQ(c->FootstepRecords[1].RepeatCount, 3);
    EXPECT_TRUE(c->FootstepRecordMap.Contains(0)) << what;
    EXPECT_TRUE(c->HoldStartSound) << what;
    ScriptEventLog& events = GetScriptEventLog(c);
    // Emptied right before the step, so the count of 1 below covers this PlayFootstep call alone
    // and not anything logged while the character was landing.
    events.Clear();
    c->PlayFootstep(0, false, 0);
    EXPECT_EQ(c->CurrentFootstepRecord, 0) << what << ": the floor has no kind of its own";
    // The count is taken for this character only, so events of the other four cannot add to it.
    EXPECT_EQ(events.Count(PlayerCharacterBase::FootstepTraced.Name(), c), 1) << what;
  }
}

}  // namespace
