// A class described in two places: its own block and a further one from another layer. Both
// blocks' functions are found and called by name.
#include "runtime/reflect/DescribeMore.h"

#include <gtest/gtest.h>

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ProcessEvent.h"

namespace {

class LowerLibrary : public ObjectBase {
  GW_CLASS(LowerLibrary, ObjectBase)
 public:
  static int32_t Twice(int32_t value) { return value * 2; }
};

// A type only the "upper layer" knows.
struct UpperRecord {
  int32_t Value = 0;
};

int32_t ReadUpperRecord(int32_t value, UpperRecord& out) {
  out.Value = value + 1;
  return out.Value;
}

}  // namespace

GW_DESCRIBE_STRUCT(UpperRecord, d) { d.Member("Value", &UpperRecord::Value); }

GW_DESCRIBE_CLASS(LowerLibrary, d) { d.Function("Twice", &LowerLibrary::Twice, {"Value"}); }

GW_DESCRIBE_CLASS_MORE(LowerLibrary, d) { d.Function("ReadUpperRecord", &ReadUpperRecord, {"Value", "Out"}); }

GW_DESCRIBE_CLASS_MORE(LowerLibrary, d) { d.Event<void()>("OnUpperReady"); }

namespace {

TEST(DescribeMore, TheFurtherBlocksAddTheirFunctionsToTheClassesOwn) {
  ClassRecord* cls = LowerLibrary::StaticClass();
  const FunctionDescriptor* own = FindFunctionByName(cls, NameValue("Twice"));
  const FunctionDescriptor* more = FindFunctionByName(cls, NameValue("ReadUpperRecord"));
  ASSERT_NE(own, nullptr);
  ASSERT_NE(more, nullptr);
  EXPECT_NE(FindFunctionByName(cls, NameValue("OnUpperReady")), nullptr) << "every further block runs";

  auto* library = CreateObject<LowerLibrary>();
  EXPECT_EQ(CallFunctionByName<int32_t>(library, NameValue("Twice"), 4), 8);
  UpperRecord record;
  EXPECT_EQ(CallFunctionByName<int32_t>(library, NameValue("ReadUpperRecord"), 6, record), 7);
  EXPECT_EQ(record.Value, 7) << "the out parameter comes back";
}

}  // namespace
