// RewardRecord: the object of a reward's label pair is held weakly, in the record and in its
// copies, so a reward whose object has been freed never names the object made in its slot.
#include "game/central/RewardRecord.h"

#include <gtest/gtest.h>

#include "runtime/object/Objects.h"

namespace {

TEST(RewardRecordTest, ACopiedRewardNeverTakesTheNewcomerInItsFreedObjectsSlot) {
  ObjectBase* object = CreateObject<ObjectBase>();
  DynamicArray<RewardRecord> rewards;
  RewardRecord& reward = rewards[rewards.AddDefaulted()];
  reward.Label.SecondText = WideText(u"Reward");
  reward.Label.Object = object;
  reward.Value = 7;
  DynamicArray<RewardRecord> copies;
  AppendRewardRecords(copies, rewards);
  ASSERT_EQ(copies.Num(), 1);
  EXPECT_EQ(copies[0].Label.Object, object);
  EXPECT_TRUE(copies[0] == rewards[0]);

  const int32_t slot = object->GetObjectTableIndex();
  Destroy(object);
  CollectDestroyedObjects();
  ObjectBase* newcomer = CreateObject<ObjectBase>();
  ASSERT_EQ(newcomer->GetObjectTableIndex(), slot) << "the case needs the freed slot taken";
  for (const RewardRecord* record : {&rewards[0], &copies[0]}) {
    EXPECT_EQ(record->Label.Object.Get(), nullptr);
    EXPECT_FALSE(record->Label.Object == newcomer);
  }
  RewardRecord fresh;
  CopyRewardRecord(fresh, copies[0]);
  EXPECT_EQ(fresh.Label.Object.Get(), nullptr);
  EXPECT_EQ(fresh.Value, 7);
  Destroy(newcomer);
  CollectDestroyedObjects();
}

}  // namespace
