// The actor dump: one line per live actor, its name, class and location with one decimal.
#include "runtime/world/ActorDumpSwitch.h"

#include <gtest/gtest.h>

#include "tests/support/PhysicsTestLevel.h"

TEST(ActorDump, OneLinePerLiveActorWithOneDecimal) {
  PhysicsTestLevel test;
  Actor* a = test.AddBox(Vector3(1.25f, -2.0f, 300.04f), Vector3(10, 10, 10));
  Actor* gone = test.AddBox(Vector3(5, 5, 5), Vector3(10, 10, 10));
  gone->Destroy();
  const std::string dump = FormatActorDump(test.world());
  const std::string line = a->GetName().ToNarrowString() + " TestBoxActor 1.2 -2.0 300.0\n";
  EXPECT_NE(dump.find(line), std::string::npos) << dump;
  EXPECT_EQ(dump.find(gone->GetName().ToNarrowString() + " "), std::string::npos) << dump;
  EXPECT_EQ(FormatActorDump(test.world()), dump) << "the same world gives the same text";
}
