/*
 * Checks that a screen message reaches the engine object and the log together, and that neither
 * gets it when the gate is closed or no engine is set. The fixture installs a recording engine and
 * a log sink, both of which keep what they are handed in vectors, and the tests compare those
 * vectors after calling ShowScreenMessage. The gate, the engine pointer and the sink list are
 * global, so TearDown puts them back after each test.
 */
#include "game/base/ShowScreenMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/engine/EngineObject.h"
#include "runtime/log/LogHub.h"
#include "runtime/object/Objects.h"

namespace {

struct HandedMessage {
  int32_t key;
  float seconds;
  uint32_t colour;
  std::u16string text;
  bool newestOnTop;
};

class MessageRecordingEngine : public EngineObject {
  GW_CLASS(MessageRecordingEngine, EngineObject)

 public:
  void AddOnScreenMessage(int32_t key, float seconds, uint32_t colour, const WideText& text, bool newestOnTop,
                          const float* scale) override {
    // The scale is only required to be there; its value is not recorded.
    EXPECT_NE(scale, nullptr);
    // The text is copied into its own string, so a record does not depend on the caller's text
    // living on.
    handed.push_back({key, seconds, colour, std::u16string(text.View()), newestOnTop});
  }
  std::vector<HandedMessage> handed;
};

class CapturingSink : public LogSink {
 public:
  void Write(std::u16string_view text, LogVerbosity, std::string_view category) override {
    // Lines of other categories are dropped, so the tests can compare the whole vector exactly.
    if (category == "LogScreenMessage") lines.emplace_back(text);
  }
  std::vector<std::u16string> lines;
};

class ShowScreenMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetLogHub()->EndBuffering();
    GetLogHub()->AddSink(&sink);
    engine = CreateObject<MessageRecordingEngine>();
    SetEngineObject(engine);
  }
  void TearDown() override {
    SetScreenMessagesEnabled(true);
    // The global pointer is cleared before the engine is destroyed below, so nothing can reach a
    // dead engine through it.
    SetEngineObject(nullptr);
    GetLogHub()->RemoveSink(&sink);
    Destroy(engine);
    CollectDestroyedObjects();
  }
  CapturingSink sink;
  MessageRecordingEngine* engine = nullptr;
};

TEST_F(ShowScreenMessageTest, LengthPicksTheDisplayTimeAndEveryMessageIsANewLine) {
  // The two lengths sit on either side of the limit: 49 characters get the short time, 50 the long
  // one.
  const std::u16string at49(49, u'x'), at50(50, u'x');
  ShowScreenMessage(ScreenMessageInfoColour, WideText(at49));
  ShowScreenMessage(ScreenMessageWarningColour, WideText(at50));
  ShowScreenMessage(ScreenMessageInfoColour, WideText());
  ASSERT_EQ(engine->handed.size(), 3u);
  EXPECT_EQ(engine->handed[0].seconds, ScreenMessageShortSeconds);
  EXPECT_EQ(engine->handed[1].seconds, ScreenMessageLongSeconds);
  EXPECT_EQ(engine->handed[2].seconds, ScreenMessageShortSeconds);
  for (const HandedMessage& m : engine->handed) {
    EXPECT_EQ(m.key, -1);
    EXPECT_TRUE(m.newestOnTop);
  }
  EXPECT_EQ(engine->handed[1].colour, ScreenMessageWarningColour);
  EXPECT_EQ(engine->handed[1].text, at50);
  // The empty message is logged too, as an empty line.
  EXPECT_EQ(sink.lines, (std::vector<std::u16string>{at49, at50, u""}));
}

TEST_F(ShowScreenMessageTest, AClosedGateOrNoEngineHandsNothingOnAndLogsNothing) {
  SetScreenMessagesEnabled(false);
  ShowScreenMessage(ScreenMessageInfoColour, u"gated");
  EXPECT_TRUE(engine->handed.empty());
  // The gate is opened again so that the missing engine alone can stop the second message.
  SetScreenMessagesEnabled(true);
  SetEngineObject(nullptr);
  ShowScreenMessage(ScreenMessageInfoColour, u"no engine");
  EXPECT_TRUE(engine->handed.empty());
  EXPECT_TRUE(sink.lines.empty());
}

}  // namespace
