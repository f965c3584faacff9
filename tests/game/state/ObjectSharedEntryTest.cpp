// Lists that hold each object once, with a shared value per object.
#include "game/state/ObjectSharedEntry.h"

#include <gtest/gtest.h>

#include "runtime/object/Objects.h"

namespace {

TEST(ObjectSharedEntryTest, AnObjectIsAddedOnceAndKeepsItsFirstValue) {
  ObjectBase* a = CreateObject<ObjectBase>();
  ObjectBase* b = CreateObject<ObjectBase>();
  SharedHolder<void> first(MakeShared<int>(1));
  SharedHolder<void> second(MakeShared<int>(2));
  DynamicArray<ObjectSharedEntry> entries;
  EXPECT_EQ(AddUniqueByObject(entries, {a, first}), 0);
  EXPECT_EQ(first.GetController()->GetStrongCount(), 2) << "the list holds the value too";
  EXPECT_EQ(AddUniqueByObject(entries, {b, second}), 1);
  EXPECT_EQ(AddUniqueByObject(entries, {a, second}), 0);
  ASSERT_EQ(entries.Num(), 2);
  EXPECT_EQ(entries[0].Value.Get(), first.Get());
  EXPECT_EQ(second.GetController()->GetStrongCount(), 2) << "the refused copy left no count behind";
  EXPECT_EQ(AddUniqueByObject(entries, {nullptr, {}}), 2) << "no object is an entry of its own";
  EXPECT_EQ(AddUniqueByObject(entries, {nullptr, first}), 2);
  entries.Empty();
  EXPECT_EQ(first.GetController()->GetStrongCount(), 1);
  Destroy(a);
  Destroy(b);
  CollectDestroyedObjects();
}

// An object made in the table slot of a listed one that was freed is a new object to the list,
// not the old one's entry.
TEST(ObjectSharedEntryTest, ANewObjectInTheSlotOfAFreedOneGetsAnEntryOfItsOwn) {
  ObjectBase* gone = CreateObject<ObjectBase>();
  DynamicArray<ObjectSharedEntry> entries;
  ASSERT_EQ(AddUniqueByObject(entries, {gone, SharedHolder<void>(MakeShared<int>(1))}), 0);
  const int32_t slot = gone->GetObjectTableIndex();
  Destroy(gone);
  CollectDestroyedObjects();
  ObjectBase* successor = CreateObject<ObjectBase>();
  ASSERT_EQ(successor->GetObjectTableIndex(), slot);
  EXPECT_EQ(AddUniqueByObject(entries, {successor, SharedHolder<void>(MakeShared<int>(2))}), 1);
  EXPECT_EQ(entries[0].Object.Get(), nullptr);
  Destroy(successor);
  CollectDestroyedObjects();
}

}  // namespace
