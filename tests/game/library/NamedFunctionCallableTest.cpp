/*
 * Checks that a callable made from an object and a function name runs the function described under
 * that name, without heap storage in the binding. Once the object is destroyed and collected, the
 * binding goes stale and no longer calls.
 */
#include "game/library/NamedFunctionCallable.h"

#include <gtest/gtest.h>

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"

namespace {

class CallableTarget : public ObjectBase {
  GW_CLASS(CallableTarget, ObjectBase)
 public:
  int32_t Total = 0;
  int32_t Add(int32_t amount) { return Total += amount; }
};

}  // namespace

GW_DESCRIBE_CLASS(CallableTarget, d) { d.Function("Add", &CallableTarget::Add, {"Amount"}); }

namespace {

TEST(NamedFunctionCallableTest, CallsTheFunctionByNameWhileTheObjectLives) {
  auto* target = CreateObject<CallableTarget>();
  DelegateBinding<int32_t(int32_t)> holder;
  MakeNamedFunctionCallable(holder, target, NameValue("Add"));
  EXPECT_FALSE(holder.UsesHeap());
  EXPECT_EQ(holder.Execute(5), 5);
  // Add runs again on the same object, so Total goes from 5 to 7.
  EXPECT_TRUE(holder.ExecuteIfBound(2));
  EXPECT_EQ(target->Total, 7);

  DelegateBinding<int32_t(int32_t)> missing;
  // An unknown name shows up only as a false from ExecuteIfBound.
  MakeNamedFunctionCallable(missing, target, NameValue("NoSuchFunction"));
  EXPECT_FALSE(missing.ExecuteIfBound(1));

  Destroy(target);
  CollectDestroyedObjects();
  EXPECT_FALSE(holder.ExecuteIfBound(1));
  EXPECT_TRUE(holder.GetInstanceBase()->IsStale());
}

}  // namespace
