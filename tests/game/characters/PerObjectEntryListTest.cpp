/*
 * Drives the list of timed entries that ease a float, a callback value, a placement or a rotation
 * from a start to a target. Entries are added through free functions and advanced by calling
 * Update by hand, so each test controls the exact time that passes. A newer entry for the same
 * target marks the older one ended, and a later Update drops it from storage. The tests also cover
 * storage growth, pausing, targets that are destroyed, and the hurt loop, which adds its entries
 * to such a list.
 */
#include "game/characters/PerObjectEntryList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/characters/HurtLoop.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/WorldQueries.h"
#include "tests/support/TestWorld.h"

namespace {

// An actor with a float to drive and the callbacks the entries call.
class EntryTarget : public Actor {
  GW_CLASS(EntryTarget, Actor)

 public:
  EntryTarget() { AssignRootComponent(CreateDefaultSubobject<PlacedComponent>(NameValue("Root"))); }
  // Records each value it is given and, when addOnValue is above zero, adds that many entries from
  // inside the list's own update.
  void TakeValue(float value) {
    values.push_back(value);
    // Adds while the list advances (its storage may move under it).
    for (int i = 0; i < addOnValue; ++i) SetObjectEntry(addTo, this, nullptr, 0, 1, 1, 0, 0);
  }
  PerObjectEntryList* addTo = nullptr;
  int addOnValue = 0;
  void Finished() { ++finishedCount; }
  // Starts at -1, outside the 0 to 10 ranges the entries drive it through, so an untouched level
  // can be told from a written one.
  float level = -1.0f;
  std::vector<float> values;
  int finishedCount = 0;
};

class EntryList : public ::testing::Test {
 protected:
  EntryList() {
    // The list lives on an actor of its own, so a test can destroy a or b without taking the list
    // with it.
    holder = world.Spawn<Actor>();
    list = holder->CreateComponent<PerObjectEntryList>();
    a = world.Spawn<EntryTarget>();
    b = world.Spawn<EntryTarget>();
  }
  TestWorld world;
  Actor* holder = nullptr;
  PerObjectEntryList* list = nullptr;
  EntryTarget* a = nullptr;
  EntryTarget* b = nullptr;
};

TEST_F(EntryList, GrowsToFourThenByThreeEighthsPlusSixteen) {
  EXPECT_EQ(list->entries.Capacity(), 0);
  float f = 0.0f;
  // After the address come start, target, duration, easing kind and the flag for running while
  // paused.
  SetObjectEntry(list, a, &f, 0, 1, 1, 2, 0);
  EXPECT_EQ(list->entries.Capacity(), 4);
  for (int i = 0; i < 3; ++i) SetObjectEntry(list, a, nullptr, 0, 1, 1, 2, 0);
  EXPECT_EQ(list->entries.Capacity(), 4);
  SetObjectEntry(list, a, nullptr, 0, 1, 1, 2, 0);
  EXPECT_EQ(list->entries.Num(), 5);
  // The growth uses integer division: 5 * 3 / 8 is 1, and 1 + 5 + 16 gives 22.
  EXPECT_EQ(list->entries.Capacity(), 5 * 3 / 8 + 5 + 16);  // 22
}

TEST_F(EntryList, FloatEntriesSupersedeBySameAddressOnly) {
  SetObjectEntry(list, a, &a->level, 0.0f, 1.0f, 2.0f, 2, 1);
  EXPECT_EQ(list->changed, 1);
  const PerObjectEntry& first = list->entries[0];
  EXPECT_EQ(first.targetValue, 1.0f);
  EXPECT_EQ(first.currentValue, 0.0f);
  EXPECT_EQ(first.runsWhilePaused, 1);
  EXPECT_EQ(first.turnsController, 1);
  EXPECT_EQ(first.ended, 0);

  // The older entry is only marked ended, so the count rises to 2; nothing leaves the storage
  // until an update.
  SetObjectEntry(list, a, &a->level, 0.5f, 0.0f, 1.0f, 2, 0);
  ASSERT_EQ(list->entries.Num(), 2);
  EXPECT_EQ(list->entries[0].ended, 1);
  EXPECT_EQ(list->entries[1].ended, 0);

  // Null addresses never match, and another float is another target.
  SetObjectEntry(list, a, nullptr, 0, 1, 1, 2, 0);
  SetObjectEntry(list, a, nullptr, 0, 1, 1, 2, 0);
  SetObjectEntry(list, b, &b->level, 0, 1, 1, 2, 0);
  // Live are the second entry for a's level, both null ones and the one for b's level.
  EXPECT_EQ(list->CountLiveEntries(), 4);

  SetObjectEntry(nullptr, a, &a->level, 0, 1, 1, 2, 0);  // no list: nothing
}

TEST_F(EntryList, ValueCallbacksSupersedeBySameObjectAndName) {
  const NameValue turn("Turn"), fade("Fade");
  AddValueCallbackEntry(list, a, &EntryTarget::TakeValue, turn, 0, 1, 1, 2, 0);
  // The name, not the member function, identifies the callback: the same function under another
  // name is a separate entry.
  AddValueCallbackEntry(list, a, &EntryTarget::TakeValue, fade, 0, 1, 1, 2, 0);  // other name: stays
  AddValueCallbackEntry(list, b, &EntryTarget::TakeValue, turn, 0, 1, 1, 2, 0);  // other object: stays
  EXPECT_EQ(list->CountLiveEntries(), 3);
  AddValueCallbackEntry(list, a, &EntryTarget::TakeValue, turn, 0, 1, 1, 2, 0);
  EXPECT_EQ(list->entries[0].ended, 1);
  EXPECT_EQ(list->CountLiveEntries(), 3);
  // A null object binds nothing and supersedes nothing.
  AddValueCallbackEntry<EntryTarget>(list, nullptr, &EntryTarget::TakeValue, turn, 0, 1, 1, 2, 0);
  // The null object's entry is still added, which raises the count from 3 to 4.
  EXPECT_EQ(list->CountLiveEntries(), 4);
}

TEST_F(EntryList, PlacementsStartFromTheRootAndSupersedeBySameObject) {
  a->SetTransform(Transform(Rotation(0, 0, 0), Vector3(10, 0, 0), Vector3(2, 2, 2)));
  const Transform target(Rotation(0, 90, 0), Vector3(100, 0, 0), Vector3(5, 5, 5));
  // The offset (10, 0, 0) turned by the 90 degree yaw becomes (0, 10, 0), so the target location
  // is (100, 10, 0). The scale stays at the actor's 2 and does not go to the target's 5.
  AddObjectEntryAtPlace(list, a, target, Vector3(10, 0, 0), 1.0f, 2, 0, 1, 1, 1);
  const PerObjectEntry& entry = list->entries[0];
  EXPECT_EQ(entry.targetValue, 1.0f);
  EXPECT_EQ(entry.startValue, 0.0f);
  EXPECT_TRUE(entry.startPlacement.translation.Equals({10, 0, 0}));
  EXPECT_TRUE(entry.targetPlacement.translation.Equals({100, 10, 0}, 1e-3f));  // offset turned by the yaw
  EXPECT_EQ(entry.targetPlacement.scale, Vector3(2, 2, 2));                    // the start's scale
  EXPECT_EQ(entry.yawOnly, 1);
  EXPECT_EQ(entry.locationOnly, 1);

  // Here b only receives the callback while a is moved. Superseding goes by the moved object, so
  // this ends the first entry, and the next one, which moves b, ends neither.
  AddPlacementWithCallback(list, b, &EntryTarget::Finished, a, target, 1.0f, 2, 1);
  EXPECT_EQ(list->entries[0].ended, 1);
  EXPECT_TRUE(list->entries[1].targetPlacement.translation.Equals({100, 0, 0}));
  AddObjectEntryAtPlace(list, b, target, Vector3(), 1.0f, 2, 0, 0, 0, 0);
  EXPECT_EQ(list->CountLiveEntries(), 2);
}

TEST_F(EntryList, EndAllAndEndOfOneObject) {
  SetObjectEntry(list, a, &a->level, 0, 1, 1, 2, 0);
  SetObjectEntry(list, b, &b->level, 0, 1, 1, 2, 0);
  // Null matches no entry; it does not mean all of them.
  list->MarkEntriesOfObject(nullptr);
  EXPECT_EQ(list->CountLiveEntries(), 2);
  list->MarkEntriesOfObject(a);
  EXPECT_EQ(list->entries[0].ended, 1);
  EXPECT_EQ(list->entries[1].ended, 0);
  list->MarkAllEntries();
  EXPECT_EQ(list->CountLiveEntries(), 0);
  // Marking everything ended also clears the changed flag, although the entries themselves have
  // not been removed here.
  EXPECT_EQ(list->changed, 0);
}

TEST_F(EntryList, AdvancingDrivesValuesMovesObjectsAndFinishesOnce) {
  SetObjectEntry(list, a, &a->level, 0.0f, 10.0f, 1.0f, PerObjectEntryList::kCurveLinear, 0);
  AddValueCallbackEntry(list, b, &EntryTarget::TakeValue, NameValue("T"), 0, 1, 1.0f, 2, 0);
  AddPlacementWithCallback(list, b, &EntryTarget::Finished, a, Transform(Vector3(100, 0, 0)), 0.5f, 2, 1);
  // The placement lasts 0.5 seconds, so it is halfway while the two one-second entries are at a
  // quarter: the linear float reads 10 * 0.25 = 2.5.
  list->Update(0.25f);
  EXPECT_FLOAT_EQ(a->level, 2.5f);
  ASSERT_EQ(b->values.size(), 1u);
  EXPECT_FLOAT_EQ(b->values[0], PerObjectEntryList::ShapeProgress(2, 0.25f));
  EXPECT_NEAR(a->GetLocation().x, 100.0f * PerObjectEntryList::ShapeProgress(2, 0.5f), 1e-3f);
  list->Update(0.25f);
  EXPECT_EQ(b->finishedCount, 1);
  EXPECT_TRUE(a->GetLocation().Equals({100, 0, 0}));
  // This step overshoots the remaining 0.5 seconds, so the values must stop at their targets. The
  // update after it only drops what has finished.
  list->Update(1.0f);
  list->Update(1.0f);
  EXPECT_EQ(b->finishedCount, 1);
  EXPECT_FLOAT_EQ(a->level, 10.0f);
  EXPECT_FLOAT_EQ(b->values.back(), 1.0f);
  EXPECT_EQ(list->entries.Num(), 0);  // finished entries are dropped
}

TEST_F(EntryList, ACallbackMayAddEntriesWhileTheListAdvances) {
  b->addTo = list;
  // Two entries fit the first capacity of 4, so adding 30 makes the storage grow while the
  // callback is still running. The entry for a comes after it and must still be reached correctly.
  b->addOnValue = 30;
  AddValueCallbackEntry(list, b, &EntryTarget::TakeValue, NameValue("T"), 0, 1, 1.0f, 0, 0);
  SetObjectEntry(list, a, &a->level, 0.0f, 10.0f, 1.0f, 0, 0);
  list->Update(0.5f);
  EXPECT_FLOAT_EQ(a->level, 5.0f);
  EXPECT_EQ(list->entries.Num(), 32);
  // Switched off so that the second update records one more value without adding entries.
  b->addOnValue = 0;
  list->Update(0.5f);  // the added entries start on this frame
  EXPECT_EQ(b->values.size(), 2u);
}

TEST_F(EntryList, EachEasingKindShapesTheWayFromTheStartToTheTarget) {
  struct Case {
    uint8_t kind;
    float t;
    float expected;  // from 10 to 20
  };
  // With t as the fraction of time, kind 0 is linear, kind 1 follows 1 - (1 - t)^2 and kind 3
  // follows t^2. Kind 2 is 2t^2 up to the middle and mirrors that afterwards. For kind 1 at 0.25
  // the fraction is 0.4375, which gives 14.375 between 10 and 20.
  const Case cases[] = {{0, 0.25f, 12.5f},  {1, 0.5f, 17.5f},  {1, 0.25f, 14.375f}, {2, 0.25f, 11.25f},
                        {2, 0.5f, 15.0f},   {2, 0.75f, 18.75f}, {3, 0.5f, 12.5f},   {3, 0.25f, 10.625f},
                        {7, 0.5f, 13.0f}};  // an unknown kind keeps the current value
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(PerObjectEntryList::Ease(c.kind, 10.0f, 20.0f, c.t, 13.0f), c.expected) << int(c.kind) << " " << c.t;
}

TEST_F(EntryList, AnEntryReachesItsTargetExactlyFinishesOnceAndGoesOnTheNextUpdate) {
  SetObjectEntry(list, a, &a->level, 0.0f, 0.3f, 1.0f, PerObjectEntryList::kCurveEaseOut, 0);
  AddPlacementWithCallback(list, b, &EntryTarget::Finished, a, Transform(Vector3(100, 0, 0)), 1.0f, 1, 0);
  // Four quarters add up to exactly 1 in binary, so the end falls on the fourth update with no
  // rounding.
  for (int i = 0; i < 4; ++i) list->Update(0.25f);
  // Compared exactly on purpose: the last step has to land on the target itself, not on an
  // interpolated value close to 0.3.
  EXPECT_EQ(a->level, 0.3f);
  EXPECT_EQ(b->finishedCount, 1);
  EXPECT_TRUE(a->GetLocation().Equals({100, 0, 0}));
  EXPECT_EQ(list->entries.Num(), 2) << "finished entries stay until the next update";
  EXPECT_EQ(list->changed, 1);
  list->Update(0.25f);
  EXPECT_EQ(list->entries.Num(), 0);
  EXPECT_EQ(list->changed, 0);
  EXPECT_EQ(b->finishedCount, 1);
  // A value no entry would write, so it shows whether the emptied list still touches the float.
  a->level = 5.0f;
  list->Update(0.25f);  // an inactive list does nothing
  EXPECT_EQ(a->level, 5.0f);
}

TEST_F(EntryList, ADurationThatIsNoPositiveFiniteNumberEndsAtItsTargetOnTheNextUpdate) {
  struct Target : EntryTarget {};
  const float durations[] = {0.0f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity()};
  // Sized in full before any entry is added, because the entries keep the addresses of these
  // elements and a reallocation would leave them dangling.
  std::vector<float> values(std::size(durations), -1.0f);
  for (size_t i = 0; i < values.size(); ++i) SetObjectEntry(list, a, &values[i], 0.0f, 4.0f, durations[i], 2, 0);
  // Zero, negative, NaN and infinite durations all arrive within this one short step, so none of
  // them can leave an entry running forever.
  list->Update(0.1f);
  for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], 4.0f) << durations[i];
  list->Update(0.1f);
  EXPECT_EQ(list->entries.Num(), 0);
}

TEST_F(EntryList, PauseHoldsEntriesUnlessTheyRunWhilePaused) {
  float held = 0.0f;
  float running = 0.0f;
  SetObjectEntry(list, a, &held, 0.0f, 1.0f, 1.0f, 0, 0);
  SetObjectEntry(list, a, &running, 0.0f, 1.0f, 1.0f, 0, 1);
  SetGamePaused(a, true);
  // Update is called directly here, so the pause has to be honored for each entry and not by the
  // component's tick.
  list->Update(0.5f);
  EXPECT_EQ(held, 0.0f);
  EXPECT_EQ(running, 0.5f);
  SetGamePaused(a, false);
  // The paused half second does not count for the held entry, which only now reaches 0.5, while
  // the other one completes.
  list->Update(0.5f);
  EXPECT_EQ(held, 0.5f);
  EXPECT_EQ(running, 1.0f);
  EXPECT_TRUE(list->componentTick.tickEvenWhenPaused) << "the list itself is updated while paused";
}

TEST_F(EntryList, RemovingAFewKeepsTheCapacityAndEmptyingFreesIt) {
  list->entries.Reserve(100);
  for (int i = 0; i < 100; ++i) SetObjectEntry(list, a, nullptr, 0, 1, 1, 0, 0);
  ASSERT_EQ(list->entries.Capacity(), 100);
  list->entries[4].targetValue = 9.0f;
  // Removes indexes 1 to 3, so the marked entry moves from index 4 to 1 and 97 remain.
  list->RemoveEntries(1, 3, true);
  EXPECT_EQ(list->entries.Num(), 97);
  EXPECT_EQ(list->entries.Capacity(), 100);
  EXPECT_EQ(list->entries[1].targetValue, 9.0f) << "the order is kept";
  list->RemoveEntries(0, 60, true);  // 37 of 100: 63 unused slots are not yet too many
  EXPECT_EQ(list->entries.Capacity(), 100);
  // 65 of 100 slots would now be unused, and that is enough to shrink where 63 was not.
  list->RemoveEntries(0, 2, true);  // 35 of 100: shrinks to the count
  EXPECT_EQ(list->entries.Capacity(), 35);
  list->RemoveEntries(0, 35, true);
  EXPECT_EQ(list->entries.Capacity(), 0);
  list->RemoveEntries(0, 1, true);  // nothing left: nothing happens
}

TEST_F(EntryList, RotationEntriesTurnTheActorAndMayKeepItsPitch) {
  a->SetRotation(Rotation(10, 0, 0));
  AddRotationEntry(list, a, Rotation(30, 90, 0), 1.0f, 0, 0, 1, 0, 1);
  // Half the time turns the yaw from 0 to 45, while the pitch stays at 10 instead of heading for
  // 30.
  list->Update(0.5f);
  EXPECT_NEAR(a->GetRotation().yaw, 45.0f, 1e-3f);
  EXPECT_NEAR(a->GetRotation().pitch, 10.0f, 1e-3f) << "yaw only";
  AddRotationEntry(list, a, Rotation(30, 90, 0), 1.0f, 0, 0, 0, 0, 1);
  EXPECT_EQ(list->entries[0].ended, 1) << "a new turn of the actor ends the old one";
  list->Update(1.0f);
  EXPECT_NEAR(a->GetRotation().pitch, 30.0f, 1e-3f);
}

TEST_F(EntryList, ATransformEntryByNameCallsTheFunctionWhenItArrives) {
  // EntryTarget declares no function of this name, so the move has to complete even when there is
  // nothing to call.
  AddTransformEntryByName(list, b, NameValue("NoSuchFunction"), a, Quaternion::Identity(), Vector3(0, 50, 0), 0.5f, 0, 0);
  list->Update(0.25f);
  EXPECT_NEAR(a->GetLocation().y, 25.0f, 1e-3f);
  list->Update(0.25f);
  EXPECT_TRUE(a->GetLocation().Equals({0, 50, 0}));
  AddTransformEntryByName(list, b, NameValue("X"), nullptr, Quaternion::Identity(), Vector3(), 0.5f, 0, 0);
  // The entry for the null actor is not added; the one left is the finished first entry, which
  // waits for the next update to be dropped.
  EXPECT_EQ(list->entries.Num(), 1);
}

TEST_F(EntryList, AnEntryWhoseTargetIsGoneEndsWithoutTouchingIt) {
  SetObjectEntry(list, a, &a->level, 0.0f, 10.0f, 1.0f, 0, 0);
  AddValueCallbackEntry(list, b, &EntryTarget::TakeValue, NameValue("T"), 0, 1, 1.0f, 0, 0);
  a->Destroy();  // pending: still readable, but gone for the list
  b->Destroy();
  list->Update(0.5f);
  EXPECT_EQ(a->level, -1.0f);
  EXPECT_TRUE(b->values.empty());
  // Entries whose object is gone leave in the same update, unlike finished ones, which stay until
  // the next.
  EXPECT_EQ(list->entries.Num(), 0);

  // Freed: nothing is written into the freed memory (the sanitizer run watches this).
  auto* c = world.Spawn<EntryTarget>();
  SetObjectEntry(list, c, &c->level, 0.0f, 10.0f, 1.0f, 0, 0);
  c->Destroy();
  // A tick of zero length collects the destroyed actor without advancing time, so the entry now
  // holds an address in freed memory.
  world.Tick(0.0f);  // collects c
  list->Update(0.5f);
  EXPECT_EQ(list->entries.Num(), 0);
}

TEST_F(EntryList, TheListOfTheWorldNeedsALocalPlayerControl) {
  EXPECT_EQ(GetPerObjectEntryList(nullptr), nullptr);
  EXPECT_EQ(GetPerObjectEntryList(a), nullptr);  // no player control in this world
}

TEST_F(EntryList, HurtLoopAddsOneEntryPerChange) {
  HurtLoopState state;
  float offset = 3.0f;
  const HurtLoopGates open;
  EXPECT_EQ(SetHurtLoopActive(list, a, state, offset, open, 0.5f), HurtLoopChange::Started);
  // The loop is already active, so a repeated request reports no change and adds no entry.
  EXPECT_EQ(SetHurtLoopActive(list, a, state, offset, open, 0.5f), HurtLoopChange::None);
  EXPECT_EQ(list->entries.Num(), 1);
  EXPECT_EQ(list->entries[0].targetValue, kHurtLoopViewAngle);
  // The duration is 1 although 0.5 was passed, so the last argument only decides between start and
  // stop and is not the length.
  EXPECT_EQ(list->entries[0].duration, 1.0f);
  EXPECT_EQ(list->entries[0].drivenFloat, &offset) << "the caller's offset is driven in place";
  EXPECT_EQ(list->entries[0].startValue, 3.0f);
  // A negative amount neither starts nor stops the loop; only the zero below ends it.
  EXPECT_EQ(SetHurtLoopActive(list, a, state, offset, open, -1.0f), HurtLoopChange::None);
  EXPECT_EQ(state.hurtLoopActive, 1);
  EXPECT_EQ(SetHurtLoopActive(list, a, state, offset, open, 0.0f), HurtLoopChange::Stopped);
  ASSERT_EQ(list->entries.Num(), 2);
  EXPECT_EQ(list->entries[0].ended, 1);  // the same float: the start is superseded
  EXPECT_EQ(list->entries[1].targetValue, 0.0f);
  EXPECT_EQ(state.hurtLoopActive, 0);

  HurtLoopGates breath;
  breath.holdingBreath = true;
  // The loop is stopped and the amount is positive, yet a held breath keeps it from starting, so
  // the list still has its 2 entries.
  EXPECT_EQ(SetHurtLoopActive(list, a, state, offset, breath, 1.0f), HurtLoopChange::None);
  EXPECT_EQ(list->entries.Num(), 2);
}

}  // namespace
