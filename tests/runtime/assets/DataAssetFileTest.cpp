// The member readers the small data assets share: an absent member keeps its value, a wrong
// kind is refused with the member's name.
#include "runtime/assets/DataAssetFile.h"

#include <gtest/gtest.h>

namespace {

TEST(DataAssetFileTest, TrueOrFalseMembers) {
  struct Case {
    const char* json;
    bool read;
    bool value;
  };
  // Names compare exactly: in the third row the lowercase looping is another member and does not
  // override Looping.
  const Case cases[] = {
      {R"({})", true, true},  // kept
      {R"({"Looping": false})", true, false},
      {R"({"Looping": true, "looping": false})", true, true},
      {R"({"Looping": 1})", false, true},
      {R"({"Looping": "true"})", false, true},
      {R"({"Looping": null})", false, true},
  };
  for (const Case& c : cases) {
    // Starting from true, a false afterwards can only have been read from the file, and the
    // refused rows must leave true in place.
    bool value = true;
    std::string whyNot;
    EXPECT_EQ(ReadJsonBool(ParseJson(c.json), "Looping", value, whyNot), c.read) << c.json;
    EXPECT_EQ(value, c.value) << c.json;
    EXPECT_EQ(whyNot, c.read ? "" : "Looping is not true or false") << c.json;
  }
}

TEST(DataAssetFileTest, NumberMembersAtOrAboveTheMinimum) {
  struct Case {
    const char* json;
    bool read;
    float value;
  };
  const Case cases[] = {
      {R"({})", true, 7.0f},
      {R"({"Duration": 2})", true, 2.0f},
      {R"({"Duration": 0.5})", true, 0.5f},
      {R"({"Duration": 0})", true, 0.0f},
      {R"({"Duration": -1})", false, 7.0f},
      {R"({"Duration": "2"})", false, 7.0f},
  };
  for (const Case& c : cases) {
    // No row's JSON holds 7, so a 7 afterwards means the member was absent or refused and the
    // value was left alone.
    float value = 7.0f;
    std::string whyNot;
    // The minimum of 0 is inclusive: 0 is read and -1 is refused, and the refusal prints the
    // minimum with six decimals.
    EXPECT_EQ(ReadJsonNumber(ParseJson(c.json), "Duration", 0.0f, value, whyNot), c.read) << c.json;
    EXPECT_EQ(value, c.value) << c.json;
    EXPECT_EQ(whyNot, c.read ? "" : "Duration is not a number of 0.000000 or more") << c.json;
  }
}

}  // namespace
