// A component moved into another actor's ownership lives, ticks and goes with that actor; the
// actor's flag byte and an effect's vector parameters keep what is set.
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/object/Objects.h"
#include "runtime/world/EffectComponent.h"
#include "tests/runtime/world/WorldTestActors.h"
#include "tests/support/TestWorld.h"

using namespace worldtest;

namespace {

// Matches by address, so it tells whether this very component is in the actor's list, not one of
// the same name or class.
bool Lists(const Actor* actor, const ActorComponent* component) {
  const auto& parts = actor->GetComponents();
  return std::find(parts.begin(), parts.end(), component) != parts.end();
}

TEST(ComponentOwnershipTest, AMovedComponentTicksAndGoesWithItsNewActor) {
  TestWorld test;
  test.BeginPlay();
  RecordingActor* from = test.SpawnAt<RecordingActor>({0, 0, 0});
  RecordingActor* to = test.SpawnAt<RecordingActor>({100, 0, 0});
  auto* part = from->CreateComponent<RecordingComponent>(NameValue("Part"));
  part->RegisterComponent();
  test.Tick(0.1f, 1);
  // Counted before the move, so the later comparison can only pass on ticks the component got
  // under its new owner.
  const int ticksBefore = part->ticks;

  ASSERT_TRUE(part->MoveToOwnerActor(to));
  EXPECT_FALSE(part->IsRegistered()) << "the caller registers it again";
  EXPECT_EQ(part->GetOwnerActor(), to);
  EXPECT_EQ(part->GetOwner(), to);
  EXPECT_FALSE(Lists(from, part));
  EXPECT_TRUE(Lists(to, part));
  // Registering puts the component back among what the world ticks. HasBegunPlay is checked before
  // another tick has run, so it can't depend on one.
  part->RegisterComponent();
  EXPECT_TRUE(part->HasBegunPlay());
  test.Tick(0.1f, 2);
  EXPECT_GT(part->ticks, ticksBefore);

  // Its old actor goes without it; its new one takes it along.
  const WeakObjectRef partRef(part);
  // The order matters: the old owner goes first, and the component must survive that. After the
  // second collection the part pointer may dangle, so only the weak reference is asked.
  from->Destroy();
  test.Tick(0.1f, 1);
  CollectDestroyedObjects();
  ASSERT_TRUE(partRef.IsValid());
  to->Destroy();
  test.Tick(0.1f, 1);
  CollectDestroyedObjects();
  EXPECT_FALSE(partRef.IsValid());
}

TEST(ComponentOwnershipTest, ARootMovesOutOfItsActorAndNoMoveIntoAGoneActor) {
  TestWorld test;
  test.BeginPlay();
  RecordingActor* from = test.SpawnAt<RecordingActor>({0, 0, 0});
  RecordingActor* to = test.SpawnAt<RecordingActor>({100, 0, 0});
  RecordingActor* gone = test.SpawnAt<RecordingActor>({200, 0, 0});
  RecordingComponent* root = from->root;
  EXPECT_TRUE(root->MoveToOwnerActor(from)) << "its own actor: nothing to do";
  EXPECT_TRUE(root->IsRegistered());
  gone->Destroy();
  // No tick has run since Destroy, so the actor can still be passed in but is already refused.
  // Both failed moves must leave the component as the root of its own actor.
  EXPECT_FALSE(root->MoveToOwnerActor(gone));
  EXPECT_FALSE(root->MoveToOwnerActor(nullptr));
  EXPECT_EQ(from->GetRootComponent(), root);
  ASSERT_TRUE(root->MoveToOwnerActor(to));
  EXPECT_EQ(from->GetRootComponent(), nullptr) << "the actor no longer has it as its root";
  // The moved component joins the actor without replacing the root it already has.
  EXPECT_EQ(to->GetRootComponent(), to->root);
  root->DestroyComponent();
  EXPECT_FALSE(root->MoveToOwnerActor(from)) << "a destroyed component stays where it is";
}

TEST(ComponentOwnershipTest, TheFlagByteKeepsItsBitsAndAnEffectItsVectorParameters) {
  TestWorld test;
  PlainActor* actor = test.Spawn<PlainActor>();
  EXPECT_EQ(actor->actorFlagByte, 0);
  actor->SetActorFlagBit(1, true);
  actor->SetActorFlagBit(2, true);
  actor->SetActorFlagBit(2, false);
  actor->SetActorFlagBit(8, true);   // out of the byte: ignored
  actor->SetActorFlagBit(-1, true);
  // Bit 1 adds 2 and bit 2 adds 4, giving 6; clearing bit 2 leaves 2, which is 0b10. Bits 8 and -1
  // change nothing.
  EXPECT_EQ(actor->actorFlagByte, 0b10);
  EXPECT_TRUE(actor->HasActorFlagBit(1));
  EXPECT_FALSE(actor->HasActorFlagBit(2));
  EXPECT_FALSE(actor->HasActorFlagBit(9));

  auto* effect = actor->CreateComponent<EffectComponent>(NameValue("Effect"));
  // Starts with a value that no parameter is given, so a failed lookup that wrote to it would
  // show.
  Vector3 out(7, 7, 7);
  EXPECT_FALSE(effect->GetVectorParameter(NameValue("Tint"), out));
  EXPECT_TRUE(out.Equals({7, 7, 7})) << "untouched";
  effect->SetVectorParameter(NameValue("Tint"), {1, 0, 0});
  effect->SetVectorParameter(NameValue("Size"), {2, 2, 2});
  effect->SetVectorParameter(NameValue("Tint"), {0, 1, 0});
  ASSERT_TRUE(effect->GetVectorParameter(NameValue("Tint"), out));
  EXPECT_TRUE(out.Equals({0, 1, 0})) << "the last value set";
  ASSERT_TRUE(effect->GetVectorParameter(NameValue("Size"), out));
  EXPECT_TRUE(out.Equals({2, 2, 2}));
}

}  // namespace
