// SpawnFromTemplates: one more copy of a stored level in the world, by a path of plain names.
#include <gtest/gtest.h>

#include "game/base/SpawnFromTemplates.h"
#include "runtime/world/StreamingLevel.h"
#include "tests/support/TestWorld.h"

namespace {

// Two copies of one level share the levelName "Cell" and differ in their unique names, which join
// the level's name, "_Serial_" and the number passed in: 3 gives Cell_Serial_3.
TEST(SpawnFromTemplatesTest, CopiesOfALevelGetUniqueNamesAndTheirPlaceAndStreamIn) {
  TestWorld test;
  test.BeginPlay();
  World& world = test.world();
  auto* a = CastObject<StreamingLevel>(
      SpawnFromTemplates(&world, WideText(u"tiles"), WideText(u"Cell"), 3, Vector3(1000, 2000, 40000), Rotation()));
  auto* b = CastObject<StreamingLevel>(
      SpawnFromTemplates(&world, WideText(u"tiles"), WideText(u"Cell"), 4, Vector3(5000, 2000, 40000), Rotation(0, 90, 0)));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->GetUniqueName(), NameValue(u"Cell_Serial_3"));
  EXPECT_EQ(b->GetUniqueName(), NameValue(u"Cell_Serial_4"));
  EXPECT_EQ(a->levelName, b->levelName);
  EXPECT_EQ(a->levelName, NameValue(u"Cell"));
  EXPECT_TRUE(a->isInstance);
  EXPECT_EQ(a->flags & 0x20u, 0x20u);
  EXPECT_EQ(b->transform.GetLocation(), Vector3(5000, 2000, 40000));
  // Loading is checked only after four ticks; the test does not ask that the spawn call itself
  // finish it.
  test.Tick(0.016f, 4);
  EXPECT_TRUE(a->IsLoaded());
  EXPECT_TRUE(b->IsLoaded());
}

TEST(SpawnFromTemplatesTest, NoWorldABadPathOrAMissingLevelMakesNothing) {
  TestWorld test;
  World& world = test.world();
  // Counted before the failing calls, so the last check also catches a level that was added
  // although null was returned.
  const size_t before = world.GetStreamingLevels().size();
  EXPECT_EQ(SpawnFromTemplates(nullptr, WideText(u"tiles"), WideText(u"Cell"), 1, Vector3(), Rotation()), nullptr);
  // A context that is not null but was created without a world.
  ObjectBase* outside = CreateObject<ObjectBase>();
  EXPECT_EQ(SpawnFromTemplates(outside, WideText(u"tiles"), WideText(u"Cell"), 1, Vector3(), Rotation()), nullptr);
  Destroy(outside);
  // Only the first pair names its type; the others convert to it. They try a missing level, a
  // parent folder, a path inside the level name, an empty folder and an absolute one.
  for (auto [folder, level] : {std::pair{u"tiles", u"NoSuchPiece"}, {u"..", u"Cell"}, {u"tiles", u"../levels/Start"},
                               {u"", u"Cell"}, {u"/etc", u"passwd"}}) {
    EXPECT_EQ(SpawnFromTemplates(&world, WideText(folder), WideText(level), 1, Vector3(), Rotation()), nullptr);
  }
  EXPECT_EQ(world.GetStreamingLevels().size(), before) << "nothing was added to the world's list";
}

}  // namespace
