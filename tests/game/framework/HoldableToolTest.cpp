// The holdable tool with its tagged parts, in a world with a local player's character.
#include <gtest/gtest.h>

#include "game/characters/PlayerCharacterPlain.h"
#include "game/framework/ActorStateComponent.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/framework/HoldableTool.h"
#include "runtime/reflect/ScriptEventLog.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/EffectComponent.h"
#include "runtime/world/PlainRoot.h"
#include "runtime/world/SkeletalMeshComponent.h"
#include "tests/support/LocalControlWorld.h"

namespace {

// The player character is possessed before play begins, and the tests spawn their tools
// afterwards. A tool therefore runs its own start of play as it is spawned, and its state can be
// checked straight away.
struct HoldableToolTest : testing::Test {
  LocalControlWorld w;
  PlayerCharacterPlain* player = nullptr;

  HoldableToolTest() {
    player = w.test.SpawnAt<PlayerCharacterPlain>(Vector3{0.0f, 0.0f, 100.0f});
    w.control->Possess(player);
    w.BeginPlay();
  }
  // The tag is added before the part is attached and registered, so the part is complete by the
  // time the tool looks for its tagged parts.
  template <class T>
  static T* Part(Actor& actor, const char* name, const char* tag) {
    auto* part = actor.CreateComponent<T>(NameValue(name));
    part->componentTags.Add(NameValue(tag));
    part->AttachTo(actor.GetRootComponent(), AttachmentRules::KeepRelative());
    part->RegisterComponent();
    return part;
  }
  // A tool with each tagged part, a mesh item at scale (2, 1, 3) and a plain item.
  HoldableTool* Tool() {
    ActorSpawnParameters params;
    // The parts are made in the prepare step because the tool looks for its tags at its start of
    // play. Parts created after the spawn would come too late for that search.
    params.prepare = [](Actor& actor) {
      Part<EffectComponent>(actor, "Effect", HoldableTool::kEffectTag);
      Part<BoxVolume>(actor, "Contact", HoldableTool::kContactTag);
      Part<BoxVolume>(actor, "Clearing", HoldableTool::kClearingTag);
      // The x and z scales differ, 2 and 3, so a test can tell which of the two kept values came
      // from which axis.
      Part<SkeletalMeshComponent>(actor, "Blade", HoldableTool::kItemTag)->SetRelativeScale(Vector3(2.0f, 1.0f, 3.0f));
      Part<PlainRoot>(actor, "Grip", HoldableTool::kItemTag);
    };
    return w.test.SpawnAt<HoldableTool>(Vector3{200.0f, 0.0f, 100.0f}, Rotation(), params);
  }
  HeldObjectComponent* Holder() { return CastObject<HeldObjectComponent>(player->HeldObjects); }
  // Valid only while ToolSet has an entry. Entry 0 is the mesh item, since the plain Grip item
  // gets no entry.
  static PlacedComponent* Blade(HoldableTool* tool) { return tool->ToolSet[0].Item.Get(); }
};

TEST_F(HoldableToolTest, TheStartOfPlayFindsTheTaggedPartsAndKeepsTheMeshItemsStartingScale) {
  HoldableTool* tool = Tool();
  ASSERT_NE(tool->ToolPartA.Get(), nullptr);
  EXPECT_TRUE(tool->ToolPartA->IsActive()) << "the effect runs";
  ASSERT_NE(tool->ToolPartB.Get(), nullptr);
  ASSERT_NE(tool->ToolPartC.Get(), nullptr);
  EXPECT_EQ(tool->ToolPartB->GetName(), NameValue("Contact"));
  EXPECT_EQ(tool->ToolPartC->GetName(), NameValue("Clearing"));
  EXPECT_EQ(tool->ToolItems.Num(), 2);
  // Both tagged items are counted in ToolItems, but the set has one entry, with First from the x
  // scale and Second from the z scale.
  ASSERT_EQ(tool->ToolSet.Num(), 1) << "only the mesh item keeps its values";
  EXPECT_FLOAT_EQ(tool->ToolSet[0].First, 2.0f);
  EXPECT_FLOAT_EQ(tool->ToolSet[0].Second, 3.0f);
  EXPECT_TRUE(tool->HasChargeAndItems());
  EXPECT_FALSE(tool->GetStateComponent()->ForcedUsable);
}

TEST_F(HoldableToolTest, InTheHandTheScalesDriveTheItemsAndARunDownEffectTakesThemAway) {
  HoldableTool* tool = Tool();
  Holder()->Take(tool, false);
  Holder()->ShowStepMessages();
  ASSERT_TRUE(tool->IsTickEnabled()) << "equipped";
  // Each scale multiplies the kept starting value: x becomes 2 * 0.5 = 1 and z becomes 3 * 2 = 6.
  tool->ToolScaleA = 0.5f;
  tool->ToolScaleD = 2.0f;
  w.test.Tick(0.1f, 1);
  EXPECT_FLOAT_EQ(Blade(tool)->GetRelativeScale().x, 1.0f);
  EXPECT_FLOAT_EQ(Blade(tool)->GetRelativeScale().z, 6.0f);
  // The reset puts ToolScaleA back to 1, yet the next tick still brings x to 0, so scale A alone
  // does not decide the result.
  tool->ResetToolSet();
  w.test.Tick(0.1f, 1);
  EXPECT_FLOAT_EQ(Blade(tool)->GetRelativeScale().x, 0.0f) << "scales B and D hold them at 0";
  EXPECT_FLOAT_EQ(tool->ToolScaleA, 1.0f);

  // The weak pointer is taken while the set still has its entry. After the tick ToolSet is empty,
  // and Blade would index past its end.
  WeakObjectPtr<PlacedComponent> blade(Blade(tool));
  tool->ToolPartA->Deactivate();
  // The tool acts on the stopped effect in its tick, so one step must pass before the items are
  // gone.
  w.test.Tick(0.1f, 1);
  EXPECT_FALSE(blade) << "destroyed with the effect's end";
  EXPECT_TRUE(tool->ToolItems.IsEmpty());
  EXPECT_TRUE(tool->ToolSet.IsEmpty());
  EXPECT_FALSE(tool->ArmedOnContact);
  EXPECT_FALSE(tool->GetStateComponent()->FlagState);
  EXPECT_FALSE(tool->HasChargeAndItems());
}

TEST_F(HoldableToolTest, ContactsClearReportAndRearmAsTheirActorsAsk) {
  HoldableTool* tool = Tool();
  // The owner is set directly, so the player counts as the holder before the tool has been taken
  // into the hand.
  tool->GetStateComponent()->SetComponentOwner(player);
  Actor* plain = w.test.SpawnAt<Actor>(Vector3{900.0f, 0.0f, 0.0f});
  Actor* clearing = w.test.SpawnAt<Actor>(Vector3{900.0f, 100.0f, 0.0f});
  clearing->tags.Add(NameValue(HoldableTool::kClearingActorTag));

  // Counts the touched events logged for this tool so far; the checks below rely on the running
  // total, 0 and then 1.
  const auto touched = [&] { return GetScriptEventLog(tool).Count(HoldableTool::PartTouchedEvent.Name(), tool); };
  tool->OnToolPartContact(nullptr, player, nullptr);
  tool->OnToolPartContact(nullptr, tool, nullptr);
  EXPECT_EQ(touched(), 0) << "the holder and the tool itself";
  tool->OnToolPartContact(nullptr, plain, nullptr);
  EXPECT_EQ(touched(), 1);

  tool->OnClearingContact(nullptr, plain, nullptr);
  EXPECT_EQ(tool->ToolItems.Num(), 2) << "a plain actor clears nothing";
  // The tag on the touching actor makes the difference: the same call with the plain actor left
  // both items in place.
  tool->OnClearingContact(nullptr, clearing, nullptr);
  EXPECT_TRUE(tool->ToolItems.IsEmpty());
  EXPECT_FALSE(tool->ArmedOnContact);

  Holder()->Take(tool, false);
  Holder()->ShowStepMessages();
  tool->SetUseStep(1);
  EXPECT_TRUE(tool->ToolFlag);
  EXPECT_EQ(tool->ToolState.Marker, 1);
  tool->SetUseStep(3);
  EXPECT_FALSE(tool->ToolFlag);
  // The clearing contact above left ArmedOnContact false, so finding it true here shows that the
  // release set it.
  Holder()->ReleaseCurrent(true, true);
  EXPECT_TRUE(tool->ArmedOnContact) << "armed again by its release";
  // Disarmed by hand, so the last check can pass only if ResetAfterRelease arms the tool itself.
  tool->ArmedOnContact = false;
  tool->ResetAfterRelease();  // the handlers hear of it with nothing
  EXPECT_TRUE(tool->ArmedOnContact);
}

}  // namespace
