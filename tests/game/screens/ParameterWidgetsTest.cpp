// The parameter setters as the script calls them (by name): every argument lands in its member.
#include "game/screens/ParameterWidgets.h"

#include <gtest/gtest.h>

#include "runtime/object/Objects.h"
#include "runtime/reflect/ProcessEvent.h"

namespace {

// The arguments are passed by type through a lookup by name, so their widths are spelled out to
// match the setter. Within each call every value is different, so two swapped arguments would
// show.
TEST(ParameterWidgetsTest, TheScriptsArgumentsLandInTheirMembersInOrder) {
  auto* a = CreateObject<ParameterWidgetA>(nullptr, NameValue("ParametersA"));
  CallFunctionByName<void>(a, NameValue("SetParameters"), 1.5f, 2.5f, uint64_t{0x1122334455667788}, int32_t{-3},
                           int32_t{4}, 5.5f, 6.5f, 7.5f);
  // These fractions are exact in binary, so plain equality is enough.
  EXPECT_EQ(a->FirstFloat, 1.5f);
  EXPECT_EQ(a->SecondFloat, 2.5f);
  // The value needs more than 32 bits, so a narrowed argument would lose its upper half.
  EXPECT_EQ(a->Value, uint64_t{0x1122334455667788});
  EXPECT_EQ(a->FirstInt, -3);
  EXPECT_EQ(a->SecondInt, 4);
  EXPECT_EQ(a->ThirdFloat, 5.5f);
  EXPECT_EQ(a->FourthFloat, 6.5f);
  EXPECT_EQ(a->FifthFloat, 7.5f);
  EXPECT_EQ(a->Applied, 1);

  auto* b = CreateObject<ParameterWidgetB>(nullptr, NameValue("ParametersB"));
  CallFunctionByName<void>(b, NameValue("SetParameters"), uint64_t{11}, uint8_t{2}, uint64_t{33}, 4.5f, uint8_t{5},
                           uint64_t{66});
  EXPECT_EQ(b->FirstValue, 11u);
  EXPECT_EQ(b->FirstByte, 2);
  EXPECT_EQ(b->SecondValue, 33u);
  EXPECT_EQ(b->FloatValue, 4.5f);
  EXPECT_EQ(b->SecondByte, 5);
  EXPECT_EQ(b->ThirdValue, 66u);
  // Both objects were created without an owner, so the test destroys them itself.
  Destroy(a);
  Destroy(b);
}

}  // namespace
