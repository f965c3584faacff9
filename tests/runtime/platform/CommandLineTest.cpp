/*
 * Checks that UTF-8 arguments joined into one UTF-16 command line come back unchanged when it is
 * split, and that switches can be looked up in such a line. The round trips feed
 * BuildCommandLine's output to TokenizeCommandLine, so no particular quoting style is fixed. The
 * last test writes a stored line shared by the whole process.
 */
#include "runtime/platform/CommandLine.h"

#include "core/TextEncoding.h"

#include <gtest/gtest.h>

TEST(CommandLineTest, ArgumentsRoundTripThroughBuildAndTokenize) {
  // The empty argument must come back as an empty token, or every later index would shift by one.
  const std::vector<std::string> arguments = {
      "/opt/grid walk/gridwalk", "-console", "", "with space", "quote\"inside", "back\\slash", "end\\",
      "\\\"", "tab\there", "-data-dir=/a b/c", "ü-ñ"};
  const std::u16string line = BuildCommandLine(arguments);
  const auto tokens = TokenizeCommandLine(line);
  ASSERT_EQ(tokens.size(), arguments.size());
  for (size_t i = 0; i < arguments.size(); ++i) EXPECT_EQ(Utf16ToUtf8(tokens[i]), arguments[i]) << i;
}

TEST(CommandLineTest, StrayBytesStayMarkedAndNeverPassForAReplacementCharacter) {
  // A byte that is not valid UTF-8 becomes 0xDC00 plus its value: 0xE9 gives 0xDCE9. The cut-off
  // four-byte sequence gives one mark for each of its three bytes.
  const auto tokens =
      TokenizeCommandLine(BuildCommandLine({"caf\xE9", "caf\xC3\xA9", "\xF0\x9F\x98", "x\xEF\xBF\xBD"}));
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(tokens[0], (std::u16string{u'c', u'a', u'f', char16_t(0xDCE9)}));
  EXPECT_EQ(tokens[1], u"caf\u00E9");
  EXPECT_EQ(tokens[2], (std::u16string{char16_t(0xDCF0), char16_t(0xDC9F), char16_t(0xDC98)}));
  EXPECT_EQ(tokens[3], u"x\uFFFD");  // a real replacement character is just that
  // Tokens already in UTF-16 go through unchanged, marks included.
  EXPECT_EQ(TokenizeCommandLine(BuildCommandLine(tokens)), tokens);
}

TEST(CommandLineTest, SkipProgramPathPointsIntoTheSameText) {
  const std::u16string line = BuildCommandLine({"/path with space/gridwalk", "-console", "-frames=5"});
  const char16_t* args = SkipProgramPath(line.c_str());
  EXPECT_GE(args, line.c_str());
  EXPECT_LT(args, line.c_str() + line.size());
  EXPECT_EQ(std::u16string(args), u"-console -frames=5");
  // With no arguments the result points at the terminator, so it can still be read as an empty
  // string.
  const std::u16string alone = u"gridwalk";
  EXPECT_EQ(*SkipProgramPath(alone.c_str()), u'\0');
}

TEST(CommandLineTest, SwitchesAndValuesIgnoreCaseAndNeedTheDash) {
  const std::u16string line = u"prog -Console word -frames=5 -fixed-dt= \"-data-dir=/x y\" console";
  EXPECT_TRUE(HasSwitch(line, u"console"));
  EXPECT_FALSE(HasSwitch(line, u"word"));
  EXPECT_FALSE(HasSwitch(line, u"frames"));  // only "-frames=5" is given
  std::u16string value;
  EXPECT_TRUE(GetSwitchValue(line, u"FRAMES", value));
  EXPECT_EQ(value, u"5");
  EXPECT_TRUE(GetSwitchValue(line, u"fixed-dt", value));
  EXPECT_EQ(value, u"");
  EXPECT_TRUE(GetSwitchValue(line, u"data-dir", value));
  EXPECT_EQ(value, u"/x y");
  EXPECT_FALSE(GetSwitchValue(line, u"seconds", value));
}

TEST(CommandLineTest, RuntimeStoreRefusesOversizedOrNulTextAndKeepsTheOld) {
  ASSERT_TRUE(SetRuntimeCommandLine(u"-console"));
  EXPECT_FALSE(SetRuntimeCommandLine(std::u16string(kMaxRuntimeCommandLine + 1, u'a')));
  // The explicit length 3 keeps the NUL inside the text; without it the string would end after
  // "a".
  EXPECT_FALSE(SetRuntimeCommandLine(std::u16string(u"a\0b", 3)));
  EXPECT_EQ(GetRuntimeCommandLine(), u"-console");
  EXPECT_TRUE(SetRuntimeCommandLine(std::u16string(kMaxRuntimeCommandLine, u'a')));
}
