/*
 * Parses scripted input and checks what comes of it: key and axis events that are applied to a
 * player input frame by frame, commands that are kept apart from them, or an error naming the
 * source and line. A script is taken or refused as a whole, so one bad line leaves the feed empty.
 * Text from the script that appears in an error is escaped and cut.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/input/PlayerInput.h"
#include "runtime/input/ScriptedInput.h"
#include "runtime/object/Objects.h"

namespace {

TEST(ScriptedInputTest, EventsReachThePlayerOnTheirFrameInFileOrder) {
  ScriptedInputFeed feed;
  std::string error;
  ASSERT_TRUE(feed.Parse("# a comment line\n\n2 SpaceBar 1   # jump\n2 GamepadLeftX -0.5\n4 SpaceBar 0\n4 W 1", "s.txt",
                         error))
      << error;
  ASSERT_EQ(feed.Events().size(), 4u);
  // Lines count from 1 and include comments and blanks: the comment is 1, the blank 2, SpaceBar 3
  // and GamepadLeftX 4.
  EXPECT_EQ(feed.Events()[1].line, 4);

  auto* input = CreateObject<PlayerInput>(GetTemporaryPackage());
  // Indexed by the frame number, 1 to 5, so slot 0 stays unused.
  bool pressedOn[6] = {};
  for (uint64_t frame = 1; frame <= 5; ++frame) {
    // The frame's events go in before BeginFrame, so that they already show in the state read for
    // that same frame.
    feed.ApplyFrame(frame, *input);
    input->BeginFrame();
    pressedOn[frame] = input->IsPressed(NameValue("SpaceBar"));
    if (frame == 2) {
      EXPECT_EQ(input->GetKeyValue(NameValue("GamepadLeftX")), -0.5f);
    }
    if (frame == 4) {
      EXPECT_TRUE(input->IsReleased(NameValue("SpaceBar")));
      EXPECT_TRUE(input->IsPressed(NameValue("W"))) << "the last line needs no line end";
    }
  }
  EXPECT_FALSE(pressedOn[1]);
  EXPECT_TRUE(pressedOn[2]);
  // IsPressed tells of the frame in which the key went down, not that it is held: the key comes up
  // on frame 4, yet frame 3 answers false.
  EXPECT_FALSE(pressedOn[3]);
  Destroy(input);
  CollectDestroyedObjects();
}

TEST(ScriptedInputTest, ABadLineRefusesTheFileNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"1 SpaceBar 1\n2 SpaceBar\n", "s.txt:2: expected FRAME KEY-OR-AXIS VALUE"},
      {"1 SpaceBar 1 extra\n", "s.txt:1: expected"},
      {"# c\nx SpaceBar 1\n", "s.txt:2: frame \"x\""},
      {"0 SpaceBar 1\n", "s.txt:1: frame \"0\""},
      {"-3 SpaceBar 1\n", "s.txt:1: frame \"-3\""},
      {"1 NoSuchKey 1\n", "s.txt:1: \"NoSuchKey\" is not a key or axis name"},
      {"1 MouseX lots\n", "s.txt:1: value \"lots\""},
      {"1 MouseX nan\n", "s.txt:1: value \"nan\""},
      {"1 SpaceBar 0.5\n", "s.txt:1: a button takes 1 (down) or 0 (up)"},
      {"5 SpaceBar 1\n\n3 SpaceBar 0\n", "s.txt:3: frame 3 comes after frame 5"},
  };
  for (const Case& c : cases) {
    ScriptedInputFeed feed;
    std::string error;
    EXPECT_FALSE(feed.Parse(c.text, "s.txt", error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    EXPECT_TRUE(feed.IsEmpty()) << "a refused file gives no events";
  }
}

TEST(ScriptedInputTest, FieldsInAnErrorAreQuotedAndCut) {
  struct Case {
    std::string text;
    const char* shown;  // how the field appears in the error
  };
  // 2u << 20 is 2097152 digits; with the x in front the field has the 2097153 bytes that the last
  // case expects.
  const std::string huge(2u << 20, '7');
  const Case cases[] = {
      {"1 \x1b[2J\x1b[1;1HInfo:forged 1\n", "\"\\u001b[2J\\u001b[1;1HInfo:forged\" is not a key"},
      {"1 Space\xe2\x80\xae" "raBecaps 1\n", "\"Space\\u202eraBecaps\" is not a key"},
      {"1 MouseX 1\x1b[2J\n", "value \"1\\u001b[2J\""},
      {"x\x1b 1 1\n", "frame \"x\\u001b\""},
      {"1 SpaceBar 0." + huge + "\n", "not \"0.777"},
      {"1 MouseX x" + huge + "\n", "(2097153 bytes)"},
  };
  for (const Case& c : cases) {
    ScriptedInputFeed feed;
    std::string error;
    EXPECT_FALSE(feed.Parse(c.text, "s.txt", error));
    // The output of a failed expectation is cut as well, since an uncut message could run to
    // millions of characters.
    EXPECT_NE(error.find(c.shown), std::string::npos) << error.substr(0, 200);
    // The raw bytes may not appear anywhere in the message, not just outside the quoted field.
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << error.substr(0, 200);
    EXPECT_EQ(error.find("\xe2\x80\xae"), std::string::npos) << error.substr(0, 200);
    EXPECT_LT(error.size(), 200u) << "a long field is cut";
  }
}

TEST(ScriptedInputTest, CommandLinesKeepTheirTextAndTheFrameOrder) {
  ScriptedInputFeed feed;
  std::string error;
  // A command keeps its text after the cmd word, without the trailing comment and the blanks
  // before it. Tabs separate fields as blanks do.
  ASSERT_TRUE(feed.Parse("1 SpaceBar 1\n2 cmd AddDebugTextEntry \"two  words\"  # note\n2\tcmd\tBumpProgressCounter\n3 W 1",
                         "s.txt", error))
      << error;
  ASSERT_EQ(feed.Commands().size(), 2u);
  EXPECT_EQ(feed.Commands()[0].frame, 2u);
  EXPECT_EQ(feed.Commands()[0].text, "AddDebugTextEntry \"two  words\"") << "blanks inside a quote stay";
  EXPECT_EQ(feed.Commands()[0].line, 2);
  EXPECT_EQ(feed.Commands()[1].text, "BumpProgressCounter");
  EXPECT_EQ(feed.Events().size(), 2u) << "command lines are not key events";
  EXPECT_EQ(feed.Source(), "s.txt");

  struct Case {
    std::string text;
    const char* error;
  };
  // Commands and key events share one frame order, so either kind is refused when it follows a
  // later frame of the other. The command of the last case is "Foo " and 5000 letters, 5004 bytes
  // against a limit of 1024.
  const Case cases[] = {
      {"1 cmd\n", "s.txt:1: expected FRAME cmd NAME ARG ..."},
      {"x cmd Foo\n", "s.txt:1: frame \"x\""},
      {"4 W 1\n3 cmd Foo\n", "s.txt:2: frame 3 comes after frame 4"},
      {"3 cmd Foo\n2 W 1\n", "s.txt:2: frame 2 comes after frame 3"},
      {"1 cmd Foo " + std::string(5000, 'a') + "\n", "bytes) is longer than 1024 bytes"},
  };
  for (const Case& c : cases) {
    // The feed still holds the events and commands of the good script at first, so a refused parse
    // must also clear what an earlier one left.
    EXPECT_FALSE(feed.Parse(c.text, "s.txt", error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error.substr(0, 200);
    EXPECT_LT(error.size(), 200u);
    EXPECT_TRUE(feed.IsEmpty());
  }
}

TEST(ScriptedInputTest, AFileThatCannotBeReadIsRefused) {
  ScriptedInputFeed feed;
  std::string error;
  EXPECT_FALSE(feed.LoadFile("/nonexistent/script.txt", error));
  EXPECT_NE(error.find("/nonexistent/script.txt:0:"), std::string::npos) << error;
  EXPECT_FALSE(feed.LoadFile("/tmp", error)) << "a folder is not a script";
}

}  // namespace
