// Object reference members of placed actors that name another placed actor of the same level
// file: set after every actor is placed (so forward names work), checked against the member's
// class, and refused for members of other kinds and for names placed nowhere.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/LevelFile.h"
#include "tests/runtime/world/WorldTestActors.h"
#include "tests/support/ScopedDataFolder.h"
#include "tests/support/TestWorld.h"

using namespace worldtest;
using testing::HasSubstr;

namespace {

// The three members cover the cases a reference entry can meet: Partner takes any Actor, Recorder
// takes only the narrower RecordingActor, and Weight is a plain number that can't refer to
// anything. The references are weak, so an actor that names another doesn't own it.
class LinkTestActor : public Actor {
  GW_CLASS(LinkTestActor, Actor)
 public:
  WeakObjectPtr<Actor> Partner;
  WeakObjectPtr<RecordingActor> Recorder;
  float Weight = 0.0f;
};

}  // namespace

// The strings registered here are the keys that the JSON below uses under "members". Renaming one
// means changing the level text and the expected problem messages with it.
GW_DESCRIBE_CLASS(LinkTestActor, d) {
  d.Member("Partner", &LinkTestActor::Partner).Member("Recorder", &LinkTestActor::Recorder).Member("Weight", &LinkTestActor::Weight);
}

namespace {

// Searches only the persistent level, so an actor of a streamed level would not be found. The
// tests assert the result before they dereference it.
template <class T>
T* Named(TestWorld& test, const char16_t* name) {
  return CastObject<T>(FindObjectByName(name, test.world().GetPersistentLevel()));
}

TEST(LevelFileActorReference, AMemberNamesAPlacedActorEvenOnePlacedAfterIt) {
  ScopedDataFolder data;
  data.Write("levels/Links.json", R"({
    "actors": [
      { "class": "LinkTestActor", "name": "First", "members": { "Partner": { "actor": "Second" } } },
      { "class": "RecordingActor", "name": "Second" },
      { "class": "LinkTestActor", "name": "Third",
        "members": { "Partner": { "actor": "First" }, "Recorder": { "actor": "Second" } } }
    ]
  })");
  // The world loads the level while it is constructed, so the file has to be written first.
  TestWorld test(u"Links");
  EXPECT_EQ(test.loadedActors, 3);
  EXPECT_TRUE(test.problems.empty()) << test.problems.front();
  auto* first = Named<LinkTestActor>(test, u"First");
  auto* second = Named<RecordingActor>(test, u"Second");
  auto* third = Named<LinkTestActor>(test, u"Third");
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(first->Partner.Get(), second) << "named before it was placed";
  EXPECT_EQ(third->Partner.Get(), first);
  EXPECT_EQ(third->Recorder.Get(), second);
}

TEST(LevelFileActorReference, BadNamesAndMembersAreReportedAndTheActorsStillLoad) {
  ScopedDataFolder data;
  // Each reference of A fails for its own reason: Nobody is not placed, B is a PlainActor where a
  // RecordingActor is needed, and Weight is a float. C gives the number 3 where a name belongs.
  data.Write("levels/BadLinks.json", R"({
    "actors": [
      { "class": "LinkTestActor", "name": "A",
        "members": { "Partner": { "actor": "Nobody" }, "Recorder": { "actor": "B" }, "Weight": { "actor": "B" } } },
      { "class": "PlainActor", "name": "B" },
      { "class": "LinkTestActor", "name": "C", "members": { "Partner": { "actor": 3 } } }
    ]
  })");
  TestWorld test(u"BadLinks");
  EXPECT_EQ(test.loadedActors, 3);
  // Joining the problems lets the checks below hold in whatever order they were reported.
  std::string all;
  for (const std::string& problem : test.problems) all += problem + "\n";
  EXPECT_THAT(all, HasSubstr("'members.Partner': names no placed actor 'Nobody'"));
  EXPECT_THAT(all, HasSubstr("'members.Recorder': the placed actor 'B' is of class PlainActor"));
  EXPECT_THAT(all, HasSubstr("'members.Weight': only an object reference member can name a placed actor"));
  EXPECT_THAT(all, HasSubstr("actor 2 'C': field 'members.Partner': expects {\"actor\""));
  auto* a = Named<LinkTestActor>(test, u"A");
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->Partner);
  EXPECT_FALSE(a->Recorder) << "a wrong class is not set";
}

}  // namespace
