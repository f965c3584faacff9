/*
 * Exercises a list of value and object pairs that refers to its objects weakly. Set changes the
 * pair an object already has or appends a new one, Remove drops an object's pairs, and Find
 * answers null when there is none. Both tests destroy and collect their objects at the end.
 */
#include "runtime/engine/ObjectValueList.h"

#include <gtest/gtest.h>

#include "runtime/object/Objects.h"

namespace {

TEST(ObjectValueListTest, OnePairPerObjectAndRemovalKeepsTheOrder) {
  ObjectBase* a = CreateObject(ObjectBase::StaticClass());
  ObjectBase* b = CreateObject(ObjectBase::StaticClass());
  ObjectBase* c = CreateObject(ObjectBase::StaticClass());
  ObjectValueList list;
  list.Set({a}, 1.0f);
  list.Set({b}, 2.0f);
  list.Set({c}, 3.0f);
  // The object a already has a pair, so index 0 changes from 1.0 to 4.0 in place, and the empty
  // argument of the next line adds nothing: three pairs remain.
  list.Set({a}, 4.0f);
  list.Set({}, 5.0f);
  ASSERT_EQ(list.pairs.Num(), 3);
  EXPECT_EQ(list.pairs[0], (ObjectValuePair{4.0f, WeakObjectRef(a)}));
  list.pairs.Add(ObjectValuePair{6.0f, WeakObjectRef(b)});  // a second pair of b, made by the runtime's side
  // Both pairs of b go, the 2.0 and the 6.0.
  list.Remove({b});
  list.Remove({});
  ASSERT_EQ(list.pairs.Num(), 2);
  EXPECT_EQ(list.pairs[0].object.Get(), a);
  EXPECT_EQ(list.pairs[1].object.Get(), c);
  EXPECT_EQ(list.Find(c)->value, 3.0f);
  EXPECT_EQ(list.Find(b), nullptr);
  for (ObjectBase* o : {a, b, c}) Destroy(o);
  CollectDestroyedObjects();
}

TEST(ObjectValueListTest, APairWhoseObjectIsGoneIsNeverReadAndIsDropped) {
  ObjectBase* kept = CreateObject(ObjectBase::StaticClass());
  ObjectBase* gone = CreateObject(ObjectBase::StaticClass());
  ObjectValueList list;
  list.Set({gone}, 1.0f);
  list.Set({kept}, 2.0f);
  Destroy(gone);
  CollectDestroyedObjects();
  EXPECT_EQ(list.Find(gone), nullptr);
  // After this Set the stale pair is out of the list, so kept has moved from index 1 to index 0.
  list.Set({kept}, 3.0f);
  ASSERT_EQ(list.pairs.Num(), 1);
  EXPECT_EQ(list.pairs[0], (ObjectValuePair{3.0f, WeakObjectRef(kept)}));
  Destroy(kept);
  CollectDestroyedObjects();
}

}  // namespace
