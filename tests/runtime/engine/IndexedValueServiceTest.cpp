// The runtime's indexed value service keeps a state and a value for indices 0 and 1 only.
#include <gtest/gtest.h>

#include "runtime/engine/RuntimeOptionServices.h"

namespace {

TEST(IndexedValueService, IndicesZeroAndOneKeepWhatTheyAreGivenAndOthersStayEmpty) {
  SetRuntimeIndexedValue(0, 1, 2.5);
  SetRuntimeIndexedValue(1, 3, -4.0);
  // Neither 2 nor -1 has a slot, so both writes must be dropped. The reads below expect state 0
  // for index 2 and value 0.0 for index -1.
  SetRuntimeIndexedValue(2, 1, 9.0);
  SetRuntimeIndexedValue(-1, 1, 9.0);
  EXPECT_EQ(GetRuntimeIndexedState(0), 1);
  EXPECT_DOUBLE_EQ(GetRuntimeIndexedValue(0), 2.5);
  EXPECT_EQ(GetRuntimeIndexedState(1), 3);
  EXPECT_DOUBLE_EQ(GetRuntimeIndexedValue(1), -4.0);
  EXPECT_EQ(GetRuntimeIndexedState(2), 0);
  EXPECT_DOUBLE_EQ(GetRuntimeIndexedValue(-1), 0.0);
  // The slots outlive the test, so both go back to state 0 and value 0.0 for whatever runs next in
  // this process.
  SetRuntimeIndexedValue(0, 0, 0.0);
  SetRuntimeIndexedValue(1, 0, 0.0);
}

TEST(ModuleLookupService, AKeyAnswersItsBytesAndAnUnsetKeyNone) {
  EXPECT_TRUE(LookupRuntimeModule(u"Never/Set").empty());
  SetRuntimeModuleLookup(u"Some/Key", {3, 4});
  EXPECT_EQ(LookupRuntimeModule(u"Some/Key"), (std::vector<uint8_t>{3, 4}));
  EXPECT_TRUE(LookupRuntimeModule(u"some/key").empty()) << "keys are exact";
  // An empty byte list makes the key answer like one that was never set.
  SetRuntimeModuleLookup(u"Some/Key", {});
  EXPECT_TRUE(LookupRuntimeModule(u"Some/Key").empty());
}

}  // namespace
