#include "runtime/object/DelegateInstanceRecord.h"

#include <gtest/gtest.h>

#include "runtime/object/Objects.h"

namespace {

class DelegateTarget : public ObjectBase {
  GW_CLASS(DelegateTarget, ObjectBase)
 public:
  void Add(int amount) { total += amount; }
  int Twice(int value) const { return value * 2; }
  int total = 0;
};

}  // namespace

TEST(DelegateInstanceRecordTest, ExecutesOnALiveObjectAndAnswersFalseOnceItIsDestroyed) {
  auto* target = CreateObject<DelegateTarget>();
  DelegateBinding<void(int)> binding;
  const BindingHandle handle = BindWeakMember(binding, target, &DelegateTarget::Add);
  ASSERT_TRUE(handle.IsValid());
  EXPECT_EQ(*binding.GetInstance()->GetHandle(), handle);
  EXPECT_EQ(binding.GetUnitCount(), 3);  // weak reference, member pointer, handle: heap block
  EXPECT_TRUE(binding.UsesHeap());

  EXPECT_TRUE(binding.ExecuteIfBound(4));
  binding.Execute(3);
  EXPECT_EQ(target->total, 7);
  EXPECT_TRUE(binding.GetInstance()->IsBoundTo(target));
  EXPECT_FALSE(binding.GetInstance()->IsStale());

  // Marked for destruction: it no longer runs, but it is not stale until the object is freed.
  Destroy(target);
  EXPECT_FALSE(binding.ExecuteIfBound(5));
  EXPECT_EQ(target->total, 7);
  EXPECT_FALSE(binding.GetInstance()->IsStale());
  EXPECT_TRUE(binding.GetInstance()->IsBoundTo(target));

  CollectDestroyedObjects();
  EXPECT_TRUE(binding.GetInstance()->IsStale());
  EXPECT_FALSE(binding.ExecuteIfBound(5));
  EXPECT_FALSE(binding.GetInstance()->IsBoundTo(target));
  // A new object in the freed slot is not called.
  const int32_t slot = static_cast<const DelegateInstanceRecord<DelegateTarget, void(int), void (DelegateTarget::*)(int)>*>(
                           binding.GetInstance())->Object.slotIndex;
  auto* next = CreateObject<DelegateTarget>();
  EXPECT_EQ(next->GetObjectTableIndex(), slot);
  EXPECT_FALSE(binding.ExecuteIfBound(5));
  EXPECT_EQ(next->total, 0);
  Destroy(next);
  CollectDestroyedObjects();
}

TEST(DelegateInstanceRecordTest, CopiesKeepTheHandleAndResultsComeBack) {
  auto* target = CreateObject<DelegateTarget>();
  DelegateBinding<int(int)> binding;
  const BindingHandle handle = BindWeakMember(binding, target, &DelegateTarget::Twice);
  DelegateBinding<int(int)> copy = binding;
  EXPECT_EQ(copy.GetHandle(), handle);
  EXPECT_EQ(copy.Execute(21), 42);
  auto* other = CreateObject<DelegateTarget>();
  EXPECT_FALSE(copy.GetInstance()->IsBoundTo(other));
  DelegateBinding<int(int)> second;
  EXPECT_NE(BindWeakMember(second, other, &DelegateTarget::Twice), handle);
  Destroy(target);
  Destroy(other);
  CollectDestroyedObjects();
}

TEST(DelegateInstanceRecordTest, NothingIsBoundForANullOrFreedObject) {
  DelegateBinding<void(int)> binding;
  EXPECT_FALSE(BindWeakMember(binding, static_cast<DelegateTarget*>(nullptr), &DelegateTarget::Add).IsValid());
  EXPECT_FALSE(binding.IsBound());
  auto* target = CreateObject<DelegateTarget>();
  BindWeakMember(binding, target, &DelegateTarget::Add);
  EXPECT_FALSE(BindWeakMember(binding, target, static_cast<void (DelegateTarget::*)(int)>(nullptr)).IsValid());
  EXPECT_FALSE(binding.IsBound());  // the earlier binding is replaced by nothing
  Destroy(target);
  CollectDestroyedObjects();
}
