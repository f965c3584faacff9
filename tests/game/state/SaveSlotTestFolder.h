/*
 * Gives each test its own save folder, restores the previous one afterwards, and reads and writes
 * slot files as plain bytes so that a test can inspect or damage what the slot functions stored.
 * Slot paths are built from the platform user at the moment of the call, so changing the user
 * service between a write and a read leads to a different file. The filled save data serves as the
 * source for comparisons after a round trip.
 */
#pragma once
// A temporary save folder for the slot tests, and a save data with every member set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "game/state/SaveFlagTable.h"
#include "game/state/SaveSlotBlob.h"
#include "game/state/GameSaveData.h"
#include "runtime/object/Objects.h"
#include "runtime/save/PlatformUserService.h"
#include "runtime/save/SaveSystemHolder.h"
#include "tests/game/state/SaveDataTestObjects.h"
#include "tests/support/TempDir.h"

class SaveSlotTestFolder : public SaveObjectsTest {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no slot is written into whatever
    // folder was set before.
    ASSERT_FALSE(folder_.empty());
    previous_ = GetSaveDirectory();
    SetSaveDirectory(folder_);
    SaveSystemHolder::SetPresent(true);
  }
  void TearDown() override {
    // Tear-down runs before the fixture's members are destroyed, so the save directory stops
    // naming the temporary folder while temp_ still exists.
    SetSaveDirectory(previous_);
    // Undoes what a test may have done to the user service; otherwise the next test could start
    // with user -1 and other file names.
    SetPlatformUserServicePresent(true);
    CollectDestroyedObjects();
    // An override does not run the base version by itself. Without this call the objects made
    // through Make would never be destroyed.
    SaveObjectsTest::TearDown();
  }

  // The file of a slot for the user the slot functions use without a world (the platform user).
  std::filesystem::path SlotFile(const WideText& slot) const {
    return folder_ / (slot.ToUtf8() + "." + std::to_string(GetSaveUserIndex(nullptr)) + ".sav");
  }
  static std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, the same result as an empty file, so
    // callers that need the bytes should check the size.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<uint8_t> ReadSlotFile(const WideText& slot) const { return ReadFile(SlotFile(slot)); }
  void WriteSlotFile(const WideText& slot, const std::vector<uint8_t>& bytes) const {
    // Truncating matters when one slot is written repeatedly: a shorter image must not keep the
    // tail of a longer one. The stream closes on return, so the bytes are in the file before a
    // load follows.
    std::ofstream out(SlotFile(slot), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  // Every member away from its default, with several entries in every map and array.
  static void FillEveryMember(GameSaveData& d) {
    const auto n = [](const char* s) { return NameValue(s); };
    SaveOptionsRecord& o = d.Options;
    o.OptionText = u"Traveller";
    o.OptionLevel0 = 5;
    o.OptionLevel1 = 4;
    o.OptionLevel2 = 3;
    o.OptionLevel3 = 2;
    o.OptionInt = -77;
    o.ProgressLevel = 65535;
    o.SecondOptionText = u"Zweite Option \u00e9\u4e2d";
    o.SavedCounter = 3;
    // The empty text sits between two others, so losing it on the way would shift the third entry.
    o.CollectedTexts = {u"first", u"", u"third"};
    o.OptionFlag = 1;
    AddSaveFlagValue(o.Flags, 0, true);
    // A key stored as false is still an element, unlike a key that was never added, so this table
    // holds three entries of which two are set.
    AddSaveFlagValue(o.Flags, 11, false);
    AddSaveFlagValue(o.Flags, 255, true);
    for (int i = 0; i < 5; ++i) d.MeterValues.Add(NameValue(u"Meter", i), 0.25f * float(i));
    // The level number makes the six keys different, giving six entries, and it also feeds one
    // record and Counter7, which runs from 7 to 12.
    for (int level = 0; level < 6; ++level) {
      KeyedProgressEntry& e = FindOrAddKeyedProgress(d, WideText::FromUtf8("Level" + std::to_string(level)));
      AppendTwoTextEntry(e.Records, {u"Door", u"opened", 0, n("DoorRef"), int8_t(level)});
      AppendTwoTextEntry(e.Records, {u"Lamp", u"", 0, NameValue(), -3});
      // Above 2147483647, so the value fits 32 bits only as an unsigned number.
      e.Counter1 = 4000000000u;
      e.Counter2 = -2;
      e.Counter3 = 3;
      e.Counter4 = 4;
      e.Counter5 = 5.5f;
      e.Counter6 = 6;
      e.Counter7 = 7 + level;
      e.Counter8 = 8;
      e.Counter9 = 9;
      e.Counter10 = 10;
      e.Counter11 = 11;
      e.Counter12 = 12.25f;
      AddToKeyedEntrySet(e, n("ActorA"), n("Colour"), u"red", 0);
      AddToKeyedEntrySet(e, n("ActorA"), n("Size"), u"large", 0);
      AddToKeyedEntrySet(e, n("ActorB"), n("Colour"), u"blue", 1);
      AddUniqueToKeyedEntryList(e, n("Seen"));
      AddUniqueToKeyedEntryList(e, NameValue(u"Seen", 3));
    }
    TwoTrackProgressRecord& t = d.TrackProgress;
    t.TrackInts[0] = 1;
    t.TrackInts[1] = -1;
    // Inner lists of length 2, 0 and 1: the empty one in the middle has to keep its place.
    t.NestedRecords = {{TrackNestedRecord{u"a"}, TrackNestedRecord{u"b"}}, {}, {TrackNestedRecord{u"c"}}};
    t.NameLists[0].Add(n("Bridge"));
    t.NameLists[1].Add(n("Tower"));
    t.KeyValueSets[0].Add(u"alpha", 1);
    t.KeyValueSets[0].Add(u"beta", 2);
    t.KeyValueSets[1].Add(u"gamma", -3);
    t.ItemArrays[0] = {TrackItem{n("Chapter1"), 2}, TrackItem{n("Chapter2"), 0}};
    t.ItemArrays[1] = {TrackItem{n("Epilogue"), 7}};
    // Each index stays inside its array above: 1 is the second of two items, 0 the only one.
    t.CurrentItemIndices[0] = 1;
    t.CurrentItemIndices[1] = 0;
    t.ListA[0] = {n("A1"), n("A2")};
    t.ListA[1] = {n("A3")};
    t.ListB[0] = {n("B1")};
    t.ListB[1] = {n("B2"), n("B3")};
    t.ListC[0] = {n("C1")};
    t.ListC[1] = {n("C2")};
    t.ActiveTrack = 1;
    t.ProgressCounter = 42;
    t.SecondCounter = 43;
    t.ProgressBytes = {0, 2, 5};
    t.LastProgressByte = 5;
    t.PointerList1 = {n("P1"), n("P2")};
    // The repeated name is deliberate data: a list must keep both, where a set would fold them
    // into one.
    t.PointerList2 = {n("LevelActor"), n("LevelActor")};
    t.FiveSlots = {1, 0, 1, 0, 1};
    t.FiveSlotsComplete = 0;
    t.Int = 99;
    t.Flag = 1;
    SaveKindTables& k = d.KindTables;
    for (SaveKindEntry& entry : k.FirstTable) entry.BestScore = 100 * entry.Mode;
    // Relies on a fresh SecondTable already having at least three entries; the Add that follows
    // grows it past its default size.
    k.SecondTable[2].MaxLevel = 17;
    k.SecondTable.Add(MakeKindEntry(4, true));
    k.Total = 123456;
    k.ByteList = {9, 8, 7};
    k.Text = u"kinds";
    d.UserIndex = 3;
    d.SlotName = u"FullSlot";
    SaveSettingsRecord& s = d.Settings;
    s.Byte01 = 1;
    s.Int05 = 55;
    s.Text10 = u"de";
    s.Float11 = 0.125f;
    s.Float19 = -1.5f;
    s.Byte21 = 1;
    s.Int27 = -27;
    s.Float30 = 3.0f;
    s.Byte31 = 7;
  }

  // temp_ has to stay declared before folder_. Members are initialised in declaration order, and
  // folder_ is a reference obtained from temp_.
  TempDir temp_{"gw-saves"};
  const std::filesystem::path& folder_ = temp_.Path();
  std::filesystem::path previous_;
};
