/*
 * Checks delegate bindings and event lists that hold their target object weakly. BindWeakMember
 * fills a single binding and AddWeakMember appends to a list; both return a handle that is invalid
 * if nothing was bound. Destroy only marks an object, which already stops calls to it, and
 * CollectDestroyedObjects frees it, after which its bindings are stale. Tests that read a target
 * after Destroy do so before the collection, while its memory still exists.
 */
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

  // The two calls add 4 and 3 to the total. ExecuteIfBound reports whether the call was made, and
  // that is how the refusals further down are noticed.
  EXPECT_TRUE(binding.ExecuteIfBound(4));
  binding.Execute(3);
  EXPECT_EQ(target->total, 7);
  EXPECT_TRUE(binding.GetInstance()->IsBoundTo(target));
  EXPECT_FALSE(binding.GetInstance()->IsStale());
  EXPECT_TRUE(binding.GetInstance()->CanExecute());

  // Marked for destruction: it no longer runs, but it is not stale until the object is freed.
  Destroy(target);
  EXPECT_FALSE(binding.ExecuteIfBound(5));
  EXPECT_EQ(target->total, 7);
  EXPECT_FALSE(binding.GetInstance()->IsStale());
  EXPECT_FALSE(binding.GetInstance()->CanExecute()) << "not stale, yet not to be executed";
  EXPECT_TRUE(binding.GetInstance()->IsBoundTo(target));

  CollectDestroyedObjects();
  EXPECT_TRUE(binding.GetInstance()->IsStale());
  EXPECT_FALSE(binding.GetInstance()->CanExecute());
  EXPECT_FALSE(binding.ExecuteIfBound(5));
  // The binding no longer matches even the old address, because the weak reference has lost its
  // object. Only the pointer's value is passed here; the freed object isn't read.
  EXPECT_FALSE(binding.GetInstance()->IsBoundTo(target));
  // A new object in the freed slot is not called.
  const int32_t slot = static_cast<const DelegateInstanceRecord<DelegateTarget, void(int), void (DelegateTarget::*)(int)>*>(
                           binding.GetInstance())->Object.slotIndex;
  auto* next = CreateObject<DelegateTarget>();
  // The new object really does occupy the freed slot, so a weak reference that held nothing but
  // the slot index would call it. The binding must still refuse.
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
  // A copy has the same handle as its source, so either one can be identified by it. Binding
  // afresh gives a different handle.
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
  // The cast gives the null member pointer a definite type for the template to work with. Although
  // the object is alive, the attempt fails and also clears the binding made just before.
  EXPECT_FALSE(BindWeakMember(binding, target, static_cast<void (DelegateTarget::*)(int)>(nullptr)).IsValid());
  EXPECT_FALSE(binding.IsBound());  // the earlier binding is replaced by nothing
  Destroy(target);
  CollectDestroyedObjects();
}

TEST(DelegateInstanceRecordTest, EventListWeakMembersRunWhileTheObjectLivesAndAreDroppedOnceItIsFreed) {
  auto* first = CreateObject<DelegateTarget>();
  auto* second = CreateObject<DelegateTarget>();
  EventList<int> list;
  // A null object adds no entry, so the list doesn't fill up with bindings that can't run.
  EXPECT_FALSE(AddWeakMember(list, static_cast<DelegateTarget*>(nullptr), &DelegateTarget::Add).IsValid());
  EXPECT_EQ(list.GetCount(), 0);
  const BindingHandle a = AddWeakMember(list, first, &DelegateTarget::Add);
  const BindingHandle b = AddWeakMember(list, second, &DelegateTarget::Add);
  ASSERT_TRUE(a.IsValid() && b.IsValid());
  EXPECT_NE(a, b);
  list.Broadcast(5);
  EXPECT_EQ(first->total, 5);
  EXPECT_EQ(second->total, 5);

  // Marked for destruction: no longer called, but kept until the object is freed.
  Destroy(first);
  list.Broadcast(1);
  EXPECT_EQ(first->total, 5);
  EXPECT_EQ(second->total, 6);
  EXPECT_EQ(list.GetCount(), 2);

  CollectDestroyedObjects();
  auto* reuser = CreateObject<DelegateTarget>();  // may take the freed slot: never called for it
  list.Broadcast(1);
  // The second target has received 5, 1 and 1. It is called in the same walk that finds the first
  // target's entry stale.
  EXPECT_EQ(second->total, 7);
  EXPECT_EQ(reuser->total, 0);
  ASSERT_EQ(list.GetCount(), 1);  // the stale entry went in the compaction after the walk
  // The survivor keeps its handle when the list closes up, so a handle held by a caller stays
  // usable even though the entry's position changed.
  EXPECT_EQ(list.GetEntry(0).GetHandle(), b);
  Destroy(second);
  Destroy(reuser);
  CollectDestroyedObjects();
}

TEST(DelegateInstanceRecordTest, RemoveAllForDropsEveryWeakMemberOfOneObject) {
  auto* target = CreateObject<DelegateTarget>();
  auto* other = CreateObject<DelegateTarget>();
  EventList<int> list;
  AddWeakMember(list, target, &DelegateTarget::Add);
  const BindingHandle kept = AddWeakMember(list, other, &DelegateTarget::Add);
  AddWeakMember(list, target, &DelegateTarget::Add);
  // An object being destroyed still finds its bindings (its teardown removes them).
  Destroy(target);
  // This has to happen before the collection: once the object is freed, its bindings no longer
  // match its pointer. Both entries of the target go, on either side of the one that stays.
  list.RemoveAllFor(target);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetEntry(0).GetHandle(), kept);
  list.Broadcast(2);
  EXPECT_EQ(other->total, 2);
  Destroy(other);
  CollectDestroyedObjects();
}
