// The structure operations the runtime uses on the game's records: the construct forms, copies
// that hold exactly the source's storage, and the keyed maps and key lists they carry.
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ArrayGrowth.h"
#include "game/state/LevelCell.h"
#include "game/state/LevelTileRecord.h"
#include "game/types/KeyBindingLists.h"
#include "game/types/KeyedMaps.h"
#include "game/types/TypeRecords.h"
#include "runtime/reflect/PropertyDescriptor.h"
#include "runtime/reflect/StructDescriptor.h"
#include "runtime/reflect/StructOperationsRecord.h"

namespace {

// A layout of count cells, each with a label of its own.
LevelCellLayout LayoutOf(int32_t count) {
  // Only the cells follow count. Columns and Rows keep their default of 20, so a caller that looks
  // cells up by position must set them, as the grid check in DefaultLayoutAndCell does.
  LevelCellLayout layout;
  for (int32_t i = 0; i < count; ++i) {
    // AddDefaulted returns the new element's index. The reference is used only within this pass,
    // because the next add may move the cells.
    LevelCell& cell = layout.Cells[layout.Cells.AddDefaulted()];
    cell.Index = i;
    cell.Label = WideText(u"cell");
  }
  return layout;
}

// Finds the registered operations by type name. An unknown name is reported with EXPECT, since
// ASSERT cannot be used in a function that returns a value, and the static empty record gives the
// caller something valid to refer to.
const StructOperationsRecord& Operations(const char* name) {
  const StructOperationsRecord* record = FindStructOperations(name);
  EXPECT_NE(record, nullptr) << name;
  static const StructOperationsRecord none;
  return record ? *record : none;
}

}  // namespace

TEST(StructureOperationsTest, NullConstructAndEmptyCopiesDoNothing) {
  for (const char* name : {"LevelCellLayout", "LevelCell", "KeyBindingList", "CodeTableRecord", "TwoFloatRecord",
                           "IndexPairRecord", "NamedTextEntry", "RulesTableRow"}) {
    SCOPED_TRACE(name);
    const StructOperationsRecord& record = Operations(name);
    // There is nothing to compare: the test passes this point if the call returns without touching
    // the null address.
    record.Construct(nullptr);
  }
  // The two sizes differ so that any copying at all would change the destination's count from 2.
  LevelCellLayout destination = LayoutOf(2);
  const LevelCellLayout source = LayoutOf(5);
  const StructOperationsRecord& record = Operations("LevelCellLayout");
  // Zero and negative counts both report success and leave the destination alone.
  for (int32_t count : {0, -1}) {
    EXPECT_TRUE(record.Copy(&destination, &source, count));
    EXPECT_EQ(destination.Cells.Num(), 2) << count;
  }
}

TEST(StructureOperationsTest, ConstructFormsClearWhatTheConstructorLeaves) {
  struct Case {
    const char* name;
    std::vector<unsigned char> expected;  // empty: every byte zero
  };
  const float pair[2] = {0.6f, 0.5f};
  // The two floats are laid out as raw bytes, because the check below compares memory and not
  // members.
  std::vector<unsigned char> twoFloats(sizeof(pair));
  std::memcpy(twoFloats.data(), pair, sizeof(pair));
  for (const Case& c : {Case{"TwoFloatRecord", twoFloats}, Case{"VectorTwoFloatRecord", {}}, Case{"TuningRecordB", {}},
                        Case{"CellTextEntry", {}}}) {
    SCOPED_TRACE(c.name);
    const StructDescriptor* type = FindStructByName(c.name);
    ASSERT_NE(type, nullptr);
    alignas(16) unsigned char memory[128];
    // Checked before the fill and the construction, which would run past the buffer for a larger
    // type.
    ASSERT_LE(type->size, sizeof(memory));
    std::memset(memory, 0xCD, sizeof(memory));
    type->InitializeStruct(memory);
    std::vector<unsigned char> expected = c.expected;
    // Extends the pattern with zeros to the type's full size. An empty pattern thus becomes all
    // zeros, and bytes after the two floats, if there were any, would have to be zero too.
    expected.resize(type->size, 0);
    // Compares every byte, padding included, so a single 0xCD left over fails.
    EXPECT_EQ(std::vector<unsigned char>(memory, memory + type->size), expected);
    type->DestroyStruct(memory);
  }
  // Padding after the two bools reads zero once the record is zeroed first.
  alignas(NamedIndexRecord) unsigned char memory[sizeof(NamedIndexRecord)];
  std::memset(memory, 0xCD, sizeof(memory));
  // Goes straight to the registered Construct function, where the cases above went through the
  // descriptor's InitializeStruct.
  Operations("NamedIndexRecord").Construct(memory);
  const auto* record = reinterpret_cast<const NamedIndexRecord*>(memory);
  EXPECT_EQ(record->Index, -1);
  EXPECT_TRUE(record->Enabled);
  // Starts at the byte after Chosen, a one-byte bool, and runs to the end of the record.
  for (size_t i = offsetof(NamedIndexRecord, Chosen) + 1; i < sizeof(NamedIndexRecord); ++i) EXPECT_EQ(memory[i], 0) << i;
}

TEST(StructureOperationsTest, CharacterRecordsRegisterTheirMembersWithTheirFlagWords) {
  struct Case {
    const char* type;
    const char* member;
    uint64_t flags;
  };
  for (const Case& c : {Case{"TwoFloatRecord", "Second", kPairMemberFlags}, Case{"ObjectNameFloatRecord", "Name", kRecordMemberFlags},
                        Case{"VectorTwoFloatRecord", "Turn", kRecordMemberFlags}}) {
    SCOPED_TRACE(std::string(c.type) + "." + c.member);
    const StructDescriptor* type = FindStructByName(c.type);
    ASSERT_NE(type, nullptr);
    const PropertyDescriptor* member = type->FindMember(c.member);
    ASSERT_NE(member, nullptr);
    EXPECT_TRUE(member->HasFlags(c.flags));
  }
  // Neither lookup is tested for null here because the loop's last case already asserted both. The
  // offset changes if a member before Turn is added, removed or resized.
  EXPECT_EQ(FindStructByName("VectorTwoFloatRecord")->FindMember("Turn")->offset, 20);
}

TEST(StructureOperationsTest, LayoutCopiesHoldExactlyTheSourceCells) {
  const StructOperationsRecord& record = Operations("LevelCellLayout");
  // The destination starts smaller than the source, so the copy has to find room for 390 more
  // cells.
  LevelCellLayout destination = LayoutOf(10);
  LevelCellLayout source = LayoutOf(400);
  source.CellSize = 500.0f;
  source.Cells[399].Label = WideText(u"last one");
  ASSERT_TRUE(record.Copy(&destination, &source, 1));
  EXPECT_EQ(destination.CellSize, 500.0f);
  EXPECT_EQ(destination.Cells.Num(), 400);
  // An array grown by single adds may keep spare room; the copy must not take that over, only room
  // for the 400 cells in use.
  EXPECT_EQ(destination.Cells.Capacity(), 400);
  EXPECT_EQ(destination.Cells[399].Label, source.Cells[399].Label);
  EXPECT_EQ(destination.Cells[399].Label.Capacity(), source.Cells[399].Label.Count()) << "exact text storage";
  EXPECT_EQ(destination.Cells[7].Index, 7);

  // Copying an empty layout must give the old storage back, not merely set the count to zero,
  // hence the null data pointer.
  const LevelCellLayout empty;
  ASSERT_TRUE(record.Copy(&destination, &empty, 1));
  EXPECT_EQ(destination.Cells.Num(), 0);
  EXPECT_EQ(destination.Cells.Capacity(), 0);
  EXPECT_EQ(destination.Cells.GetData(), nullptr);

  // A copy that emptied its destination first would lose the 400 cells here.
  ASSERT_TRUE(record.Copy(&source, &source, 1));  // onto itself: unchanged
  EXPECT_EQ(source.Cells.Num(), 400);
  EXPECT_EQ(source.Cells[399].Label.View(), u"last one");
}

TEST(StructureOperationsTest, DefaultLayoutAndCell) {
  const LevelCellLayout layout;
  EXPECT_EQ(layout.CellSize, 1000.0f);
  EXPECT_EQ(layout.Columns, 20);
  EXPECT_EQ(layout.Rows, 20);
  // The default of 20 by 20 describes the grid only; no cell is allocated for it.
  EXPECT_EQ(layout.Cells.Capacity(), 0);
  const LevelCell cell;
  EXPECT_EQ(cell.Index, -1);
  EXPECT_EQ(cell.Column, -1);
  EXPECT_EQ(cell.Row, -1);
  EXPECT_EQ(cell.Corner.x, 0.0f);
  EXPECT_TRUE(cell.IsFree());
  LevelCellLayout grid = LayoutOf(6);
  grid.Columns = 3;
  grid.Rows = 2;
  // Cells are stored row by row: column 2 of row 1 in a grid 3 wide is 1 x 3 + 2 = 5.
  EXPECT_EQ(grid.CellAt(2, 1), &grid.Cells[5]);
  // Column 3 is one past the last. The plain index 0 x 3 + 3 = 3 would name a real cell of the
  // next row, so the column itself has to be checked.
  EXPECT_EQ(grid.CellAt(3, 0), nullptr);
}

TEST(StructureOperationsTest, KeyListsStartWithOneEntryAndCodeRecordsEmpty) {
  const KeyBindingList bindings;
  ASSERT_EQ(bindings.Entries.Num(), 1);
  const KeyBindingEntry& entry = bindings.Entries[0];
  EXPECT_EQ(entry.Key.name, DefaultListKey().name);
  EXPECT_FALSE(entry.Key.name.IsNone());
  // The combined value is 0 only if all four flags are clear.
  EXPECT_EQ(entry.FlagA | entry.FlagB | entry.FlagC | entry.FlagD, 0);
  const KeyScaleList scales;
  ASSERT_EQ(scales.Entries.Num(), 1);
  EXPECT_EQ(scales.Entries[0].Scale, 1.0f);

  const StructDescriptor* code = FindStructByName("CodeTableRecord");
  ASSERT_NE(code, nullptr);
  alignas(CodeTableRecord) unsigned char memory[sizeof(CodeTableRecord)];
  std::memset(memory, 0xCD, sizeof(memory));
  code->InitializeStruct(memory);
  const auto* record = reinterpret_cast<const CodeTableRecord*>(memory);
  EXPECT_EQ(record->Code, 0u);
  // Counts are not negative, so a sum of 0 means that all four lists are empty.
  EXPECT_EQ(record->First.Bindings.Num() + record->First.Scales.Num() + record->Second.Bindings.Num() +
                record->Second.Scales.Num(),
            0);
  code->DestroyStruct(memory);

  // A copy takes the flag bits and holds exactly the source's entries.
  KeyBindingList source;
  source.Entries[0].FlagC = 1;
  // Adds a second entry to the one the list starts with, which gives the 2 expected below.
  source.Entries.AddDefaulted();
  KeyBindingList destination;
  ASSERT_TRUE(Operations("KeyBindingList").Copy(&destination, &source, 1));
  EXPECT_EQ(destination.Entries.Num(), 2);
  EXPECT_EQ(destination.Entries.Capacity(), 2);
  EXPECT_EQ(destination.Entries[0].FlagC, 1);
  EXPECT_EQ(destination.Entries[0].FlagA, 0);
}

// The code table list starts as the fixed table in build order; a copy through the runtime's
// operations holds exactly the 41 records, over a list that held more or fewer.
TEST(StructureOperationsTest, TheCodeTableListStartsAsTheFixedTableAndCopiesExactly) {
  const StructDescriptor* type = FindStructByName("CodeTableList");
  ASSERT_NE(type, nullptr);
  alignas(CodeTableList) unsigned char memory[sizeof(CodeTableList)];
  std::memset(memory, 0xCD, sizeof(memory));
  type->InitializeStruct(memory);
  const auto& made = *reinterpret_cast<const CodeTableList*>(memory);
  ASSERT_EQ(made.Records.Num(), 41);
  // Entries at the start, inside and at the end of the list pin its order, so a record inserted or
  // moved between them shows.
  EXPECT_EQ(made.Records[0].Code, 0x371B1B01u);
  EXPECT_EQ(made.Records[14].Code, 0x3B25000Fu);
  EXPECT_EQ(made.Records[40].Code, 0x4D2D0428u);
  for (const CodeTableRecord& record : made.Records) {
    EXPECT_EQ(record.First.Bindings.Num() + record.First.Scales.Num() + record.Second.Bindings.Num() +
                  record.Second.Scales.Num(),
              0);
  }
  // Covers a destination that is empty, shorter than the 41 records and longer than them.
  for (int32_t held : {0, 3, 60}) {
    SCOPED_TRACE(held);
    CodeTableList destination;
    // A new list already holds the fixed table; without emptying it the destination would hold 41
    // more records than intended.
    destination.Records.Empty();
    for (int32_t i = 0; i < held; ++i) destination.Records.AddDefaulted();
    ASSERT_TRUE(Operations("CodeTableList").Copy(&destination, memory, 1));
    ASSERT_EQ(destination.Records.Num(), 41);
    EXPECT_EQ(destination.Records.Capacity(), 41);
    for (int32_t i = 0; i < 41; ++i) EXPECT_EQ(destination.Records[i].Code, made.Records[i].Code) << i;
  }
  // Comes last because made refers into this memory.
  type->DestroyStruct(memory);
}

TEST(StructureOperationsTest, ByteKeyedMapsAddCopyAndReserve) {
  ByteKeyedMap<float> map;
  // Starts as true so that the first add has to write false for the new key.
  bool found = true;
  map.Add(5, 1.0f, &found);
  EXPECT_FALSE(found);
  // The second add finds the key, replaces its value and returns the index of the existing entry.
  const int32_t index = map.Add(5, 2.0f, &found);
  EXPECT_TRUE(found);
  EXPECT_EQ(map.Num(), 1);
  EXPECT_EQ(map[index].value, 2.0f);

  ByteKeyedMap<float> keys;
  for (uint8_t key = 0; key <= 10; ++key) keys.Add(key, key == 9 ? 0.0f : 0.5f);
  // Frees a slot in the middle, so key 3 comes back in a reused place with another value.
  keys.Remove(3);
  keys.Add(3, 0.25f);  // takes the freed slot
  ByteKeyedMap<float> copy;
  // An entry the source lacks; the assignment must drop it, not merge the two maps.
  copy.Add(42, 1.0f);
  copy = keys;
  std::vector<int> sourceOrder, copyOrder;
  keys.ForEach([&](const auto& e) { sourceOrder.push_back(e.key); });
  copy.ForEach([&](const auto& e) { copyOrder.push_back(e.key); });
  // The copy must be walked in the same order as its source, not merely hold the same keys.
  EXPECT_EQ(copyOrder, sourceOrder);
  EXPECT_FALSE(copy.Contains(42));
  EXPECT_EQ(*copy.Find(9), 0.0f);
  EXPECT_EQ(copy.Find(11), nullptr);

  for (auto [n, buckets] : {std::pair{3, 1}, {4, 16}, {20, 32}}) EXPECT_EQ(ByteKeyedMap<float>::BucketCountFor(n), buckets) << n;
}

TEST(StructureOperationsTest, SixtyFourBitKeysHashBothHalvesAndCompareWhole) {
  // The hash adds the upper and lower halves: 3 + 5 = 8.
  EXPECT_EQ(SixtyFourBitKeyTraits::Hash(0x0000000300000005ull), 8u);
  SixtyFourBitKeyedMap<int64_t> map;
  // Halves 1 and 0 add up to 1, just as 0 and 1 do for the next key, so only a comparison of the
  // whole key keeps the two apart.
  map.Add(0x0000000100000000ull, 1);
  map.Add(0x0000000000000001ull, 2);  // the same hash, another key
  EXPECT_EQ(map.Num(), 2);
  EXPECT_EQ(*map.Find(0x0000000100000000ull), 1);
  EXPECT_EQ(*map.Find(0x0000000000000001ull), 2);
}

TEST(StructureOperationsTest, MovedListsLeaveTheirSourceEmpty) {
  DynamicArray<NamedTextEntry> source;
  source.AddDefaulted(3);
  source[1].Text = WideText(u"kept");
  DynamicArray<NamedTextEntry> destination;
  // Gives the destination five elements of its own, which the move has to replace.
  destination.AddDefaulted(5);
  destination = std::move(source);
  EXPECT_EQ(destination.Num(), 3);
  EXPECT_EQ(destination[1].Text.View(), u"kept");
  EXPECT_EQ(source.GetData(), nullptr);  // NOLINT(bugprone-use-after-move): the moved-from state is the point
  EXPECT_EQ(source.Num(), 0);
  EXPECT_EQ(source.Capacity(), 0);
  DynamicArray<NamedTextEntry>& same = destination;
  // A self-move through the reference; giving up the destination's own storage first would lose
  // the three elements.
  destination = std::move(same);
  EXPECT_EQ(destination.Num(), 3);
}

TEST(StructureOperationsDeathTest, GrowthWhoseByteSizeWouldWrapIsRefused) {
  // 116 items (100 + 3 x 100 / 8 + 16) of this size pass the address space: the growth must stop
  // the program, not wrap to a short block.
  const std::size_t huge = std::numeric_limits<std::size_t>::max() / 100;
  // One hundred items of this size still fit in the address range, but 101 already do not, so any
  // growth beyond the present count must be refused.
  EXPECT_DEATH(CalculateArrayGrowth(100, 8, huge), "does not fit in memory");
  // An ordinary size passes the same kind of check and comes back as the plain product.
  EXPECT_EQ(CheckedArrayBytes(400, sizeof(LevelCell)), 400 * sizeof(LevelCell));
}

TEST(StructureOperationsTest, PieceRowCopiesHoldExactlyTheSourceTexts) {
  const StructOperationsRecord& record = Operations("LevelTileRecord");
  LevelTileRecord source;
  source.FootprintX = 2.0f;
  source.Folder = u"pieces/big";
  source.InstanceText = u"spawned";
  source.RowName = NameValue("H");
  // Room for eight with two tokens in use, so the capacity of 2 expected after the copy cannot
  // come from the source's own capacity.
  source.SideTokens.Reserve(8);
  source.SideTokens.Add(WideText(u"N"));
  source.SideTokens.Add(WideText(u"East"));
  source.Position = {1.0f, 2.0f, 3.0f};
  LevelTileRecord destination;
  // The source leaves this text empty, so the old text and its storage must both go.
  destination.ChosenName = u"an older name that is longer";
  for (int i = 0; i < 5; ++i) destination.SideTokens.Add(WideText(u"old"));
  ASSERT_TRUE(record.Copy(&destination, &source, 1));
  EXPECT_EQ(destination, source);
  EXPECT_EQ(destination.SideTokens.Capacity(), 2) << "the token list holds exactly the source's tokens";
  EXPECT_EQ(destination.Folder.Capacity(), source.Folder.Count());
  EXPECT_EQ(destination.ChosenName.Capacity(), 0) << "an empty source text leaves no storage";
  ASSERT_TRUE(record.Copy(&destination, &destination, 1));
  EXPECT_EQ(destination, source) << "a self-copy changes nothing";

  // Made by the runtime: zeroed first, so every byte of a default row reads zero.
  const StructDescriptor* type = FindStructByName("LevelTileRecord");
  ASSERT_NE(type, nullptr);
  alignas(16) unsigned char memory[sizeof(LevelTileRecord)];
  std::memset(memory, 0xCD, sizeof(memory));
  type->InitializeStruct(memory);
  // Holds for padding as well, which is why the buffer is filled with 0xCD first and compared as
  // bytes.
  EXPECT_EQ(std::vector<unsigned char>(memory, memory + sizeof(memory)), std::vector<unsigned char>(sizeof(memory), 0));
  type->DestroyStruct(memory);
}
