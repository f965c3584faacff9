/*
 * Checks the progress record, its track items and two smaller entry types through the free
 * functions that change them. The record keeps names, sets, items and object lists in pairs, one
 * half per track. Accessors such as AddTrackName work on the half chosen by SelectProgressTrack,
 * and a new record starts on track 0. The tests then read the arrays by index, so a write to the
 * wrong half shows. The last test sends a track item through tagged serialization to pin down how
 * a stored item without one member loads.
 */
#include "game/state/KeyedProgressEntry.h"
#include "game/state/TwoTrackProgressRecord.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "game/state/TrackItem.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/PropertyDescriptor.h"
#include "runtime/reflect/StructDescriptor.h"
#include "runtime/reflect/TaggedSerializer.h"
#include "runtime/save/ByteArrayReaderArchive.h"
#include "runtime/save/ByteArrayWriterArchive.h"

namespace {

NameValue N(const char* s) { return NameValue(s); }

TEST(TwoTrackProgressRecordTest, AccessorsUseTheActiveTrackAndNamedTrackClearsIgnoreIt) {
  TwoTrackProgressRecord r;
  SelectProgressTrack(r, 1);
  AddTrackName(r, N("Bridge"));
  AddTrackName(r, N("Bridge"));
  EXPECT_EQ(r.NameLists[1].Num(), 2);
  // No name was added while track 0 was active, so the one entry counted here was there before the
  // adds.
  EXPECT_EQ(r.NameLists[0].Num(), 1);
  // Names match whatever their case: "bridge" finds the stored "Bridge".
  EXPECT_TRUE(HasTrackName(r, N("bridge")));
  SetTrackInt(r, 6);
  EXPECT_EQ(r.TrackInts[1], 6);
  SelectProgressTrack(r, 7); // any non-zero value is the second track
  EXPECT_EQ(GetTrackInt(r), 6);

  SelectProgressTrack(r, 0);
  AddToTrackSet(r, u"Key", 1);
  SelectProgressTrack(r, 1);
  AddToTrackSet(r, u"Key", 2);
  // Track 1 is active here, but the argument decides: track 0 loses its pair, and the value 2
  // under the same key on track 1 survives.
  ClearTrackSet(r, 0);
  EXPECT_TRUE(r.KeyValueSets[0].IsEmpty());
  int32_t out = 0;
  EXPECT_TRUE(FindInTrackSet(r, u"KEY", out));
  EXPECT_EQ(out, 2);
  // The key differs from the stored one in case alone, so the add replaces the value and the set
  // stays at one pair.
  AddToTrackSet(r, u"key", 3);
  EXPECT_EQ(r.KeyValueSets[1].Num(), 1);
  EXPECT_TRUE(RemoveFromTrackSet(r, u"Key"));
  EXPECT_FALSE(RemoveFromTrackSet(r, u"Key"));
  EXPECT_FALSE(FindInTrackSet(r, u"Key", out));
}

TEST(TwoTrackProgressRecordTest, ObjectListsAddOnceAndMoveFromAToB) {
  TwoTrackProgressRecord r;
  AddTrackObjectA(r, N("a1"));
  AddTrackObjectA(r, N("a2"));
  AddTrackObjectA(r, N("a3"));
  // A name already in the list is not added again, so the count stays at three.
  AddTrackObjectA(r, N("a1"));
  EXPECT_EQ(r.ListA[0].Num(), 3);
  MoveTrackObjectAToB(r, N("a2"));
  // The move does not need the name to be in A: it is put in B all the same, and A is left as it
  // was.
  MoveTrackObjectAToB(r, N("never-in-a"));
  EXPECT_EQ(r.ListA[0], (DynamicArray<NameValue>{N("a1"), N("a3")}));
  EXPECT_EQ(r.ListB[0], (DynamicArray<NameValue>{N("a2"), N("never-in-a")}));
  EXPECT_TRUE(HasTrackObjectB(r, N("a2")));
  RemoveTrackObjectA(r, N("missing"));
  EXPECT_EQ(r.ListA[0].Num(), 2);

  AddTrackObjectC(r, N("c"));
  SelectProgressTrack(r, 1);
  AddTrackObjectC(r, N("c"));
  // The name is still in track 0's list, but the lookup sees the active track, now 1.
  EXPECT_FALSE(HasTrackObjectA(r, N("a1")));
  // Works on both tracks whichever is active, unlike the A removal above.
  RemoveObjectFromBothListsC(r, N("c"));
  EXPECT_TRUE(r.ListC[0].IsEmpty());
  EXPECT_TRUE(r.ListC[1].IsEmpty());
  ClearTrackObjectLists(r, 0);
  EXPECT_TRUE(r.ListA[0].IsEmpty());
  EXPECT_TRUE(r.ListB[0].IsEmpty());
}

TEST(TwoTrackProgressRecordTest, CurrentItemAndTruncation) {
  TwoTrackProgressRecord r;
  EXPECT_EQ(GetCurrentTrackItem(r), nullptr);
  TrackItem& first = TruncateTrackItems(r, nullptr, {N("Chapter1"), 2}, false);
  // The returned reference is read before the next call, which adds an item and may move the
  // array's storage.
  EXPECT_EQ(first.Number, 2);
  TruncateTrackItems(r, nullptr, {N("Chapter1"), 3}, false);
  EXPECT_EQ(r.CurrentItemIndices[0], 1);
  // The array holds numbers 2 and 3. Asking for 2 again moves the index back to 0 and keeps the
  // later item, so the count stays 2.
  TruncateTrackItems(r, nullptr, {N("Chapter1"), 2}, true);
  EXPECT_EQ(r.CurrentItemIndices[0], 0); // an equal item is reused in place
  EXPECT_EQ(r.ItemArrays[0].Num(), 2);
  EXPECT_EQ(GetCurrentTrackItem(r)->Number, 2);
  // The result points into the array itself, and both name and number must match.
  EXPECT_EQ(FindTrackItem(r, N("Chapter1"), 3), &r.ItemArrays[0][1]);
  EXPECT_EQ(FindTrackItem(r, N("Chapter2"), 3), nullptr);
  // Valid indices run from 0 to the count minus one; outside them there is no current item.
  r.CurrentItemIndices[0] = 2; // equal to the count
  EXPECT_EQ(GetCurrentTrackItem(r), nullptr);
  r.CurrentItemIndices[0] = -1;
  EXPECT_EQ(GetCurrentTrackItem(r), nullptr);
}

TEST(TwoTrackProgressRecordTest, ProgressBytesAndFiveSlots) {
  TwoTrackProgressRecord r;
  AddProgressByte(r, 4);
  AddProgressByte(r, 2);
  AddProgressByte(r, 4);
  EXPECT_EQ(r.ProgressBytes, (DynamicArray<uint8_t>{4, 2}));
  // The repeated 4 is not stored twice but still becomes the last byte.
  EXPECT_EQ(r.LastProgressByte, 4);
  EXPECT_TRUE(HasProgressByte(r, 2));
  EXPECT_FALSE(HasProgressByte(r, 0));

  r.FiveSlots.Empty();
  MarkFiveByteSlot(r, 5); // out of range: nothing, not even the refill
  EXPECT_TRUE(r.FiveSlots.IsEmpty());
  // The first valid index refills the emptied list to five zeros before its slot is marked, hence
  // the trailing 0 for slot 4.
  for (int i : {0, 1, 2, 3}) MarkFiveByteSlot(r, i);
  EXPECT_EQ(r.FiveSlots, (DynamicArray<uint8_t>{1, 1, 1, 1, 0}));
  EXPECT_EQ(r.FiveSlotsComplete, 0);
  MarkFiveByteSlot(r, 4);
  EXPECT_EQ(r.FiveSlotsComplete, 1);
  MarkFiveByteSlot(r, -1);
  EXPECT_EQ(r.FiveSlots.Num(), 5);
}

TEST(TwoTrackProgressRecordTest, TwoTextEntryArrays) {
  DynamicArray<TwoTextEntry> a;
  AppendTwoTextEntry(a, {u"Door", u"open", 0, {}, 14});
  AppendTwoTextEntry(a, {u"Lamp", u"", 1, {}, 3});
  AppendTwoTextEntry(a, {u"Gate", u"open", 0, {}, 16});
  EXPECT_EQ(a[0].NewFlag, 1);
  EXPECT_EQ(a[1].NewFlag, 0);
  EXPECT_EQ(CountTwoTextEntriesOfKind(a, 14), 1);
  EXPECT_TRUE(FindTwoTextEntryByText(a, u"LAMP"));
  EXPECT_FALSE(FindTwoTextEntryByText(a, u"open"));
  DynamicArray<TwoTextEntry> copy = a;
  // The call keeps the entries whose second text equals the argument and drops the others: Lamp
  // goes, Door and Gate stay.
  RemoveTwoTextEntriesByText(copy, u"open");
  EXPECT_EQ(copy.Num(), 2);
  // No second text equals "OPEN" letter for letter, so nothing is kept.
  RemoveTwoTextEntriesByText(copy, u"OPEN"); // exact comparison
  EXPECT_TRUE(copy.IsEmpty());
  KeepTwoTextEntriesOfKinds14To16(a);
  EXPECT_EQ(a.Num(), 2);
  // The text plays no part: the entry at index 0, Door, goes and Gate moves up.
  RemoveFirstTwoTextEntry(a, u"ignored");
  EXPECT_EQ(a[0].FirstText, u"Gate");
}

TEST(TwoTrackProgressRecordTest, KeyedEntrySetsAndValueList) {
  KeyedProgressEntry e;
  AddToKeyedEntrySet(e, N("Actor"), N("Colour"), u"red", 0);
  // The same pair of names in the same set replaces the value instead of adding a second one.
  AddToKeyedEntrySet(e, N("Actor"), N("Colour"), u"blue", 0);
  WideText out;
  EXPECT_TRUE(FindInKeyedEntrySet(e, N("Actor"), N("Colour"), out, 0));
  EXPECT_EQ(out, u"blue");
  EXPECT_FALSE(FindInKeyedEntrySet(e, N("Actor"), N("Colour"), out, 1));
  EXPECT_FALSE(FindInKeyedEntrySet(e, N("Actor"), N("Size"), out, 0));
  ClearKeyedEntrySet(e, 0);
  EXPECT_FALSE(FindInKeyedEntrySet(e, N("Actor"), N("Colour"), out, 0));
  AddUniqueToKeyedEntryList(e, N("v"));
  AddUniqueToKeyedEntryList(e, N("v"));
  EXPECT_EQ(e.ValueList.Num(), 1);
  ClearKeyedEntryList(e);
  EXPECT_TRUE(e.ValueList.IsEmpty());
}

} // namespace

// The item's second number came after slots were already written: an item stored without it
// loads with 0, and it is no part of the item's identity.
TEST(TwoTrackProgressRecordTest, AnItemStoredBeforeTheSecondNumberLoadsItAsZero) {
  const StructDescriptor* type = StructOf<TrackItem>();
  ASSERT_NE(type, nullptr);
  std::vector<PropertyDescriptor*> before;
  for (PropertyDescriptor* member : type->AllMembers())
    if (std::string_view(member->name) != "SecondNumber") before.push_back(member);
  // Makes sure exactly one member was left out; if SecondNumber were renamed, the filter would
  // drop nothing and the test would prove nothing.
  ASSERT_EQ(before.size() + 1, type->AllMembers().size());
  TrackItem old;
  old.Name = NameValue("Cave");
  old.Number = 4;
  old.SecondNumber = 9;  // not written: the old layout has no such member
  std::vector<uint8_t> bytes;
  ByteArrayWriterArchive writer(bytes);
  ASSERT_TRUE(SerializeTaggedMembers(writer, before, &old));
  TrackItem loaded;
  ByteArrayReaderArchive reader(bytes);
  // Reads with the full member list from bytes that lack one member; the tags let the others find
  // their place.
  ASSERT_TRUE(SerializeTaggedMembers(reader, type->AllMembers(), &loaded));
  EXPECT_EQ(loaded.Name, NameValue("Cave"));
  EXPECT_EQ(loaded.Number, 4);
  EXPECT_EQ(loaded.SecondNumber, 0);
  // Written with it, it comes back.
  bytes.clear();
  ByteArrayWriterArchive full(bytes);
  ASSERT_TRUE(SerializeTaggedMembers(full, type->AllMembers(), &old));
  TrackItem again;
  ByteArrayReaderArchive fullReader(bytes);
  ASSERT_TRUE(SerializeTaggedMembers(fullReader, type->AllMembers(), &again));
  EXPECT_EQ(again.SecondNumber, 9);
  EXPECT_EQ(again, loaded) << "the same item whatever its second number";
}
