// A command text runs the parameterless function its first word names, and nothing else.
#include <gtest/gtest.h>

#include "runtime/object/Objects.h"
#include "runtime/reflect/CallFunctionFromText.h"
#include "runtime/reflect/Describe.h"

namespace {

class TextCallTarget : public ObjectBase {
  GW_CLASS(TextCallTarget, ObjectBase)
 public:
  int32_t Rings = 0;
  int32_t Added = 0;
  void Ring() { ++Rings; }
  void Add(int32_t amount) { Added += amount; }
};

GW_DESCRIBE_CLASS(TextCallTarget, d) {
  GW_FUNCTION(d, Ring);
  GW_FUNCTION(d, Add, {"Amount"});
}

// Matching is on the whole first word: it is cut out of the text, looked up on the target, and run
// only if the function found takes no parameters.
TEST(CallFunctionFromText, OnlyAParameterlessFunctionNamedByTheFirstWordRuns) {
  auto* target = CreateObject<TextCallTarget>();
  // The two leading spaces are skipped and the word ends at the next space, so "Ring" is looked up
  // and the words after it do not matter.
  EXPECT_TRUE(CallFunctionFromText(target, WideText(u"  Ring and more words"), nullptr, nullptr, false));
  EXPECT_EQ(target->Rings, 1);
  struct Case {
    const char16_t* text;
  };
  // None of these runs anything: the first two hold no word, "Missing" names no function, "Add"
  // takes a parameter, and "Rin" is only a prefix of a known name.
  for (const Case& c : {Case{u""}, Case{u"   "}, Case{u"Missing"}, Case{u"Add 5"}, Case{u"Rin"}}) {
    EXPECT_FALSE(CallFunctionFromText(target, WideText(c.text), nullptr, nullptr, true)) << "'" << WideText(c.text).ToUtf8() << "'";
  }
  EXPECT_EQ(target->Rings, 1);
  EXPECT_EQ(target->Added, 0) << "arguments are not read from the text";
  // A null target gives false even though the text names a real function.
  EXPECT_FALSE(CallFunctionFromText(nullptr, WideText(u"Ring"), nullptr, nullptr, false));
}

}  // namespace
