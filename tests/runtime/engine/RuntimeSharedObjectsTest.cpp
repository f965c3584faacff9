/*
 * Checks who keeps the runtime's shared object alive. Making one leaves the caller's holder empty
 * and the registry with the single strong reference, and making another pushes the older one out.
 * The registry lives on between the tests, so the second test watches whatever object it finds
 * there.
 */
#include "runtime/engine/RuntimeSharedObjects.h"

#include <gtest/gtest.h>

#include "runtime/modules/RuntimeEvents.h"

TEST(RuntimeSharedObjectsTest, MakeSharedFastLeavesTheRegistryAsTheOnlyHolder) {
  SharedHolder<RuntimeSharedObject> out;
  MakeSharedFast(out);
  EXPECT_FALSE(out);
  // This is a reference to the registry's own holder; a copy would raise the strong count to 2.
  const SharedHolder<RuntimeSharedObject>& kept = RuntimeSharedObjects::Get().GetKept();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept.GetController()->GetStrongCount(), 1);
  EXPECT_EQ(kept.GetController()->GetWeakCount(), 1);
  EXPECT_EQ(kept->bytes[0] | kept->bytes[191], 0);

  // A newer object replaces it: the old one is destroyed, its controller stays for an observer.
  WeakSharedHolder<RuntimeSharedObject> first(kept);
  MakeSharedFast(out);
  EXPECT_TRUE(first.IsExpired());
  EXPECT_FALSE(first.Lock());
  EXPECT_NE(RuntimeSharedObjects::Get().GetKept().Get(), nullptr);
}

TEST(RuntimeSharedObjectsTest, TheStartupHandlerMakesOneObjectPerEngineInitialisation) {
  AddSharedObjectStartupHandler();
  AddSharedObjectStartupHandler();  // added once however often the start-up runs
  // A weak holder watches the old object without keeping it alive; a strong one would prevent the
  // expiry expected below.
  WeakSharedHolder<RuntimeSharedObject> before(RuntimeSharedObjects::Get().GetKept());
  BroadcastRuntimeEvent(RuntimeEvent::EngineInitialised);
  const SharedHolder<RuntimeSharedObject>& kept = RuntimeSharedObjects::Get().GetKept();
  ASSERT_TRUE(kept);
  EXPECT_TRUE(before.IsExpired());
  EXPECT_EQ(kept.GetController()->GetStrongCount(), 1);
}
