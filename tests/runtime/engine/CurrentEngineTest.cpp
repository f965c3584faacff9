// The current engine is kept in a plain global; freeing that engine must clear it.
#include <gtest/gtest.h>

#include "runtime/engine/EngineObject.h"
#include "runtime/object/Objects.h"

namespace {

TEST(CurrentEngineTest, AFreedEngineIsNoLongerCurrentAndAnotherFreedOneLeavesTheCurrentAlone) {
  // Kept so that the engine that was current before this test can be put back at the end.
  EngineObject* previous = GetEngineObject();
  auto* engine = CreateObject<EngineObject>(GetTemporaryPackage());
  SetEngineObject(engine);
  Destroy(engine);
  CollectDestroyedObjects();
  EXPECT_EQ(GetEngineObject(), nullptr);

  auto* current = CreateObject<EngineObject>(GetTemporaryPackage());
  SetEngineObject(current);
  auto* other = CreateObject<EngineObject>(GetTemporaryPackage());
  Destroy(other);
  CollectDestroyedObjects();
  EXPECT_EQ(GetEngineObject(), current);

  // Put back before current is freed. By then current is no longer the engine in the global, so
  // freeing it must leave previous in place.
  SetEngineObject(previous);
  Destroy(current);
  CollectDestroyedObjects();
  EXPECT_EQ(GetEngineObject(), previous);
}

}  // namespace
