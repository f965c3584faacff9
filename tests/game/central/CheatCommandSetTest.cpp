// The debug command set: made by the player's control, run by name with read arguments, editing
// the save data through the hub's state manager.
#include "game/central/CheatCommandSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/central/PlayerScreenOverlay.h"
#include "game/central/RulesBase.h"
#include "game/central/CentralAccess.h"
#include "game/central/ProgressCatalog.h"
#include "game/characters/PlayerCharacterMain.h"
#include "game/characters/UntargetedPlayerCharacter.h"
#include "game/framework/HeldObjectComponent.h"
#include "game/framework/HoldableActor.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "game/state/SaveKindEntry.h"
#include "game/state/TwoTextEntry.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/engine/DebugCommandSwitch.h"
#include "runtime/input/ScriptedInput.h"
#include "runtime/object/Objects.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/RoundVolume.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/LogCapture.h"

namespace {

// Rules that refuse debug commands to every control.
class RefusingRules : public RulesBase {
  GW_CLASS(RefusingRules, RulesBase)
 public:
  bool AllowsDebugCommands(const PlayerControl*) const override { return false; }
};

}  // namespace

// The describe macro stands outside the anonymous namespace, which is closed above and opened
// again below for it. The class adds no members to describe, so the body only marks `d` as used.
GW_DESCRIBE_CLASS(RefusingRules, d) { (void)d; }

namespace {

// Each test gets its own fixture, so the world, its control and its save data start fresh. The
// three raw pointers are borrowed from objects reached through `w` and stay null until SetUp has
// found them.
class CheatCommandSetTest : public ::testing::Test {
 protected:
  // The rules object has to be in place before the set is made: an unforced CreateCheatCommandSet
  // asks the rules and makes nothing when the world has none. Each pointer is asserted before the
  // next step uses it, and a fatal failure here keeps the test body from running on a null.
  void SetUp() override {
    ASSERT_NE(w.control, nullptr);
    w.test.world().SetRulesObject(w.test.Spawn<RulesBase>());
    w.control->CreateCheatCommandSet(false);
    set = CastObject<CheatCommandSet>(w.control->GetDebugCommandSet());
    ASSERT_NE(set, nullptr);
    manager = w.hub->GetGameStateManager();
    ASSERT_NE(manager, nullptr);
    data = manager->GetSaveData();
    ASSERT_NE(data, nullptr);
  }
  // Runs the command text and answers whether it asked for a save (the throttle holds a request
  // made right after a save as pending).
  bool Run(std::u16string_view text) {
    // Saving first also clears a request left by an earlier Run, so the answer belongs to this
    // command alone. Without it a command that asks for no save would seem to ask for one when it
    // follows a command that does.
    manager->SaveNow();
    std::string error;
    // A text that cannot be read or run fails the test here with its error. A false answer from
    // Run therefore means that the command ran and asked for no save, not that it was refused.
    EXPECT_TRUE(RunDebugCommandText(set, text, error)) << error;
    return manager->IsSavePending();
  }

  // Declared before the pointers and destroyed after TearDown, so the objects they point into live
  // for the whole test body.
  LocalControlWorld w;
  CheatCommandSet* set = nullptr;
  GameStateManager* manager = nullptr;
  GameSaveData* data = nullptr;
};

TEST_F(CheatCommandSetTest, TheControlKeepsItsSetUnlessForcedAndAsksTheRules) {
  EXPECT_EQ(set->Hub.Get(), w.hub);
  EXPECT_EQ(set->GetOwnerControl(), w.control);
  // An unforced call with a set already present leaves the same object in place; the forced call
  // below replaces it with a new one.
  w.control->CreateCheatCommandSet(false);
  EXPECT_EQ(w.control->GetDebugCommandSet(), set);
  // From here on the fixture's `set` still points at the replaced object, so the checks compare
  // its address only and the remaining cases use a second world.
  w.control->CreateCheatCommandSet(true);
  EXPECT_NE(w.control->GetDebugCommandSet(), set);
  EXPECT_NE(w.control->GetDebugCommandSet(), nullptr);

  LocalControlWorld refused;
  refused.test.world().SetRulesObject(refused.test.Spawn<RefusingRules>());
  refused.control->CreateCheatCommandSet(false);
  EXPECT_EQ(refused.control->GetDebugCommandSet(), nullptr);
  // Taking the rules away is no way round the refusal: without a rules object the unforced call
  // makes nothing either. Only the forced call gets a set in that state.
  refused.test.world().SetRulesObject(nullptr);
  refused.control->CreateCheatCommandSet(false);
  EXPECT_EQ(refused.control->GetDebugCommandSet(), nullptr);
  refused.control->CreateCheatCommandSet(true);
  EXPECT_NE(refused.control->GetDebugCommandSet(), nullptr);
}

TEST_F(CheatCommandSetTest, CommandTextsReadOnlyByTheirParameterKinds) {
  // The text is an owned string and not a pointer because two of the cases are joined at run time
  // to reach an exact argument length.
  struct Case {
    std::u16string text;
    bool reads;
  };
  // The cases sit on both sides of each limit. The lowest 32-bit int, -2147483648, reads while
  // 2147483648, one above the highest, does not; a byte takes 255 but not 256 or -1; 1e40 is
  // beyond the largest float, about 3.4e38. An argument of exactly kMaxDebugArgumentLength
  // characters reads and one more is refused. The literal with the control character is split in
  // two because the hex escape would otherwise swallow the following b as another digit.
  const Case cases[] = {
      {u"BumpProgressCounter", true},
      {u"bumpprogresscounter", true},  // names without case
      {u"NoSuchCommand", false},
      {u"BumpProgressCounter 1", false},  // too many arguments
      {u"SetProgressLevel", false},       // too few
      {u"SetProgressLevel -2147483648", true},
      {u"SetProgressLevel 2147483648", false},
      {u"SetProgressLevel 12abc", false},
      {u"SetProgressLevel 1.5", false},
      {u"MarkProgressByte 255", true},
      {u"MarkProgressByte 256", false},
      {u"MarkProgressByte -1", false},
      {u"SetDamageImmunity TRUE", true},
      {u"SetDamageImmunity 0", true},
      {u"SetDamageImmunity yes", false},
      {u"SetMeterFraction Meter 0.5", true},
      {u"SetMeterFraction Meter nan", false},
      {u"SetMeterFraction Meter 1e40", false},
      {u"SetMeterFraction Meter inf", false},
      {u"AddDebugTextEntry \"two words\"", true},
      {u"AddDebugTextEntry \"unclosed", false},
      {u"AddDebugTextEntry " + std::u16string(kMaxDebugArgumentLength, u'x'), true},
      {u"AddDebugTextEntry " + std::u16string(kMaxDebugArgumentLength + 1, u'x'), false},
      {u"AddDebugTextEntry a\x01" u"b", false},
      {u"AddActiveTrackName \"\"", false},  // an empty name
      {u"", false},
  };
  for (const Case& c : cases) {
    DebugCommandCall call;
    std::string error;
    // Parsing works from the class and only fills `call`; nothing here runs it, so even the valid
    // texts leave the save data alone. The message narrows the text character by character, which
    // is enough because the cases hold ASCII only.
    EXPECT_EQ(ParseDebugCommand(CheatCommandSet::StaticClass(), c.text, call, error), c.reads)
        << std::string(c.text.begin(), c.text.end()) << ": " << error;
    if (!c.reads) {
      // A refusal has to be a single line, so that it can be reported as one log entry.
      EXPECT_EQ(error.find('\n'), std::string::npos);
    }
  }
}

TEST_F(CheatCommandSetTest, TrackAndOptionCommandsChangeTheSaveDataAndSaveWhereTheyShould) {
  EXPECT_TRUE(Run(u"BumpProgressCounter"));
  EXPECT_EQ(GetProgressCounter(data->TrackProgress), 1);
  EXPECT_TRUE(Run(u"MarkProgressByte 3"));
  EXPECT_TRUE(HasProgressByte(data->TrackProgress, 3));
  // Marking the whole range asks for no save, although marking a single byte just above does. The
  // loop then checks the values 0 to 7, including the 3 that was already set.
  EXPECT_FALSE(Run(u"MarkAllProgressBytes"));
  for (uint8_t v = 0; v < 8; ++v) EXPECT_TRUE(HasProgressByte(data->TrackProgress, v));
  EXPECT_FALSE(Run(u"SetOptionsInt 42"));
  EXPECT_EQ(data->Options.OptionInt, 42);
  // The int argument is cut down to a narrower field: 65537 is 65536 + 1, so 1 is left. The value
  // is wrapped, not refused or held at a maximum.
  EXPECT_FALSE(Run(u"SetProgressLevel 65537"));
  EXPECT_EQ(data->Options.ProgressLevel, 1);
  EXPECT_TRUE(Run(u"SetOptionsCount 3"));
  EXPECT_EQ(data->Options.SavedCounter, 3);
  EXPECT_TRUE(Run(u"SetTrackSetValue Key 7"));
  // Starts at 0 so that the 7 checked below can only have come from the lookup.
  int32_t found = 0;
  EXPECT_TRUE(FindInTrackSet(data->TrackProgress, WideText(u"Key"), found));
  EXPECT_EQ(found, 7);

  // The option levels take the int's low byte, then the manager's caps (5, 4, 5, 4).
  struct Level {
    int32_t value;
    uint8_t expected[4];
  };
  // 9 is above each cap and 2 is below each, so they show the cap and the plain copy. 256 has a
  // low byte of 0 and gives 0, while -1 has a low byte of 255 and lands on the caps. 200 and 255
  // would be negative as signed bytes; reaching the caps shows that the byte is taken as unsigned.
  const Level levels[] = {{9, {5, 4, 5, 4}}, {2, {2, 2, 2, 2}}, {200, {5, 4, 5, 4}}, {255, {5, 4, 5, 4}},
                          {256, {0, 0, 0, 0}}, {-1, {5, 4, 5, 4}}};
  for (const Level& level : levels) {
    for (int i = 0; i < 4; ++i) {
      const std::string narrow = std::to_string(level.value);
      const std::u16string number(narrow.begin(), narrow.end());
      // The digit is part of the command's name: index 2 with value 9 runs "SetSavedOptionLevel2
      // 9". A save is expected each time, even when the level does not change, as with 255
      // straight after 200.
      EXPECT_TRUE(Run(u"SetSavedOptionLevel" + std::u16string(1, char16_t(u'0' + i)) + u" " + number));
    }
    const uint8_t got[4] = {data->Options.OptionLevel0, data->Options.OptionLevel1, data->Options.OptionLevel2,
                            data->Options.OptionLevel3};
    // The levels are compared after the four commands have run, so a command that wrote to a
    // neighbour's field would show up where the caps or values differ.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], level.expected[i]) << level.value << " level " << i;
  }
}

TEST_F(CheatCommandSetTest, RerollDrawsNineteenValuesPerEntryInRangeAndZeroKeepsCodeAndCount) {
  // The checks below read the first entry of the table, so an empty one has to stop the test here.
  ASSERT_GT(data->KindTables.FirstTable.Num(), 0);
  const int32_t entries = data->KindTables.FirstTable.Num() + data->KindTables.SecondTable.Num();
  // A static local can be used by a lambda that captures nothing. It is initialised only once per
  // process, so it is set back to 0 explicitly in case the test is run again.
  static int calls = 0;
  calls = 0;
  // The reroll works on a copy, so the save data keeps its own values for the Mode comparison
  // below and for the later steps.
  SaveKindTables top = data->KindTables;
  // The comma counts the draw and then returns the highest random value, so each field lands on
  // the upper end of its range.
  CheatCommandSet::RerollKindTables(top, [] { return ++calls, kPlatformRandMax; });
  EXPECT_EQ(calls, 19 * entries);
  // The same total is expected after the truly random reroll further down, so it does not depend
  // on the draws.
  EXPECT_EQ(top.Total, 99999);
  const SaveKindEntry& e = top.FirstTable[0];
  // The mode identifies the entry and must survive a reroll that changes the numbers around it.
  EXPECT_EQ(e.Mode, data->KindTables.FirstTable[0].Mode);
  EXPECT_EQ(e.BestLevel, 20);
  EXPECT_EQ(e.MaxRowRewards, 15);
  EXPECT_EQ(e.BestScore, 500);
  EXPECT_EQ(e.MaxTicks, 1000);
  EXPECT_EQ(e.MaxEventsB, 100);
  EXPECT_EQ(e.TotalRowRewards, 300);
  EXPECT_EQ(e.TotalRunRewards, 150);
  EXPECT_EQ(e.TotalScore, 5000);
  EXPECT_EQ(e.TotalTicks, 100000);
  EXPECT_EQ(e.TotalEventsB, 1000);

  // The order of the draws: the first draw is value 16, the last the mode count.
  static int order = 0;
  order = 0;
  SaveKindTables ordered = data->KindTables;
  // Only the first draw is high and the rest are 0, so the one field at its upper end shows which
  // value is drawn first. MaxRowRewards reaches 15, while BestLevel stays at its lower end, 5, and
  // MaxRunRewards at 0. Reordering the draws would move the high value to another field.
  CheatCommandSet::RerollKindTables(ordered, [] { return ++order == 1 ? kPlatformRandMax : 0; });
  EXPECT_EQ(ordered.FirstTable[0].MaxRowRewards, 15);
  EXPECT_EQ(ordered.FirstTable[0].BestLevel, 5);
  EXPECT_EQ(ordered.FirstTable[0].MaxRunRewards, 0);

  // This run goes through the command and real random numbers, so only ranges can be checked.
  // Their ends match the fixed draws above: BestLevel is 5 when the draw is 0 and 20 when it is
  // the highest.
  EXPECT_TRUE(Run(u"RerollRosters"));
  EXPECT_EQ(data->KindTables.Total, 99999);
  for (const SaveKindEntry& entry : data->KindTables.FirstTable) {
    EXPECT_GE(entry.BestLevel, 5);
    EXPECT_LE(entry.BestLevel, 20);
    EXPECT_GE(entry.TotalTicks, 200);
    EXPECT_LE(entry.TotalTicks, 100000);
    EXPECT_GE(entry.TotalRowRewards, 15);
    EXPECT_LE(entry.TotalRowRewards, 300);
  }
  // Taken by value and before ZeroRosters runs. A reference would compare the entry with itself
  // and could not show that Mode and BestLevel are kept.
  const SaveKindEntry before = data->KindTables.SecondTable[0];
  EXPECT_TRUE(Run(u"ZeroRosters"));
  const SaveKindEntry& zeroed = data->KindTables.SecondTable[0];
  EXPECT_EQ(zeroed.Mode, before.Mode);
  EXPECT_EQ(zeroed.BestLevel, before.BestLevel);
  EXPECT_EQ(zeroed.TotalRunRewards, 0);
  EXPECT_EQ(zeroed.BestScore, 0);
}

TEST_F(CheatCommandSetTest, KeyedEntryCommandsActOnEveryLevel) {
  // The two records differ in kind and second text but share the first text. Kind 15 lies inside
  // 14 to 16 and has to stay; kind 3 lies outside and has to go.
  TwoTextEntry a;
  a.FirstText = u"A";
  a.SecondText = u"keep";
  a.Kind = 15;
  TwoTextEntry b = a;
  b.SecondText = u"drop";
  b.Kind = 3;
  // Two levels get the same content, so a command that stopped after the first key would leave the
  // second one wrong.
  for (const char16_t* level : {u"LevelOne", u"LevelTwo"}) {
    KeyedProgressEntry& entry = FindOrAddKeyedProgress(*data, WideText(level));
    AppendTwoTextEntry(entry.Records, a);
    AppendTwoTextEntry(entry.Records, b);
    entry.ValueList.Add(NameValue("Value"));
  }
  EXPECT_TRUE(Run(u"KeepEntryKinds14To16"));
  EXPECT_TRUE(Run(u"ClearAllEntryLists"));
  for (const char16_t* level : {u"LevelOne", u"LevelTwo"}) {
    const KeyedProgressEntry& entry = FindOrAddKeyedProgress(*data, WideText(level));
    // One record left shows two things: the kind filter dropped `b`, and clearing the entry lists
    // emptied ValueList without touching Records.
    ASSERT_EQ(entry.Records.Num(), 1);
    EXPECT_EQ(entry.Records[0].SecondText, WideText(u"keep"));
    EXPECT_EQ(entry.ValueList.Num(), 0);
  }
  // The quotes make the two words one argument. The note goes under its own key, DebugEntryKey,
  // and not under a level.
  EXPECT_TRUE(Run(u"AddDebugTextEntry \"a note\""));
  const KeyedProgressEntry& notes = FindOrAddKeyedProgress(*data, WideText(CheatCommandSet::DebugEntryKey));
  ASSERT_EQ(notes.Records.Num(), 1);
  EXPECT_EQ(notes.Records[0].SecondText, WideText(u"a note"));
  // The note's text is "a note", so it does not match and is dropped, which shows that this filter
  // reaches the debug key as well as the levels. The lookup adds a missing key, so the zero count
  // speaks of the records and not of whether the key survived.
  EXPECT_TRUE(Run(u"KeepEntriesWithText keep"));
  EXPECT_EQ(FindOrAddKeyedProgress(*data, WideText(CheatCommandSet::DebugEntryKey)).Records.Num(), 0);
}

TEST_F(CheatCommandSetTest, SwitchesActOnTheOwnerAndTheOverlay) {
  EXPECT_FALSE(Run(u"SetDamageImmunity true"));
  EXPECT_EQ(w.control->DebugNoDamage, 1);
  // Called directly and not by text: the toggle starts from the 1 set above and has to come back
  // to 0, so it shares its state with SetDamageImmunity.
  set->ToggleDamageImmunity();
  EXPECT_EQ(w.control->DebugNoDamage, 0);
  Run(u"SetStatFreeze 1");
  EXPECT_EQ(w.control->DebugHoldMovementStat, 1);
  Run(u"ToggleValueBroadcastMute");
  EXPECT_EQ(w.control->SuppressValueEvent, 1);
  // No overlay yet: nothing happens; with one, each switch flips.
  Run(u"ToggleOverlaySwitchA");
  // The switch command above ran without an overlay and must leave nothing behind. If it were
  // remembered, the single A below would flip the switch back off.
  auto* overlay = CreateObject<PlayerScreenOverlay>(w.control);
  w.control->SetScreenOverlay(overlay);
  Run(u"ToggleOverlaySwitchA");
  Run(u"ToggleOverlaySwitchC");
  Run(u"ToggleOverlaySwitchC");
  // A has run once since the overlay arrived, so its label is on. C has run twice and cancels
  // itself out, which leaves the other two members off.
  EXPECT_TRUE(overlay->ShowNpcLabels);
  EXPECT_FALSE(overlay->ShowModulePoint);
  EXPECT_FALSE(overlay->ShowActorLabels);
  // No character: the character commands find none.
  Run(u"KillPlayerCharacter");
}

TEST_F(CheatCommandSetTest, WithoutAHubEveryCommandDoesNothing) {
  // Only the command set loses its hub. The fixture's own manager and data pointers still work, so
  // Run can go on saving and asking for pending requests.
  set->Hub = nullptr;
  auto* before = CreateObject<GameSaveData>();
  before->CopyContentFrom(*data);
  // Run also expects each text to be read, so the arguments are valid ones and the missing hub is
  // the only thing that stops the commands.
  for (const char16_t* text : {u"BumpProgressCounter", u"MarkAllProgressBytes", u"SetProgressLevel 3",
                               u"RerollRosters", u"ClearAllEntryLists", u"AddDebugTextEntry x", u"ResetSaveGame",
                               u"SetSavedOptionLevel0 3", u"TravelToCatalogueVariant Key 1",
                               u"TravelToCatalogueVariantWithNames Key 1 \"0 abc\"", u"SetMeterFraction M 0.5",
                               u"AddNameToActiveTrackSet Foo", u"ShowRosterTotal", u"ShowSavedFloats", u"ShowEntriesOfKind 0", u"ShowTrackState", u"ShowEntryStatistics", u"EditSaveEntryAndTravel Key 1 true",
                               u"ShowProgressBytes", u"RefreshPlatformUser", u"SendPlatformUserResult 5",
                               u"ListRuntimeTable", u"ListPlatformItems"})
    EXPECT_FALSE(Run(text)) << std::string(text, text + std::char_traits<char16_t>::length(text));
  // The content is compared as well because some commands, such as MarkAllProgressBytes, change
  // data without asking for a save, and the answer of Run would not show that.
  EXPECT_TRUE(data->SameContentAs(*before));
}

TEST_F(CheatCommandSetTest, TheCommandChannelRefusesABadSwitchAndRunsTheRestInOrderOnce) {
  // One unreadable command refuses the whole switch text and leaves nothing waiting.
  EXPECT_FALSE(LoadDebugCommandSwitches(u"-frames=3 -cmd=NoSuchCommand"));
  EXPECT_EQ(WaitingDebugCommandCount(), 0);
  // The arguments are checked at load, not when the command runs: 300 does not fit the byte
  // parameter, so the load already fails.
  EXPECT_FALSE(LoadDebugCommandSwitches(u"-cmd=\"MarkProgressByte 300\""));
  // The switch name is matched without case, so -CMD counts too. The two SetOptionsInt commands
  // carry different values to make the order visible.
  ASSERT_TRUE(LoadDebugCommandSwitches(u"-cmd=\"SetOptionsInt 4\" -cmd=BumpProgressCounter -CMD=\"SetOptionsInt 9\""));
  EXPECT_EQ(WaitingDebugCommandCount(), 3);
  // Without a world the commands stay in the queue and are not lost; the next call with a world
  // runs them.
  RunWaitingDebugCommands(nullptr);
  EXPECT_EQ(WaitingDebugCommandCount(), 3);
  RunWaitingDebugCommands(&w.test.world());
  EXPECT_EQ(WaitingDebugCommandCount(), 0);
  // 9 and not 4 shows that the commands ran in the order given, with the last one winning.
  EXPECT_EQ(data->Options.OptionInt, 9);
  EXPECT_EQ(GetProgressCounter(data->TrackProgress), 1);
  // The queue was emptied by the run before, so the counter stays at 1 and does not reach 2.
  RunWaitingDebugCommands(&w.test.world());
  EXPECT_EQ(GetProgressCounter(data->TrackProgress), 1);
}

TEST_F(CheatCommandSetTest, AddNameToActiveTrackSetAddsTheNameOnce) {
  ASSERT_TRUE(Run(u"AddNameToActiveTrackSet Medal"));
  EXPECT_TRUE(HasTrackObjectC(*GetTwoTrackProgress(*data), NameValue("Medal")));
  EXPECT_FALSE(Run(u"AddNameToActiveTrackSet Medal")) << "a name the set holds asks for no save";
  EXPECT_TRUE(HasTrackObjectC(*GetTwoTrackProgress(*data), NameValue("Medal")));
  // A name that was never added guards against a lookup that answers yes to everything.
  EXPECT_FALSE(HasTrackObjectC(*GetTwoTrackProgress(*data), NameValue("Other")));
}

TEST_F(CheatCommandSetTest, AReportChangesNothing) {
  auto* before = CreateObject<GameSaveData>();
  before->CopyContentFrom(*data);
  EXPECT_FALSE(Run(u"ShowRosterTotal"));
  EXPECT_FALSE(Run(u"ShowSavedFloats"));
  // The name holds an escape character, so the report has to get through text that is not plain
  // printable characters and still leave the stored name as it is.
  data->MeterValues.Add(NameValue("Odd\x1b[2J"), 0.5f);
  Run(u"AddDebugTextEntry \"x y\"");  // a kind-0 record to report
  // Copied again after the meter value and the text entry were added, so the comparisons below
  // cover the reports alone.
  before->CopyContentFrom(*data);
  EXPECT_FALSE(Run(u"ShowSavedFloats"));
  EXPECT_TRUE(data->SameContentAs(*before));
  // 300 and -1 do not fit a byte but are still read as arguments, because Run expects the text to
  // parse. They have to end as a report that changes nothing.
  for (const char16_t* text : {u"ShowEntriesOfKind 0", u"ShowTrackState", u"ShowEntryStatistics", u"ShowEntriesOfKind 300", u"ShowEntriesOfKind -1"})
    EXPECT_FALSE(Run(text));
  EXPECT_TRUE(data->SameContentAs(*before));
}

TEST_F(CheatCommandSetTest, ScriptedCommandLinesReadBeforeStartAndJoinTheQueueOnTheirFrame) {
  ScriptedInputFeed feed;
  std::string error;
  // Each line gives a frame number, the word cmd and a command text. Two lines share frame 2, to
  // show their order, and the last is written in lower case.
  ASSERT_TRUE(feed.Parse("2 cmd SetOptionsInt 4\n2 cmd BumpProgressCounter\n5 cmd setoptionsint 7\n", "s.input", error));
  ASSERT_TRUE(LoadDebugCommandSwitches(u"-cmd=\"SetOptionsInt 1\""));
  // Loading checks the lines against the command set but queues none of them. After frame 1 only
  // the command from the switch is waiting.
  ASSERT_TRUE(LoadScriptedDebugCommands(&feed));
  QueueScriptedDebugCommands(1);
  EXPECT_EQ(WaitingDebugCommandCount(), 1);
  // Frame 2 brings its two lines, so the count goes from 1 to 3.
  QueueScriptedDebugCommands(2);
  EXPECT_EQ(WaitingDebugCommandCount(), 3);
  RunWaitingDebugCommands(&w.test.world());
  EXPECT_EQ(data->Options.OptionInt, 4) << "the switch first, then the frame's lines in file order";
  EXPECT_EQ(GetProgressCounter(data->TrackProgress), 1);
  // The remaining line belongs to frame 5, so frame 4 adds nothing.
  QueueScriptedDebugCommands(4);
  EXPECT_EQ(WaitingDebugCommandCount(), 0);
  QueueScriptedDebugCommands(9);  // a frame the loop skipped still brings its lines
  RunWaitingDebugCommands(&w.test.world());
  EXPECT_EQ(data->Options.OptionInt, 7);
  QueueScriptedDebugCommands(10);
  EXPECT_EQ(WaitingDebugCommandCount(), 0) << "each line runs once";

  // One example for each way a line can be refused: an unknown name, a byte out of range, a
  // missing argument and an unclosed quote.
  for (const char* text : {"1 cmd NoSuchCommand\n", "1 cmd MarkProgressByte 300\n", "1 cmd SetOptionsInt\n",
                           "1 cmd AddDebugTextEntry \"open\n"}) {
    ASSERT_TRUE(feed.Parse(text, "s.input", error)) << "the reader keeps the text; the command set judges it";
    EXPECT_FALSE(LoadScriptedDebugCommands(&feed)) << text;
    // Frame 100 is far past the lines' frame 1, so a refused line that had been kept would appear
    // in the queue here.
    QueueScriptedDebugCommands(100);
    EXPECT_EQ(WaitingDebugCommandCount(), 0) << text;
  }
  // No script at all is a valid start and not a failed load.
  EXPECT_TRUE(LoadScriptedDebugCommands(nullptr));
}

}  // namespace

TEST_F(CheatCommandSetTest, ShowProgressBytesNamesTheSetBytesInOrder) {
  AddProgressByte(data->TrackProgress, 5);
  AddProgressByte(data->TrackProgress, 2);
  // Created before the command runs, because only lines logged while it exists are caught.
  LogCapture log;
  EXPECT_FALSE(Run(u"ShowProgressBytes"));
  EXPECT_EQ(log.Count(LogVerbosity::Display, "popup: LevelCountersReached"), 1);
  EXPECT_EQ(log.Count(LogVerbosity::Display, "popup: SecondTrack"), 1);
  EXPECT_EQ(log.Count(LogVerbosity::Display, "popup: FirstTrack"), 0);
  // Counting the bare prefix rules out a popup for a byte that was not set: two bytes were added,
  // so exactly two lines may appear.
  EXPECT_EQ(log.Count(LogVerbosity::Display, "popup:"), 2);
}

TEST_F(CheatCommandSetTest, FreeMovementTwiceRestoresFlagsModeAndCollision) {
  auto* hero = w.test.SpawnAt<PlayerCharacterMain>(Vector3(0.0f, 0.0f, 100.0f));
  ASSERT_TRUE(w.control->Possess(hero));
  CharacterMovementComponent* motion = hero->GetCharacterMovement();
  ASSERT_NE(motion, nullptr);
  // The starting flags and collision are remembered instead of assumed, so the second toggle is
  // checked against what the character really had.
  const uint32_t flags = motion->movementFlagsA;
  const bool collides = hero->GetCapsuleComponent()->collisionEnabled;
  Run(u"ToggleFreeMovement");
  // The exclusive or allows this one flag to change and no other. Applied twice it cancels out,
  // which is why the second toggle has to give back the exact starting value.
  EXPECT_EQ(motion->movementFlagsA, flags ^ CheatCommandSet::FreeMovementFlag);
  EXPECT_EQ(motion->GetMovementMode(), MovementMode::Flying);
  EXPECT_FALSE(hero->GetCapsuleComponent()->collisionEnabled);
  Run(u"ToggleFreeMovement");
  EXPECT_EQ(motion->movementFlagsA, flags);
  EXPECT_EQ(motion->GetMovementMode(), MovementMode::Walking);
  EXPECT_EQ(hero->GetCapsuleComponent()->collisionEnabled, collides);
  // Raised by the fixed height, upright, facing as before.
  hero->SetRotation(Rotation(30.0f, 45.0f, 0.0f));
  const Vector3 before = hero->GetLocation();
  Run(u"RaisePlayerCharacter");
  EXPECT_FLOAT_EQ(hero->GetLocation().z, before.z + CheatCommandSet::RaiseHeight);
  EXPECT_NEAR(hero->GetRotation().pitch, CheatCommandSet::RaisePitch, 1e-3);
  EXPECT_NEAR(hero->GetRotation().yaw, 45.0f, 1e-3);
  Run(u"SetPlayerCharacterState 3");
  EXPECT_EQ(hero->CharacterState, 3);
}

TEST_F(CheatCommandSetTest, CharacterEndingCommandsActOnlyOnTheirClass) {
  // No character: every one does nothing.
  for (const char16_t* name : {u"EndPlayerCharacter", u"EndUntargetedCharacter", u"ToggleUntargetable",
                               u"TogglePlayerCharacterSwitch", u"GiveNamedItem", u"KillPlayerCharacter"})
    Run(name);
  auto* hero = w.test.SpawnAt<PlayerCharacterMain>(Vector3(0.0f, 0.0f, 100.0f));
  ASSERT_TRUE(w.control->Possess(hero));
  const bool targetable = hero->IsTargetable;
  Run(u"ToggleUntargetable");
  EXPECT_NE(hero->IsTargetable, targetable);
  Run(u"TogglePlayerCharacterSwitch");
  EXPECT_EQ(hero->DebugSwitch, 1);
  Run(u"TogglePlayerCharacterSwitch");
  EXPECT_EQ(hero->DebugSwitch, 0);
  // The untargeted form needs an untargeted character: the main one is left as it is. The death
  // sequence stops the character's motion.
  CharacterMovementComponent* motion = hero->GetCharacterMovement();
  ASSERT_NE(motion, nullptr);
  // The motion has to be running at the start, or finding it stopped after EndPlayerCharacter
  // would prove nothing.
  ASSERT_TRUE(motion->IsActive());
  Run(u"EndUntargetedCharacter");
  EXPECT_TRUE(motion->IsActive());
  Run(u"EndPlayerCharacter");
  EXPECT_FALSE(motion->IsActive());
}

TEST_F(CheatCommandSetTest, KillAndEndFinishAnUntargetedCharacter) {
  auto* runner = w.test.SpawnAt<UntargetedPlayerCharacter>(Vector3(0.0f, 0.0f, 100.0f));
  ASSERT_TRUE(w.control->Possess(runner));
  // It takes no damage, so the kill finishes it instead.
  Run(u"KillPlayerCharacter");
  EXPECT_TRUE(runner->FinishedFlag);
  // The first runner is already finished, so the second command needs a fresh character to show
  // its own effect. Possessing it moves the control over from the first.
  auto* other = w.test.SpawnAt<UntargetedPlayerCharacter>(Vector3(500.0f, 0.0f, 100.0f));
  ASSERT_TRUE(w.control->Possess(other));
  Run(u"EndUntargetedCharacter");
  EXPECT_TRUE(other->FinishedFlag);
}

TEST_F(CheatCommandSetTest, GiveNamedItemHandsANewHoldableOnlyForAHoldableClass) {
  auto* hero = w.test.SpawnAt<PlayerCharacterMain>(Vector3(10.0f, 20.0f, 100.0f));
  ASSERT_TRUE(w.control->Possess(hero));
  auto* hand = CastObject<HeldObjectComponent>(hero->HeldObjects);
  ASSERT_NE(hand, nullptr);
  // The hand may already hold its start items: look for a newcomer.
  std::vector<HoldableActor*> before;
  // The snapshot keeps raw pointers that are only compared by address, never read, so it does not
  // matter if an entry is gone later.
  auto remember = [&] {
    before.clear();
    for (const auto& entry : hand->Queue) before.push_back(entry.Get());
  };
  // Returns the first queue entry that the last snapshot did not hold, or null when nothing was
  // added. Call remember before each command that is to be checked.
  auto newcomer = [&]() -> HoldableActor* {
    for (const auto& entry : hand->Queue)
      if (std::find(before.begin(), before.end(), entry.Get()) == before.end()) return entry.Get();
    return nullptr;
  };
  // The shipped catalogue names a holdable class.
  remember();
  Run(u"GiveNamedItem");
  HoldableActor* item = newcomer();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetWorld(), &w.test.world());
  // A class that is no holdable makes nothing.
  ProgressCatalog* catalogue = GetProgressCatalog();
  ASSERT_NE(catalogue, nullptr);
  // Find gives a pointer into the catalogue's map, so the assignment below changes the class that
  // the next GiveNamedItem looks up. World is a real class but not a holdable one.
  LazyClassReference* entry = catalogue->WidgetClassMap.Find(NameValue(CheatCommandSet::GivenItemClassName));
  ASSERT_NE(entry, nullptr);
  *entry = LazyClassReference(WideText(u"World"));
  // A new snapshot is needed because the item given above is now in the queue and would otherwise
  // be found again as a newcomer.
  remember();
  Run(u"GiveNamedItem");
  EXPECT_EQ(newcomer(), nullptr);

}
