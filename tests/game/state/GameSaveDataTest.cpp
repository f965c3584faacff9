/*
 * Checks the save data as a plain value: its defaults, comparison and copying, the two kind
 * tables, progress kept per named entry, and the resets. The tests change members directly and
 * then call free functions on the record, without a manager or a slot file. Lookups hand back
 * pointers or references into the containers, so several checks compare addresses to prove which
 * entry was found. Where one starting state serves several changes, CopyOfSaveData gives each of
 * them its own copy.
 */
#include "game/state/GameSaveData.h"
#include "tests/game/state/SaveDataTestObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/reflect/MemberValues.h"

namespace {

TEST(GameSaveDataTest, FreshDataHasTheDefaultsOfEveryRecord) {
  GameSaveData& data = NewSaveData();
  EXPECT_EQ(data.FormatValue, 10001);
  EXPECT_EQ(data.UserIndex, 0);
  EXPECT_EQ(data.FormatDiffers, 0);
  EXPECT_EQ(data.SlotName, DefaultSaveSlotName);
  // The length pins the constant itself; comparing SlotName with DefaultSaveSlotName alone would
  // still pass if both changed together. OptionText is treated the same way below.
  EXPECT_EQ(data.SlotName.Length(), 11);
  EXPECT_TRUE(data.MeterValues.IsEmpty());
  EXPECT_TRUE(data.KeyedProgress.IsEmpty());

  const SaveOptionsRecord& o = data.Options;
  EXPECT_EQ(o.OptionText, DefaultOptionText);
  EXPECT_EQ(o.OptionText.Length(), 6);
  // An OR of the four levels is zero only if every one of them is zero.
  EXPECT_EQ(o.OptionLevel0 | o.OptionLevel1 | o.OptionLevel2 | o.OptionLevel3, 0);
  EXPECT_EQ(o.OptionInt, 0);
  EXPECT_EQ(o.ProgressLevel, 0);
  EXPECT_TRUE(o.SecondOptionText.IsEmpty());
  EXPECT_EQ(o.SavedCounter, 5);
  EXPECT_TRUE(o.CollectedTexts.IsEmpty());
  EXPECT_EQ(o.OptionFlag, 0);
  EXPECT_TRUE(o.Flags.IsEmpty());

  const SaveSettingsRecord& s = data.Settings;
  EXPECT_EQ(s.Byte01, 0);
  // Members of one type are compared as a row, so the expected values must stand in the same order
  // as the members listed. Here the first three start at 1 and the other four at 0.
  EXPECT_EQ(std::vector<int32_t>({s.Int02, s.Int03, s.Int04, s.Int05, s.Int06, s.Int07, s.Int08}),
            std::vector<int32_t>({1, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(s.Byte09, 1);
  EXPECT_EQ(s.Text10, u"en");
  EXPECT_EQ(std::vector<float>({s.Float11, s.Float15, s.Float16, s.Float17, s.Float18, s.Float19, s.Float30}),
            std::vector<float>({0.5f, 0.8f, 0.8f, 0.8f, 0.5f, 0.0f, 0.5f}));
  EXPECT_EQ(std::vector<int>({s.Byte12, s.Byte13, s.Byte14, s.Byte20, s.Byte21, s.Byte22, s.Byte23, s.Byte31}),
            std::vector<int>({1, 1, 1, 1, 0, 1, 1, 0}));
  EXPECT_EQ(std::vector<int32_t>({s.Int24, s.Int25, s.Int26, s.Int27, s.Int28, s.Int29}),
            std::vector<int32_t>({3, 3, 3, 3, 1, 1}));

  const TwoTrackProgressRecord& t = data.TrackProgress;
  // Each track starts with a single name of its own. The two names are checked to differ, as
  // otherwise a mix-up of the tracks could not be noticed.
  EXPECT_EQ(t.NameLists[0], DynamicArray<NameValue>{FirstTrackStartName()});
  EXPECT_EQ(t.NameLists[1], DynamicArray<NameValue>{SecondTrackStartName()});
  EXPECT_FALSE(FirstTrackStartName() == SecondTrackStartName());
  // Fresh data holds five zero slots and not an empty array; a reset of track 0, tested further
  // down, leaves the array empty instead.
  EXPECT_EQ(t.FiveSlots, (DynamicArray<uint8_t>{0, 0, 0, 0, 0}));
  EXPECT_EQ(t.ActiveTrack, 0);
  EXPECT_EQ(t.CurrentItemIndices[0] | t.CurrentItemIndices[1], 0);
}

// Each case changes one described member, directly or deep inside it, and expects the comparison
// to notice and FindFirstDifferentMember to name exactly that member.
TEST(GameSaveDataTest, ContentComparisonAndCopyReachEveryDescribedMember) {
  struct Case {
    const char* member;
    void (*change)(GameSaveData&);
  };
  // The cases must stand in the order of the description, since the two name lists are compared
  // element by element.
  const Case cases[] = {
      {"Options", [](GameSaveData& d) { d.Options.CollectedTexts.Add(u"seen"); }},
      {"MeterValues", [](GameSaveData& d) { d.MeterValues.Add(NameValue(u"Meter"), 0.5f); }},
      {"KeyedProgress", [](GameSaveData& d) { FindOrAddKeyedProgress(d, u"Level1").Counter1 = 1; }},
      {"TrackProgress", [](GameSaveData& d) { d.TrackProgress.TrackInts[1] = 2; }},
      {"KindTables", [](GameSaveData& d) { d.KindTables.SecondTable[3].TotalTicks = 9; }},
      {"FormatDiffers", [](GameSaveData& d) { d.FormatDiffers = 1; }},
      {"FormatValue", [](GameSaveData& d) { d.FormatValue = 2; }},
      {"UserIndex", [](GameSaveData& d) { d.UserIndex = 3; }},
      {"SlotName", [](GameSaveData& d) { d.SlotName = u"OtherSlot"; }},
      {"Settings", [](GameSaveData& d) { d.Settings.Float30 = 1.0f; }},
      {"StatisticsRecords", [](GameSaveData& d) { d.StatisticsRecords.Second.Add(RankedEntry{}); }},
  };
  // A member added to the description without a case here fails this first.
  std::vector<std::string> described, covered;
  for (const PropertyDescriptor* member : DescribedMembersOf<GameSaveData>()) described.push_back(member->name);
  for (const Case& c : cases) covered.push_back(c.member);
  EXPECT_EQ(described, covered);

  const GameSaveData& fresh = NewSaveData();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    // A new copy for each case keeps earlier changes out. A leftover difference in an earlier
    // member would be reported first and hide the one under test.
    GameSaveData& changed = CopyOfSaveData(fresh);
    ASSERT_TRUE(changed.SameContentAs(fresh));
    c.change(changed);
    EXPECT_FALSE(changed.SameContentAs(fresh));
    const PropertyDescriptor* found = FindFirstDifferentMember(changed, fresh);
    EXPECT_STREQ(found ? found->name : "(none)", c.member);
    // Copying the changed data matters here: a member that the copy left out would still match in
    // fresh data, because both sides would hold the default.
    EXPECT_TRUE(CopyOfSaveData(changed).SameContentAs(changed));
  }
}

TEST(GameSaveDataTest, KindTablesHoldFourEntriesInTheOrderOneThreeTwoFour) {
  GameSaveData& data = NewSaveData();
  SaveKindTables& k = data.KindTables;
  ASSERT_EQ(k.FirstTable.Num(), 4);
  ASSERT_EQ(k.SecondTable.Num(), 4);
  // Entries are found by their Mode code and not by position: code 3 sits at index 1 and code 2 at
  // index 2.
  const uint8_t order[4] = {1, 3, 2, 4};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(k.FirstTable[i].Mode, order[i]);
    EXPECT_EQ(k.SecondTable[i].Mode, order[i]);
    // Only the second table is checked for this value in the loop, because the first entry of
    // FirstTable starts with a BestLevel of 0, as tested below.
    EXPECT_EQ(k.SecondTable[i].BestLevel, KindEntryInitialValue);
    EXPECT_EQ(k.SecondTable[i].TotalEventsB, KindEntryInitialValue);
    EXPECT_EQ(k.SecondTable[i].TotalTicks, 0);
    EXPECT_EQ(k.SecondTable[i].BestScore, 0);
  }
  EXPECT_EQ(k.FirstTable[0], MakeKindEntry(1, true));
  EXPECT_EQ(k.FirstTable[0].BestLevel, 0);
  EXPECT_EQ(k.FirstTable[1].BestLevel, KindEntryInitialValue);
  EXPECT_EQ(k.Total, 0);
  EXPECT_TRUE(k.ByteList.IsEmpty());
  EXPECT_TRUE(k.Text.IsEmpty());

  EXPECT_EQ(FindKindEntry(k, 2), &k.FirstTable[2]);
  EXPECT_EQ(FindKindEntrySecond(k, 4), &k.SecondTable[3]);
  // 0 and 5 lie just outside the codes 1 to 4, and a missing code gives null.
  for (uint8_t missing : {0, 5}) {
    EXPECT_EQ(FindKindEntry(k, missing), nullptr);
    EXPECT_EQ(FindKindEntrySecond(k, missing), nullptr);
  }
  // The first entry with a code wins.
  k.FirstTable.Add(MakeKindEntry(3, true));
  // Code 3 is now at index 1 and at index 4. The address is taken after the Add, which may have
  // moved the entries.
  EXPECT_EQ(FindKindEntry(k, 3), &k.FirstTable[1]);
}

// The best of a kind table: the largest BestScore, the first of equals; scores of -1 or less
// never count, so such a table (or an empty one) has none.
TEST(SaveKindTables, TheHighestRankedEntryIsTheFirstOfTheLargestScoresAboveMinusOne) {
  SaveKindTables k;
  // The flag picks the table: true ranks FirstTable, false ranks SecondTable.
  EXPECT_EQ(FindHighestRanked(k, true), &k.FirstTable[0]) << "a fresh table: every score 0, the first wins";
  for (SaveKindEntry& e : k.SecondTable) e.BestScore = -1;
  EXPECT_EQ(FindHighestRanked(k, false), nullptr);
  k.SecondTable[2].BestScore = 9;
  k.SecondTable[3].BestScore = 9;
  EXPECT_EQ(FindHighestRanked(k, false), &k.SecondTable[2]);
  // A score of 4 beats the zeros of its own table, and the 9s in the other table have no say.
  k.FirstTable[3].BestScore = 4;
  EXPECT_EQ(FindHighestRanked(k, true), &k.FirstTable[3]) << "each table ranks on its own";
  k.FirstTable.Empty();
  EXPECT_EQ(FindHighestRanked(k, true), nullptr);
}

TEST(GameSaveDataTest, ResettingOptionsKeepsOnlyTheCollectedTexts) {
  SaveOptionsRecord o;
  o.OptionText = u"Someone";
  o.OptionLevel0 = 5;
  o.OptionLevel3 = 4;
  o.OptionInt = 7;
  o.ProgressLevel = 12;
  o.SecondOptionText = u"x";
  o.SavedCounter = 1;
  o.OptionFlag = 1;
  o.CollectedTexts = {u"one", u"two"};
  AddSaveFlagValue(o.Flags, 11, true);
  ResetSaveOptions(o);
  // The expected record is a default one plus the texts, so the comparison demands that the other
  // compared members return to their defaults, for example SavedCounter from 1 to 5.
  SaveOptionsRecord expected;
  expected.CollectedTexts = {u"one", u"two"};
  EXPECT_EQ(o, expected);
  EXPECT_TRUE(o.Flags.IsEmpty());
}

TEST(GameSaveDataTest, FormatSaveOptionsListsLevelsZeroTwoOneThreeThenIntAndProgress) {
  SaveOptionsRecord o;
  // Each level gets a different value so that the printed order can be read back: 1 3 2 4 means
  // level 0, level 2, level 1, level 3.
  o.OptionLevel0 = 1;
  o.OptionLevel1 = 2;
  o.OptionLevel2 = 3;
  o.OptionLevel3 = 4;
  o.OptionInt = -5;
  o.ProgressLevel = 6;
  WideText out = u"old";
  // The text passed in is replaced, not appended to, and returned by reference so that the call
  // can be used inside an expression.
  EXPECT_EQ(&FormatSaveOptions(o, out), &out);
  EXPECT_EQ(out.ToUtf8(), "Options: levels 1 3 2 4, int -5, progress 6");
}

TEST(GameSaveDataTest, KeyedProgressIsFoundWithoutCaseAndCountedPerTrack) {
  GameSaveData& data = NewSaveData();
  KeyedProgressEntry& a = FindOrAddKeyedProgress(data, u"Harbour");
  // The same address for another spelling shows that the entry was found again and not created
  // twice.
  EXPECT_EQ(&FindOrAddKeyedProgress(data, u"HARBOUR"), &a);
  EXPECT_EQ(data.KeyedProgress.Num(), 1);
  EXPECT_TRUE(HasKeyedProgress(data, u"harbour"));
  EXPECT_FALSE(HasKeyedProgress(data, u"Tower"));
  // Counters 6 to 8 count for track 0 and counters 9 to 11 for track 1.
  a.Counter6 = 1;
  a.Counter7 = 2;
  a.Counter8 = 3;
  a.Counter9 = 10;
  a.Counter10 = 20;
  a.Counter11 = 30;
  KeyedProgressEntry& b = FindOrAddKeyedProgress(data, u"Tower");
  b.Counter7 = 5;
  b.Counter8 = 4;
  b.Counter11 = 1;
  // The outputs are overwritten and need no preparation: they start at -1, and the second call
  // gives 20, not 7 + 20.
  int32_t outA = -1, outB = -1;
  CountKeyedProgressWhere(data, outA, outB, 0);
  // For track 0, Counter7 adds up to 2 + 5 = 7 and Counter6 to 1 + 0 = 1. Track 1 uses Counter10
  // and Counter9 in the same way, giving 20 and 10.
  EXPECT_EQ(outA, 7);
  EXPECT_EQ(outB, 1);
  CountKeyedProgressWhere(data, outA, outB, 1);
  EXPECT_EQ(outA, 20);
  EXPECT_EQ(outB, 10);
  EXPECT_EQ(ForEachKeyedProgress(data, 0), 7);
  // This sum runs over Counter11, 30 + 1 = 31; for track 0 it is Counter8, 3 + 4 = 7.
  EXPECT_EQ(ForEachKeyedProgress(data, 1), 31);

  AppendTwoTextEntry(a.Records, {u"door", u"", 0, {}, 3});
  AppendTwoTextEntry(b.Records, {u"gate", u"seen", 0, {}, 3});
  AppendTwoTextEntry(b.Records, {u"lamp", u"", 0, {}, 4});
  // The output starts with a stray entry, so a count of two also proves that earlier content is
  // dropped.
  DynamicArray<TwoTextEntry> out{TwoTextEntry{}};
  CollectTwoTextEntriesOfKind(data, out, 3);
  ASSERT_EQ(out.Num(), 2);
  EXPECT_EQ(out[0].FirstText, u"door");
  // The door has no second text and reads 0, while the gate has one and reads 1. The lamp is of
  // kind 4 and left out.
  EXPECT_EQ(out[0].NewFlag, 0);
  EXPECT_EQ(out[1].NewFlag, 1);
}

TEST(GameSaveDataTest, ResetProgressDataClearsOneTrackAndKeepsTheOther) {
  GameSaveData& data = NewSaveData();
  TwoTrackProgressRecord& r = data.TrackProgress;
  // The bytes of both tracks share this array. A reset of track 1 removes 5 and 7, a reset of
  // track 0 removes 0 and 2, and the order of the remaining ones is kept.
  r.ProgressBytes = {0, 5, 2, 7};
  r.TrackInts[0] = 3;
  r.TrackInts[1] = 4;
  r.SecondCounter = 9;
  r.ProgressCounter = 8;
  r.NameLists[0].Add(NameValue("Extra"));
  r.NameLists[1].Add(NameValue("Extra"));
  r.ListC[0] = {NameValue("C")};
  r.ListC[1] = {NameValue("C")};
  r.PointerList2 = {NameValue("P")};
  MarkFiveByteSlot(r, 2);
  KeyedProgressEntry& e = FindOrAddKeyedProgress(data, u"Level");
  // The four kinds probe which records a reset of track 0 removes: 13 and 17 go, 14 and 16 stay. A
  // reset of track 1 touches none of them.
  e.Records = {{u"a", u"", 0, {}, 13}, {u"b", u"", 0, {}, 14}, {u"c", u"", 0, {}, 16}, {u"d", u"", 0, {}, 17}};
  e.Counter1 = 1;
  e.Counter5 = 2.5f;
  e.Counter9 = 3;
  e.Counter12 = 4.5f;
  // The last argument is the track whose store receives the value, so both stores are filled
  // before the resets.
  AddToKeyedEntrySet(e, NameValue("Actor"), NameValue("V"), u"x", 0);
  AddToKeyedEntrySet(e, NameValue("Actor"), NameValue("V"), u"y", 1);
  AddUniqueToKeyedEntryList(e, NameValue("Value"));
  data.Options.SavedCounter = 2;
  data.Options.CollectedTexts = {u"kept"};

  // Both resets work on copies, so the second one also starts from the fully filled data.
  GameSaveData& second = CopyOfSaveData(data);
  ResetProgressData(second, 1);
  EXPECT_EQ(second.TrackProgress.ProgressBytes, (DynamicArray<uint8_t>{0, 2}));
  EXPECT_EQ(second.TrackProgress.SecondCounter, 0);
  EXPECT_EQ(second.TrackProgress.TrackInts[1], 0);
  EXPECT_EQ(second.TrackProgress.TrackInts[0], 3);
  // The list held its start name and the extra one; the reset brings it back to a single name
  // instead of emptying it.
  EXPECT_EQ(second.TrackProgress.NameLists[1].Num(), 1);
  EXPECT_EQ(second.TrackProgress.NameLists[0].Num(), 2);
  EXPECT_TRUE(second.TrackProgress.ListC[1].IsEmpty());
  EXPECT_EQ(second.TrackProgress.ListC[0].Num(), 1);
  const KeyedProgressEntry& e2 = *second.KeyedProgress.Find(u"level");
  EXPECT_EQ(e2.Counter9, 0);
  EXPECT_EQ(e2.Counter12, 0.0f);
  EXPECT_EQ(e2.Counter1, 1u);
  EXPECT_TRUE(e2.ActorStores[1].IsEmpty());
  EXPECT_FALSE(e2.ActorStores[0].IsEmpty());
  EXPECT_EQ(e2.Records.Num(), 4);
  EXPECT_EQ(second.Options.SavedCounter, 2);

  GameSaveData& first = CopyOfSaveData(data);
  ResetProgressData(first, 0);
  EXPECT_EQ(first.TrackProgress.ProgressBytes, (DynamicArray<uint8_t>{5, 7}));
  EXPECT_TRUE(first.TrackProgress.FiveSlots.IsEmpty());
  EXPECT_EQ(first.TrackProgress.ProgressCounter, 0);
  EXPECT_TRUE(first.TrackProgress.PointerList2.IsEmpty());
  EXPECT_EQ(first.TrackProgress.NameLists[0].Num(), 1);
  EXPECT_EQ(first.TrackProgress.SecondCounter, 9);
  const KeyedProgressEntry& e1 = *first.KeyedProgress.Find(u"LEVEL");
  ASSERT_EQ(e1.Records.Num(), 2);
  EXPECT_EQ(e1.Records[0].Kind, 14);
  EXPECT_EQ(e1.Records[1].Kind, 16);
  EXPECT_EQ(e1.Counter1, 0u);
  EXPECT_EQ(e1.Counter5, 0.0f);
  EXPECT_EQ(e1.Counter9, 3);
  EXPECT_TRUE(e1.ValueList.IsEmpty());
  EXPECT_TRUE(e1.ActorStores[0].IsEmpty());
  EXPECT_EQ(e1.ActorStores[0].GetBucketCount(), 1); // emptied maps keep their bucket table
  EXPECT_FALSE(e1.ActorStores[1].IsEmpty());
  // A reset of track 0 also resets the options, so SavedCounter goes from 2 to its default of 5
  // while the collected texts survive. The reset of track 1 left it at 2.
  EXPECT_EQ(first.Options.SavedCounter, 5);
  EXPECT_EQ(first.Options.CollectedTexts, DynamicArray<WideText>{u"kept"});
}

} // namespace
