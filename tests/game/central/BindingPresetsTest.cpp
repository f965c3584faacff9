/*
 * Checks how key bindings kept in a record book become input mappings, and how rebinding a key
 * rewrites the records. Records hold keys as enum values; ApplyRecordBookEntry turns one list's
 * records into action and axis mappings in the global mapping store, in place of those applied
 * before. The fixture loads one file mapping and a book of three records, for Jump, MoveForward
 * and the exempt Interact, on which its tests build. Other tests cover the store's flag bits, the
 * redrawing of the pause menu's key images and the conversion between key names and enum values.
 */
#include "game/central/BindingPresets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

#include "game/central/WorldHub.h"
#include "game/framework/CodedImageWidget.h"
#include "game/framework/KeyPromptWidget.h"
#include "game/screens/PauseMenuWidget.h"
#include "game/screens/ScreenManager.h"
#include "runtime/input/InputMappingStore.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/ScopedInputMappings.h"
#include "runtime/object/Objects.h"

namespace {

// Ids: 19 MoveForward, 23 Jump, 25 Interact.
RecordBookSubEntry Entry(uint64_t nameWord, NameValue flaggedKey, NameValue scaledKey, float scale) {
  RecordBookSubEntry entry;
  entry.Word = nameWord;
  // A None key adds no item, so an entry can hold a flagged key, a scaled key, both or neither.
  if (!flaggedKey.IsNone()) {
    RecordBookItem item;
    item.Word1 = BindingPresets::KeyEnumValue(BindingKey{flaggedKey});
    // These bits become the action mapping's flags, which the tests read back as 0x3.
    item.Bits = 0x3;
    entry.Items.Add(item);
  }
  if (!scaledKey.IsNone()) {
    RecordBookItem item;
    item.Word1 = BindingPresets::KeyEnumValue(BindingKey{scaledKey});
    // In a scaled item the same field holds the bit pattern of a float: 2.0f is stored as
    // 0x40000000, not as the integer 2.
    item.Bits = std::bit_cast<uint32_t>(scale);
    entry.SecondItems.Add(item);
  }
  return entry;
}

// The second set comes first in the parameters because each record here has one.
RecordBookRecord Record(uint8_t id, RecordBookSubEntry second, RecordBookSubEntry first = {}) {
  RecordBookRecord record;
  record.Id = id;
  record.SecondList.Add(second);
  // The default argument has no items, and then FirstList stays empty instead of getting a blank
  // entry.
  if (!first.Items.IsEmpty() || !first.SecondItems.IsEmpty()) record.FirstList.Add(first);
  return record;
}

std::vector<NameValue> ActionKeys(const char* action) {
  std::vector<NameValue> keys;
  // A name that is not an action gives an empty list, which is how the tests see that its mappings
  // are gone.
  if (GetInputMappings().IsAction(NameValue(action))) GetInputMappings().CollectActionKeys(NameValue(action), keys);
  return keys;
}

class BindingPresetsTest : public testing::Test {
 protected:
  // As a member it is built before SetUp and destroyed after TearDown, so it spans every change
  // the fixture makes to the global mappings.
  const ScopedInputMappings mappings_;
  void SetUp() override {
    GetInputMappings().LoadFromText("[ActionMappings]\nJump=SpaceBar\n", "test");
    book_ = CreateObject<RecordBook>();
    book_->Ids = {25};  // Interact is exempt
    RecordBookList list;
    // Jump has J as flagged and K as scaled key in its second set, and a pad key in its first. The
    // last argument 1 has no effect where the scaled key is None.
    list.Records.Add(Record(23, Entry(0, NameValue("J"), NameValue("K"), 2.0f), Entry(0, NameValue("GamepadFaceBottom"), {}, 1)));
    list.Records.Add(Record(19, Entry(25, NameValue("W"), NameValue("W"), -1.0f)));  // entry named Interact
    list.Records.Add(Record(25, Entry(0, NameValue("E"), {}, 1)));
    book_->Lists.Add(list);
  }
  void TearDown() override {
    BindingPresets::ApplyRecordBookEntry(*book_, 0);  // leaves no preset mappings behind below
    book_->Lists[0].Records.Reset();
    // Applying the emptied list takes away what the previous apply added and puts nothing in its
    // place.
    BindingPresets::ApplyRecordBookEntry(*book_, 0);
    Destroy(book_);
    CollectDestroyedObjects();
  }
  RecordBook* book_ = nullptr;
};

TEST_F(BindingPresetsTest, AppliedListsReplaceThePresetMappingsAndNamesComeFromTheActionText) {
  ASSERT_TRUE(BindingPresets::ApplyRecordBookEntry(*book_, 0));
  // Kept for comparison with the second apply, which must remove the first one's mappings before
  // adding them again.
  const auto once = ActionKeys("Jump");
  ASSERT_TRUE(BindingPresets::ApplyRecordBookEntry(*book_, 0));
  EXPECT_EQ(ActionKeys("Jump"), once);  // applied twice: not doubled
  // The file's SpaceBar stays; the record adds its second set's J, then its first set's pad key.
  EXPECT_EQ(once, (std::vector<NameValue>{NameValue("SpaceBar"), NameValue("J"), NameValue("GamepadFaceBottom")}));
  std::vector<AxisKeyMapping> axis;
  GetInputMappings().CollectAxisKeys(NameValue("Jump"), axis);
  // The scaled key becomes an axis mapping under the same name, apart from the action's keys.
  ASSERT_EQ(axis.size(), 1u);
  EXPECT_EQ(axis[0].key, NameValue("K"));
  EXPECT_FLOAT_EQ(axis[0].scale, 2.0f);
  // A flagged mapping keeps its four flag bits; the file's mapping has none.
  EXPECT_EQ(GetInputMappings().GetActionMappingFlags(NameValue("Jump"), NameValue("J")), 0x3);
  EXPECT_EQ(GetInputMappings().GetActionMappingFlags(NameValue("Jump"), NameValue("SpaceBar")), 0);
  // An entry with its own name keeps it: record 19's mappings go to Interact, not MoveForward.
  EXPECT_TRUE(ActionKeys("MoveForward").empty());
  EXPECT_EQ(ActionKeys("Interact"), (std::vector<NameValue>{NameValue("W"), NameValue("E")}));
  // The enum text minus its three characters; an id without an action has the empty name.
  EXPECT_EQ(BindingPresets::ActionName(23), NameValue("Jump"));
  EXPECT_TRUE(BindingPresets::ActionName(200).IsNone());

  // Another list takes the first list's mappings away but never the file's.
  book_->Lists[0].Records.RemoveAt(0);
  ASSERT_TRUE(BindingPresets::ApplyRecordBookEntry(*book_, 0));
  // J and the pad key went with Jump's record, while SpaceBar was loaded from the text and is not
  // the presets' to remove.
  EXPECT_EQ(ActionKeys("Jump"), (std::vector<NameValue>{NameValue("SpaceBar")}));
  EXPECT_EQ(GetInputMappings().GetActionMappingFlags(NameValue("Jump"), NameValue("J")), 0) << "removed with it";
  // The book has one list, so 1 is just past the end; an index below zero is refused as well.
  EXPECT_FALSE(BindingPresets::ApplyRecordBookEntry(*book_, 1));
  EXPECT_FALSE(BindingPresets::ApplyRecordBookEntry(*book_, -1));
}

TEST(InputMappingFlagsTest, OnlyTheLowFourBitsAreKeptAndTheLastAddWins) {
  InputMappingStore store;
  store.LoadFromText("", "test");
  // Of 0xF5 only the low four bits stay, which gives 0x5.
  ASSERT_TRUE(store.AddActionMapping(NameValue("Use"), NameValue("E"), 0xF5));
  EXPECT_EQ(store.GetActionMappingFlags(NameValue("Use"), NameValue("E")), 0x5);
  // The generation shows whether the store changed: it must stand still when the same mapping is
  // added again and rise when the flags differ.
  const uint64_t generation = store.Generation();
  ASSERT_TRUE(store.AddActionMapping(NameValue("Use"), NameValue("E"), 0x5));
  EXPECT_EQ(store.Generation(), generation) << "the same mapping again changes nothing";
  // Flags are replaced, not merged: adding 0x0 after 0x5 leaves 0.
  ASSERT_TRUE(store.AddActionMapping(NameValue("Use"), NameValue("E"), 0x0));
  EXPECT_EQ(store.GetActionMappingFlags(NameValue("Use"), NameValue("E")), 0);
  EXPECT_GT(store.Generation(), generation);
  std::vector<NameValue> keys;
  store.CollectActionKeys(NameValue("Use"), keys);
  // Adding the same action and key again updates the one mapping rather than adding a second.
  EXPECT_EQ(keys.size(), 1u);
  // A key name the store does not know is refused, and no flags are kept for it.
  EXPECT_FALSE(store.AddActionMapping(NameValue("Use"), NameValue("NoSuchKey"), 0x1));
  EXPECT_EQ(store.GetActionMappingFlags(NameValue("Use"), NameValue("NoSuchKey")), 0);
}

TEST_F(BindingPresetsTest, RebindingClearsTheKeyFromClashingNonExemptRecordsOnly) {
  // Interact (exempt) and Jump both have a key the rebinding of MoveForward takes.
  book_->Lists[0].Records[2].SecondList[0].Items[0].Word1 = BindingPresets::KeyEnumValue(BindingKey{NameValue("J")});
  // The check looks at scaled keys as well as flagged ones, but only in a record's second set, so
  // the pad key below is not found.
  EXPECT_TRUE(BindingPresets::IsKeyUsedByFixedRecord(*book_, 0, BindingKey{NameValue("K")}));   // Jump's scaled key
  EXPECT_FALSE(BindingPresets::IsKeyUsedByFixedRecord(*book_, 0, BindingKey{NameValue("GamepadFaceBottom")}));  // first set
  ASSERT_TRUE(BindingPresets::RebindRecord(*book_, 0, 19, BindingKey{NameValue("J")}));
  // A reference, so the checks further down see the later rebinding too.
  const auto& records = book_->Lists[0].Records;
  // The empty key has the value 0, and a cleared item holds that value.
  const uint8_t empty = BindingPresets::KeyEnumValue(BindingKey{});
  EXPECT_EQ(empty, 0);
  EXPECT_EQ(records[0].SecondList[0].Items[0].Word1, empty);  // Jump's flagged J: cleared
  EXPECT_EQ(BindingPresets::KeyOfWord(records[0].SecondList[0].SecondItems[0].Word1).Name, NameValue("K"));  // no clash
  // The record's own byte has to agree with its cleared item.
  EXPECT_EQ(records[0].Bytes[2], empty);
  EXPECT_EQ(BindingPresets::KeyOfWord(records[1].SecondList[0].Items[0].Word1).Name, NameValue("J"));
  // One rebinding changes both the flagged and the scaled item: each held W and now holds J.
  EXPECT_EQ(BindingPresets::KeyOfWord(records[1].SecondList[0].SecondItems[0].Word1).Name, NameValue("J"));
  EXPECT_EQ(records[1].Bytes[2], BindingPresets::KeyEnumValue(BindingKey{NameValue("J")}));
  EXPECT_EQ(BindingPresets::KeyOfWord(records[2].SecondList[0].Items[0].Word1).Name, NameValue("J"));  // exempt keeps it

  // The name leads to the record with id 25. Being exempt keeps a record from being cleared by
  // others, not from being rebound itself.
  EXPECT_TRUE(BindingPresets::RebindByActionName(*book_, 0, WideText(u"Interact"), BindingKey{NameValue("Q")}));
  EXPECT_EQ(BindingPresets::KeyOfWord(records[2].SecondList[0].Items[0].Word1).Name, NameValue("Q"));
  EXPECT_FALSE(BindingPresets::RebindByActionName(*book_, 0, WideText(u"Nothing"), BindingKey{NameValue("Q")}));

  // A list index out of range changes nothing and answers false.
  const auto before = book_->Lists[0].Records[1].SecondList[0].Items[0].Word1;
  EXPECT_FALSE(BindingPresets::RebindRecord(*book_, 3, 19, BindingKey{NameValue("Z")}));
  EXPECT_FALSE(BindingPresets::IsKeyUsedByFixedRecord(*book_, 3, BindingKey{NameValue("K")}));
  EXPECT_EQ(book_->Lists[0].Records[1].SecondList[0].Items[0].Word1, before);
}

TEST_F(BindingPresetsTest, RebuildingMakesTheLastListTheFirstAgainAndAppliesIt) {
  RecordBookList other;
  other.Records.Add(Record(23, Entry(0, NameValue("L"), {}, 1)));
  book_->Lists.Add(other);
  book_->GetList(1);  // the last list (here list 1 itself) now holds L
  // The book now has three lists, with list 0 differing from the last, so a rebuild has something
  // to change.
  book_->Lists.Add(book_->Lists[1]);
  // Puts L in force first, so the keys checked after the rebuild can only come from its own apply.
  ASSERT_TRUE(BindingPresets::ApplyRecordBookEntry(*book_, 2));
  EXPECT_EQ(ActionKeys("Jump"), (std::vector<NameValue>{NameValue("SpaceBar"), NameValue("L")}));
  BindingPresets::RebuildRecordBook(*book_);
  // The last list held one record before; three show that it was filled from list 0.
  EXPECT_EQ(book_->Lists[2].Records.Num(), 3);  // list 0's records
  EXPECT_EQ(ActionKeys("Jump"), (std::vector<NameValue>{NameValue("SpaceBar"), NameValue("J"), NameValue("GamepadFaceBottom")}));
}

TEST(BindingsScreenTest, RebindingRedrawsTheKeyImagesOfThePauseMenuUpInTheBooksHub) {
  LocalControlWorld world;
  ASSERT_NE(world.control, nullptr);
  world.test.BeginPlay();
  RecordBook* book = world.hub->GetRecordBook();
  ASSERT_NE(book, nullptr);
  RecordBookList list;
  list.Records.Add(Record(23, Entry(0, NameValue("J"), {}, 1)));
  book->Lists.Add(list);
  // The hub's book may already hold lists, so the index is worked out from the count.
  const int32_t index = book->Lists.Num() - 1;
  // Not the bindings screen's turn while it is not up.
  EXPECT_TRUE(BindingPresets::RebindRecord(*book, index, 23, BindingKey{NameValue("K")}));
  ScreenManager* screens = world.hub->GetScreenManager();
  ASSERT_NE(screens, nullptr);
  auto* menu = CastObject<PauseMenuWidget>(screens->SetPauseMenuOpen(true));
  ASSERT_NE(menu, nullptr);
  ASSERT_FALSE(menu->KeyPrompts.IsEmpty());
  KeyPromptWidget* prompt = menu->KeyPrompts[0].Get();
  ASSERT_TRUE(prompt && prompt->GetImageChild());
  // Setting the code directly leaves the image behind on its old value, so a redraw can be seen.
  prompt->KeyCode = 7;  // the prompt's key changed since the images were drawn
  ASSERT_NE(prompt->GetImageChild()->ActionCode, 7);
  EXPECT_TRUE(BindingPresets::RebindRecord(*book, index, 23, BindingKey{NameValue("L")}));
  // The image picked up 7 because the rebinding made the open menu's prompts draw again.
  EXPECT_EQ(prompt->GetImageChild()->ActionCode, 7);
  screens->SetPauseMenuOpen(false);
  BindingPresets::ApplyRecordBookEntry(*book, 0);
}

TEST(BindingKeyEnumTest, KeysNameTheirEnumeratorsThroughTheRenameTables) {
  const uint8_t space = BindingPresets::KeyEnumValue(BindingKey{NameValue("SpaceBar")});
  // 255 is the answer for a key without an enumerator, as NoSuchKey shows below.
  EXPECT_NE(space, 255);
  EXPECT_EQ(BindingPresets::KeyEnumValue(BindingKey{NameValue("space")}), space);  // first kind: any case
  const uint8_t faceBottom = BindingPresets::KeyEnumValue(BindingKey{NameValue("GamepadFaceBottom")});
  EXPECT_EQ(BindingPresets::KeyOfWord(faceBottom).Name, NameValue("GamepadFaceBottom"));
  EXPECT_EQ(BindingPresets::KeyOfWord(space).Name, NameValue("SpaceBar"));
  // Two key names share this enumerator, and the value turns back into GamepadFaceBottom, so a
  // name does not always survive the round trip.
  EXPECT_EQ(BindingPresets::KeyEnumValue(BindingKey{NameValue("GamepadCross")}), faceBottom);  // other kind: a pair
  EXPECT_EQ(BindingPresets::KeyEnumValue(BindingKey{NameValue("NoSuchKey")}), 255);
  // 300 does not fit in a byte. Cut down to one it would be 44, so the whole word has to be
  // checked before it is used.
  EXPECT_TRUE(BindingPresets::KeyOfWord(300).Name.IsNone());
}

}  // namespace
