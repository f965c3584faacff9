// The later gameplay functions of the script library: hex texts, the hint shown four times over
// the save's life, the option-level popup's threshold and the progress-byte test.
#include "game/library/GameplayLibraryFunctions.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/central/CentralAccess.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/config/ConfigStore.h"
#include "tests/support/HubTestFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

namespace {

using F = GameplayLibraryFunctions;

// Digits pair up from the right, so an odd number of them leaves the first digit alone in its
// byte: "abc" gives 0A BC, and "0A1g2" stops at g and turns 0A1 into 00 A1. A text with no leading
// digit gives no bytes.
TEST(GameplayLibraryFunctions, HexTextsDecodeUpToTheFirstCharacterThatIsNoDigit) {
  struct Case {
    const char16_t* text;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {u"abc", {0x0A, 0xBC}},  {u"FF", {0xFF}},         {u"", {}},
      {u"0A1g2", {0x00, 0xA1}}, {u"zz12", {}},          {u"12 34", {0x12}},
      {u"aBcD", {0xAB, 0xCD}},  {u"7", {0x07}},
  };
  for (const Case& c : cases) {
    DynamicArray<uint8_t> out;
    out.Add(0x55);  // replaced, not appended to
    const int32_t n = F::HexTextToBytes(WideText(c.text), out);
    // An assertion rather than an expectation, because the loop below uses n to index both arrays.
    ASSERT_EQ(n, static_cast<int32_t>(c.bytes.size()));
    for (int32_t i = 0; i < n; ++i) EXPECT_EQ(out[i], c.bytes[static_cast<size_t>(i)]) << i;
  }
}

class LaterFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    hub = StartRecordingHub(test, config.Path(), u"Start");
    ASSERT_NE(hub, nullptr);
    context = test.Spawn<Actor>();
  }
  // Runs before the members are destroyed, so the config store goes while its directory still
  // exists.
  void TearDown() override { DeleteConfigStore(); }
  GameStateManager& Manager() { return *GetGameStateManager(context); }

  // Members are destroyed in reverse order, so the world declared after this directory is gone
  // before the directory is. Keep it first.
  TempDir config{"gw-laterfunctions"};
  TestWorld test;
  TravelRecordingHub* hub = nullptr;
  Actor* context = nullptr;
};

TEST_F(LaterFunctions, TheHintShowsFourTimesOverTheLifeOfTheSave) {
  int shown = 0;
  // Eight calls are twice the allowance, so a sum of 4 shows that the later calls are refused. The
  // option level doubles as the counter, which is why it also ends at 4.
  for (int i = 0; i < 8; ++i) shown += F::ShowHintOnce(context) ? 1 : 0;
  EXPECT_EQ(shown, 4);
  EXPECT_EQ(Manager().GetOptionLevel2(), 4);
  EXPECT_FALSE(F::ShowHintOnce(nullptr));
}

TEST_F(LaterFunctions, TheOptionLevelRisesOnlyBelowTheThreshold) {
  Manager().SetOptionLevel2(2);
  // The second argument is the new level, the third the threshold. A level of 2 is not below 2 and
  // stays; against a threshold of 3 it is below and becomes 4.
  EXPECT_FALSE(F::RaiseOptionLevelIfBelow(context, 4, 2)) << "at the threshold";
  EXPECT_EQ(Manager().GetOptionLevel2(), 2);
  EXPECT_TRUE(F::RaiseOptionLevelIfBelow(context, 4, 3));
  EXPECT_EQ(Manager().GetOptionLevel2(), 4);
}

TEST_F(LaterFunctions, OnlyProgressBytesZeroToSevenCount) {
  TwoTrackProgressRecord& record = Manager().GetSaveData()->TrackProgress;
  EXPECT_FALSE(F::HasAnyProgressByte(context));
  // 8 is the first value outside the range and 200 lies far beyond it. Both are in the record and
  // still do not count, until 7, the last value inside, is added.
  AddProgressByte(record, 8);
  AddProgressByte(record, 200);
  EXPECT_FALSE(F::HasAnyProgressByte(context));
  AddProgressByte(record, 7);
  EXPECT_TRUE(F::HasAnyProgressByte(context));
}

}  // namespace
