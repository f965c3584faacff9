// What the local player's character collects, takes out, stows and uses up.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/PlayerCharacterMain.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/SkeletalMeshAsset.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// Each test starts with a player character possessed by the local control, and reads the results
// from four places: the control's two record lists, the character's carried slots, the animation
// logic's current action and the character's script events.
class CollectedObjectsTest : public ::testing::Test {
 protected:
  // The body mesh is completed before play begins: its socket is where a held actor is attached,
  // and its class name is what gives the mesh the animation logic that Logic() looks up.
  void SetUp() override {
    player = level.Spawn<PlayerCharacterMain>(Transform(Vector3(0.0f, 0.0f, 100.0f)));
    auto* body = CreateObject<SkeletalMeshAsset>(player);
    body->sockets.emplace_back(GameCharacter::HeldActorSocketName(), Transform(Vector3(30.0f, 0.0f, 0.0f)));
    body->animationLogicClass = NameValue("CharacterAnimationLogic");
    player->GetMesh()->SetMesh(body);
    hubWorld.BeginPlay();
    // A fatal failure here keeps googletest from running the test body, so the tests can use the
    // control's lists without checking possession again.
    ASSERT_TRUE(control->Possess(player));
  }
  // A null tag leaves the box untagged, so no tag lookup can find it; the tests use such boxes as
  // homes and owners. Tests that make several items pass separate positions to keep the boxes
  // apart.
  Actor* Item(const char* tag, const Vector3& at = Vector3(200.0f, 0.0f, 50.0f)) {
    auto* item = level.AddBox(at, Vector3(10.0f));
    if (tag) item->tags.Add(NameValue(tag));
    return item;
  }
  // The 7 and 8 come back as ValueA and ValueB of the new record, which lets a test recognise a
  // record that still has its collected values.
  void Collect(ObjectBase* object, const char16_t* message = u"") {
    player->SendActionRecordToAnimationLogic(object, WideText(message), 1, Rotation(), Vector3(), 7, 8, true);
  }
  // Looked up afresh on each call, not cached. Only the first test asserts that it is not null;
  // the others dereference it directly and so rely on the mesh set-up above.
  CharacterAnimationLogic* Logic() {
    return CastObject<CharacterAnimationLogic>(player->GetMesh()->GetAnimationLogic());
  }
  // Must stay the first member: the level reference and the control pointer below are initialised
  // from it, and members are initialised in the order they are declared.
  LocalControlWorldIn<PhysicsTestLevel> hubWorld;
  PhysicsTestLevel& level = hubWorld.test;
  LocalPlayerControl* control = hubWorld.control;
  PlayerCharacterMain* player = nullptr;
};

// One collect has to reach every holder of the record: both lists, the first carried slot, the
// animation logic and the physics scene. A change that updates only some of them fails here.
TEST_F(CollectedObjectsTest, ACollectedActorIsRecordedInBothListsAndLosesItsCollision) {
  Actor* key = Item("CollectedKey");
  Collect(key);
  ASSERT_EQ(control->ActionRecordListA.Num(), 1);
  ASSERT_EQ(control->ActionRecordListB.Num(), 1);
  // The asserted counts above make index 0 valid, and nothing is collected while this reference is
  // in use.
  const ActionRecord& record = control->ActionRecordListA[0];
  EXPECT_EQ(record.RecordActor.Get(), key);
  EXPECT_EQ(record.State, ActionRecord::StateCollected);
  EXPECT_EQ(record.ValueA, 7u);
  EXPECT_TRUE(record.HasTag(NameValue("CollectedKey")));
  EXPECT_EQ(player->CarriedSlots[0].RecordActor.Get(), key);
  EXPECT_TRUE(player->IsHeld);
  EXPECT_FALSE(PhysicsScene::Find(&level.world())->IsActorCollisionEnabled(*key));
  ASSERT_NE(Logic(), nullptr);
  EXPECT_EQ(Logic()->CurrentAction.RecordActor.Get(), key);
  // The key's tag counts for the first bar only; the reset test below has tags that count for the
  // second.
  EXPECT_EQ(player->CollectFirstBarRecords().Num(), 1);
  EXPECT_EQ(player->CollectSecondBarRecords().Num(), 0);
}

TEST_F(CollectedObjectsTest, NothingIsCollectedWithoutTheLocalControlAndAnObjectOfNeitherKindMatchesNoTag) {
  control->Release();
  // The collect goes through the character, but the lists belong to the control, so a released
  // character leaves them empty.
  Collect(Item("CollectedKey"));
  EXPECT_EQ(control->ActionRecordListA.Num(), 0);
  ASSERT_TRUE(control->Possess(player));
  Collect(Logic());  // neither an actor nor a placed component
  ASSERT_EQ(control->ActionRecordListA.Num(), 1);
  const ActionRecord& none = control->ActionRecordListA[0];
  EXPECT_EQ(none.GetObject(), nullptr) << "a record without an object is kept all the same";
  EXPECT_TRUE(player->IsHeld);
  // The list is not empty here, but its one record has no object to take tags from, so the lookup
  // finds no match and reports false.
  EXPECT_FALSE(player->PlayMatchingActionRecord(NameValue("CollectedKey"), nullptr, -1.0f, nullptr));
}

TEST_F(CollectedObjectsTest, TakingOutUsesTheFirstMatchAndStowingHidesItAgain) {
  // Two items share one tag, so only the list order can decide between them.
  Actor* first = Item("CollectedCard");
  Actor* second = Item("CollectedCard", Vector3(300.0f, 0.0f, 50.0f));
  Collect(first);
  Collect(second);
  // The second card is passed as the extra object, not as the wanted one, so a lookup that wrongly
  // followed this argument would show up in RecordActor below.
  ASSERT_TRUE(player->PlayMatchingActionRecord(NameValue("CollectedCard"), nullptr, 2.0f, second));
  // The record taken out is read from slot 1, while the first test finds the freshly collected one
  // in slot 0.
  const ActionRecord& taken = player->CarriedSlots[1];
  EXPECT_EQ(taken.RecordActor.Get(), first) << "the first in list order";
  EXPECT_EQ(taken.State, ActionRecord::StateHeld);
  EXPECT_EQ(taken.Delay, 2.0f);
  EXPECT_EQ(taken.ExtraObject.Get(), second);
  EXPECT_EQ(taken.Message, WideText(u"Taken out of store"));
  EXPECT_EQ(first->GetAttachParentActor(), player) << "held at the mesh";
  EXPECT_EQ(Logic()->CurrentAction.RecordActor.Get(), first);
  // The list's own record changes state too, not only the one in the slot, so both have to be kept
  // in step.
  EXPECT_EQ(control->ActionRecordListA[0].State, ActionRecord::StateHeld);
  EXPECT_FALSE(player->PlayMatchingActionRecord(NameValue("NoSuchTag"), nullptr, -1.0f, nullptr));

  ScriptEventLog& events = GetScriptEventLog(player);
  // Clearing here limits the count to the stow, whatever the two collects and the taking out
  // logged before.
  events.Clear();
  player->StowHeldActionRecord();
  EXPECT_EQ(events.Count(GameCharacter::HeldObjectStowed.Name(), player), 1);
  EXPECT_TRUE(first->IsHidden());
  EXPECT_FALSE(player->IsHeld);
  // Stowing starts this cooldown at 1; no tick runs in between, so the exact comparison holds.
  EXPECT_EQ(player->ContactCooldown, 1.0f);
  EXPECT_EQ(Logic()->CurrentAction.GetObject(), nullptr);
  EXPECT_EQ(control->ActionRecordListA.Num(), 2) << "stowed, still collected";
}

TEST_F(CollectedObjectsTest, UsingUpRemovesOnlyTheLastRecordOfTheHeldObjectAndSendsItHome) {
  Actor* key = Item("CollectedKey");
  Actor* lock = Item(nullptr, Vector3(600.0f, 0.0f, 50.0f));
  // Collecting the same object twice makes two records of it, as duplicates are not merged.
  Collect(key);
  Collect(key);
  ASSERT_TRUE(player->PlayMatchingActionRecord(NameValue("CollectedKey"), lock->GetRootComponent(), -1.0f, nullptr));
  control->ActionRecordListA[1].Home = lock->GetRootComponent();
  // Both records begin with ValueB 8. Marking index 1 with 99 shows which one is removed: an 8
  // left over means index 1 went, a 99 would mean index 0 did.
  control->ActionRecordListA[1].ValueB = 99;
  player->ConsumeHeldActionRecord();
  ASSERT_EQ(control->ActionRecordListA.Num(), 1) << "one of the two goes";
  EXPECT_EQ(control->ActionRecordListA[0].ValueB, 8u) << "the last one (highest index) went";
  EXPECT_EQ(key->GetAttachParentActor(), lock) << "home";
  EXPECT_FALSE(player->IsHeld);
  EXPECT_EQ(Logic()->CurrentAction.GetObject(), nullptr);
}

TEST_F(CollectedObjectsTest, AGoneObjectIsStillCountedAndRemovedByIdentity) {
  Actor* card = Item("CollectedCard");
  Collect(card);
  ASSERT_TRUE(player->PlayMatchingActionRecord(NameValue("CollectedCard"), nullptr, -1.0f, nullptr));
  // The card goes while it is held, so from here its record can no longer get tags from the object
  // itself.
  card->Destroy();
  EXPECT_EQ(player->CollectFirstBarRecords().Num(), 1) << "its own tags still count it";
  // Removal has to find the record without a live object, otherwise records of destroyed items
  // would stay in the list for good.
  player->ConsumeHeldActionRecord();
  EXPECT_EQ(control->ActionRecordListA.Num(), 0);
}

TEST_F(CollectedObjectsTest, ResettingByTagDestroysOnlyMatchesAndWithoutATagEverything) {
  Actor* key = Item("CollectedKey");
  Actor* tape = Item("CollectedTape", Vector3(300.0f, 0.0f, 50.0f));
  Actor* note = Item("SealedRecordings", Vector3(400.0f, 0.0f, 50.0f));
  Collect(key);
  Collect(tape);
  Collect(note);
  EXPECT_EQ(player->CollectSecondBarRecords().Num(), 2) << "a tape, and joined tags holding the bar's text";
  // No record carries this tag, so nothing is destroyed, but the current action is emptied before
  // any match is needed.
  player->ResetAnimationLogicLinks(NameValue("Unknown"));
  EXPECT_EQ(control->ActionRecordListA.Num(), 3) << "an unknown tag changes no list";
  EXPECT_EQ(Logic()->CurrentAction.GetObject(), nullptr) << "the hand is cleared all the same";
  player->ResetAnimationLogicLinks(NameValue("CollectedTape"));
  EXPECT_EQ(control->ActionRecordListA.Num(), 2);
  EXPECT_TRUE(tape->IsPendingKill());
  // An empty name is no failed match but means every record: the two left in list A go, and their
  // actors with them.
  player->ResetAnimationLogicLinks(NameValue());
  EXPECT_EQ(control->ActionRecordListA.Num(), 0);
  EXPECT_TRUE(key->IsPendingKill());
  EXPECT_TRUE(note->IsPendingKill());
  EXPECT_EQ(control->ActionRecordListB.Num(), 3) << "the history keeps them";
}

// A collected part of another actor ends in the character's keeping when stowed and in its home's
// actor when used up; every change of hands tells the character, with its player control.
TEST_F(CollectedObjectsTest, AStowedPartBelongsToTheCharacterAndAUsedUpOneToItsHomesActor) {
  Actor* chest = Item(nullptr, Vector3(300.0f, 0.0f, 50.0f));
  Actor* lock = Item(nullptr, Vector3(600.0f, 0.0f, 50.0f));
  // A part carries its tag in its own component tags, and the chest itself has none, so the match
  // below can only come from the part.
  auto* part = chest->CreateComponent<PlacedComponent>(NameValue("Lid"));
  part->componentTags.Add(NameValue("CollectedNote"));
  part->AttachTo(chest->GetRootComponent(), AttachmentRules::KeepWorld());
  part->RegisterComponent();
  // Counted after the lid is added, so the lid's move to the character must leave exactly one
  // fewer.
  const size_t chestParts = chest->GetComponents().size();
  ScriptEventLog& events = GetScriptEventLog(player);
  events.Clear();
  Collect(part);
  ASSERT_TRUE(player->PlayMatchingActionRecord(NameValue("CollectedNote"), nullptr, -1.0f, nullptr));
  player->StowHeldActionRecord();
  EXPECT_EQ(events.Count(GameCharacter::ControllerChanged.Name(), player), 3) << "collect, take out, stow";
  // The owning actor and the object owner are checked separately, as a move that changed only one
  // would leave the part half in the chest.
  EXPECT_EQ(part->GetOwnerActor(), player);
  EXPECT_EQ(part->GetOwner(), player);
  EXPECT_TRUE(part->IsRegistered());
  EXPECT_NE(std::find(player->GetComponents().begin(), player->GetComponents().end(), part), player->GetComponents().end());
  EXPECT_EQ(chest->GetComponents().size(), chestParts - 1);

  // Stowing left the record in the list, so the same part can be taken out a second time.
  ASSERT_TRUE(player->PlayMatchingActionRecord(NameValue("CollectedNote"), lock->GetRootComponent(), -1.0f, nullptr));
  control->ActionRecordListA[0].Home = lock->GetRootComponent();
  player->ConsumeHeldActionRecord();
  // Using up hands the part on again, from the character to the actor whose root is its home, and
  // it has to stay registered through both moves.
  EXPECT_EQ(part->GetOwnerActor(), lock);
  EXPECT_EQ(part->GetAttachParent(), lock->GetRootComponent());
  EXPECT_TRUE(part->IsRegistered());
}

}  // namespace
