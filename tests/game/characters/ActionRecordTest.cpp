/*
 * Pins down how a record of a collected object behaves from construction through copying, moving
 * and resetting. A record built from an actor or a component takes over the tags the object has at
 * that moment and also keeps a reference to it. A tag query is answered from the record's own list
 * and from the object while it still exists. Both sources matter, since the object can gain tags
 * later or be destroyed while the record lives on.
 */
#include "game/characters/ActionRecord.h"

#include <utility>

#include <gtest/gtest.h>

#include "runtime/object/Objects.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

const NameValue kKey("Key"), kGem("Gem"), kOwn("Own");

TEST(ActionRecord, StartsClearedAndIsBuiltCollectedWithTheObjectsTags) {
  const ActionRecord empty;
  EXPECT_EQ(empty.State, ActionRecord::StateCleared);
  EXPECT_EQ(empty.Delay, -1.0f);
  EXPECT_EQ(empty.IsActor, 0);
  EXPECT_FALSE(empty.HasTag(kKey)) << "no object, no tags";

  PhysicsTestLevel level;
  Actor* actor = level.Spawn<Actor>();
  actor->tags.Add(kKey);
  const ActionRecord ofActor(actor, nullptr, u"Found it", 3, 4);
  EXPECT_EQ(ofActor.State, ActionRecord::StateCollected);
  EXPECT_EQ(ofActor.IsActor, 1);
  EXPECT_EQ(ofActor.Message.View(), u"Found it");
  EXPECT_EQ(ofActor.Tags.Num(), 1);
  EXPECT_EQ(ofActor.ValueB, 4u);
  // The placement stays at zero even when an actor is given, so whoever needs the object's place
  // must fill it in separately.
  EXPECT_TRUE(ofActor.Placement.translation == Vector3::Zero());

  auto* component = CreateObject<ActorComponent>(actor);
  component->componentTags.Add(kGem);
  const ActionRecord ofComponent(nullptr, component, WideText(), 0, 0);
  EXPECT_EQ(ofComponent.IsActor, 0);
  ASSERT_EQ(ofComponent.Tags.Num(), 1);
  EXPECT_EQ(ofComponent.Tags[0], kGem);
}

TEST(ActionRecord, TagsAreTheRecordsOwnThenTheLiveObjects) {
  PhysicsTestLevel level;
  Actor* actor = level.Spawn<Actor>();
  ActionRecord record(actor, nullptr, WideText(), 0, 0);
  const ActionRecord other(actor, nullptr, WideText(), 0, 0);
  record.Tags.Add(kOwn);
  actor->tags.Add(kKey);  // added after collection: found through the object
  EXPECT_TRUE(record.HasTag(kOwn));
  EXPECT_TRUE(record.HasTag(kKey));
  EXPECT_FALSE(record.HasTag(kGem));

  Destroy(actor);
  // Destruction takes effect for the record's reference once the collection has run, so both calls
  // come before the checks.
  CollectDestroyedObjects();
  EXPECT_TRUE(record.HasTag(kOwn));
  EXPECT_FALSE(record.HasTag(kKey)) << "an object that has gone is not read";
  EXPECT_FALSE(record.RecordActor) << "a gone object reads as null";
  // Two references to the same gone object stay equal although each reads as null.
  EXPECT_TRUE(record.RecordActor == other.RecordActor) << "records still compare it by identity";
}

TEST(ActionRecord, CopiesOwnTheirTextAndTagsMovesEmptyTheSourceResetKeepsThePlacement) {
  ActionRecord first;
  first.Message = u"Note";
  first.Tags.Add(kKey);
  first.Placement.translation = {1, 2, 3};
  first.State = ActionRecord::StateHeld;
  first.Delay = 2.0f;

  ActionRecord copy = first;
  copy.Message = u"Other";
  copy.Tags.Add(kGem);
  EXPECT_EQ(first.Message.View(), u"Note");
  EXPECT_EQ(first.Tags.Num(), 1);

  ActionRecord moved = std::move(first);
  EXPECT_EQ(moved.Message.View(), u"Note");
  EXPECT_TRUE(first.Message.IsEmpty());  // NOLINT(bugprone-use-after-move): emptied on purpose
  EXPECT_EQ(first.Tags.Num(), 0);

  moved.Reset();
  EXPECT_EQ(moved.State, ActionRecord::StateCleared);
  EXPECT_EQ(moved.Delay, -1.0f);
  EXPECT_TRUE(moved.Message.IsEmpty());
  // Reset clears state, delay and text but leaves the placement, so a reused record still carries
  // the old position.
  EXPECT_TRUE(moved.Placement.translation == Vector3(1, 2, 3));
}

}  // namespace
