// The script library's held-object query, the holdable's holder component and the display-text
// table.
#include <gtest/gtest.h>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/PlayerCharacterPlain.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/framework/HoldableActor.h"
#include "game/library/DisplayTextTable.h"
#include "game/library/GameScriptLibrary.h"
#include "game/library/HoldableLinkComponent.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "tests/support/LocalControlWorld.h"

namespace {

// Adds nothing to HoldableActor; it exists so that a query can ask for a more derived class than
// the held object has. A plain HoldableActor in the hand must not answer for it.
class OtherHoldable : public HoldableActor {
  GW_CLASS(OtherHoldable, HoldableActor)
};

}  // namespace

GW_DESCRIBE_CLASS(OtherHoldable, d) { (void)d; }

namespace {

struct HeldObjectLibraryTest : testing::Test {
  LocalControlWorld w;
  PlayerCharacterPlain* player = nullptr;

  // The player is possessed before play begins, so every test starts with a controlled character
  // and an empty hand. Tests that need the uncontrolled case release the control themselves.
  HeldObjectLibraryTest() {
    player = w.test.SpawnAt<PlayerCharacterPlain>(Vector3{0.0f, 0.0f, 100.0f});
    w.control->Possess(player);
    w.BeginPlay();
  }
  // Gives null when the player's held-object part is missing or of another class, which is why the
  // tests assert on it before calling SetHeld.
  HeldObjectComponent* Holder() { return CastObject<HeldObjectComponent>(player->HeldObjects); }
};

TEST_F(HeldObjectLibraryTest, ThePlayerHoldsAnObjectOfAClassOnlyWhileItIsInTheHand) {
  ClassRecord* holdable = HoldableActor::StaticClass();
  EXPECT_FALSE(GameScriptLibrary::PlayerHoldsObjectOfClass(player, holdable)) << "nothing in the hand";
  auto* held = w.test.SpawnAt<HoldableActor>(Vector3{300.0f, 0.0f, 100.0f});
  ASSERT_NE(Holder(), nullptr);
  Holder()->SetHeld(held);
  EXPECT_TRUE(GameScriptLibrary::PlayerHoldsObjectOfClass(player, holdable));
  // The held object is passed here instead of the player, and the answer stays true: the context
  // leads to the world's controlled character and need not be that character.
  EXPECT_TRUE(GameScriptLibrary::PlayerHoldsObjectOfClass(held, holdable)) << "any object of the world is a context";
  EXPECT_FALSE(GameScriptLibrary::PlayerHoldsObjectOfClass(player, OtherHoldable::StaticClass()));
  EXPECT_FALSE(GameScriptLibrary::PlayerHoldsObjectOfClass(nullptr, holdable));
  w.control->Release();
  // Nothing was taken out of the hand before this call. Losing the controlled character is enough
  // to turn the answer from true to false.
  EXPECT_FALSE(GameScriptLibrary::PlayerHoldsObjectOfClass(held, holdable)) << "no controlled character";
}

TEST_F(HeldObjectLibraryTest, TheHolderComponentKnowsOnlyAHoldableOwnerOnceRegistered) {
  auto* holdable = w.test.SpawnAt<OtherHoldable>(Vector3{300.0f, 0.0f, 100.0f});
  auto* onHoldable = holdable->CreateComponent<HoldableLinkComponent>();
  // The owner is still unresolved after creation and is filled in by RegisterComponent, so code
  // that reads OwnerHoldable earlier gets null even on a holdable.
  EXPECT_EQ(onHoldable->OwnerHoldable.Get(), nullptr);
  onHoldable->RegisterComponent();
  EXPECT_EQ(onHoldable->OwnerHoldable.Get(), holdable);
  auto* plain = w.test.SpawnAt<Actor>(Vector3{-300.0f, 0.0f, 100.0f});
  auto* onPlain = plain->CreateComponent<HoldableLinkComponent>();
  onPlain->RegisterComponent();
  EXPECT_EQ(onPlain->OwnerHoldable.Get(), nullptr);
}

// The shipped table is read on first use; names match as written, letter case included.
TEST(DisplayTextTableTest, TheFirstRowNamedExactlyByTheKeyGivesItsText) {
  struct Case {
    const char16_t* key;
    const char16_t* text;
  };
  // Two rows are found and four keys miss: one differs in letter case, one has a trailing space,
  // one is empty and one has no row. A miss gives an empty text, not an error.
  for (const Case& c : {Case{u"PromptUse", u"Use"}, Case{u"NoticeSaved", u"Progress saved"}, Case{u"promptuse", u""},
                        Case{u"PromptUse ", u""}, Case{u"", u""}, Case{u"Nowhere", u""}}) {
    EXPECT_EQ(LookupRuntimeDisplayText(WideText(c.key)).GetText().View(), std::u16string_view(c.text))
        << WideText(c.key).ToUtf8();
  }
}

}  // namespace

namespace {

TEST_F(HeldObjectLibraryTest, HidingTheOwnerOfAHeldObjectHidesTheHoldersMeshPartsOnly) {
  auto* held = w.test.SpawnAt<HoldableActor>(Vector3{300.0f, 0.0f, 100.0f});
  ASSERT_NE(Holder(), nullptr);
  ASSERT_NE(player->GetMesh(), nullptr);
  GameScriptLibrary::HideOwnerCharacter(held);
  EXPECT_FALSE(player->GetMesh()->IsHiddenInGame()) << "not held yet: no owner";
  Holder()->SetHeld(held);
  GameScriptLibrary::HideOwnerCharacter(held);
  EXPECT_TRUE(player->GetMesh()->IsHiddenInGame());
  EXPECT_FALSE(player->IsHidden()) << "the actor itself stays";
  EXPECT_EQ(Holder()->Held.Get(), held) << "the hold stands";
  // Neither an object that is not held nor a null one has an owner to hide; these two calls need
  // only return.
  GameScriptLibrary::HideOwnerCharacter(player);
  GameScriptLibrary::HideOwnerCharacter(nullptr);
}

}  // namespace
