// Copying whole records through their registered structure operations (as the runtime copies
// them) against copy-assigning a std::vector of the same elements: a 3,600-cell layout, and a
// list of 41 code records each holding one binding and one scale list, and the default code table
// list.
#include <vector>

#include <benchmark/benchmark.h>

#include "game/state/LevelCell.h"
#include "game/types/KeyBindingLists.h"
#include "runtime/reflect/StructOperationsRecord.h"

namespace {

// Times three kinds of record copied through operations looked up by type name, each paired with a
// std::vector assignment of the same elements. The sources are built and the operations looked up
// before the loops, so neither is measured. Each loop empties its destination after the copy, so
// the next pass does not assign over elements left from the last one; that emptying is part of the
// measured time.
LevelCellLayout FullLayout() {
  LevelCellLayout layout;
  layout.Columns = 60;
  layout.Rows = 60;
  // The count matches 60 columns by 60 rows and has to change with them.
  for (int32_t i = 0; i < 3600; ++i) {
    LevelCell& cell = layout.Cells[layout.Cells.AddDefaulted()];
    cell.Index = i;
    // Labels cells 0, 3 and so on up to 3597, which is 1,200 cells; the other 2,400 keep their
    // default label.
    if (i % 3 == 0) cell.Label = WideText(u"B_12_34");
  }
  return layout;
}

// Codes run from 0 to 40 in list order. The one default element in each inner list means that
// copying a record also copies nested lists.
DynamicArray<CodeTableRecord> CodeRecords() {
  DynamicArray<CodeTableRecord> records;
  for (uint32_t i = 0; i < 41; ++i) {
    CodeTableRecord& record = records[records.AddDefaulted()];
    record.Code = i;
    record.First.Bindings.AddDefaulted();
    record.First.Scales.AddDefaulted();
  }
  return records;
}

void BM_LayoutCopyThroughOperations(benchmark::State& state) {
  const StructOperationsRecord* record = FindStructOperations("LevelCellLayout");
  const LevelCellLayout source = FullLayout();
  LevelCellLayout destination;
  for (auto _ : state) {
    // The count is of layouts, not cells: one layout is copied with its cells inside it.
    record->Copy(&destination, &source, 1);
    benchmark::DoNotOptimize(destination.Cells.GetData());
    destination.Cells.Empty();
  }
}
BENCHMARK(BM_LayoutCopyThroughOperations);

void BM_LayoutCopyStdVector(benchmark::State& state) {
  const LevelCellLayout layout = FullLayout();
  // Only the cells go into the vector; the layout's Columns and Rows are left out of this side.
  const std::vector<LevelCell> source(layout.Cells.begin(), layout.Cells.end());
  std::vector<LevelCell> destination;
  for (auto _ : state) {
    destination = source;
    benchmark::DoNotOptimize(destination.data());
    destination = {};
  }
}
BENCHMARK(BM_LayoutCopyStdVector);

void BM_CodeRecordsCopyThroughOperations(benchmark::State& state) {
  const StructOperationsRecord* record = FindStructOperations("CodeTableRecord");
  const DynamicArray<CodeTableRecord> source = CodeRecords();
  DynamicArray<CodeTableRecord> destination;
  for (auto _ : state) {
    // Copy receives only a pointer and a count, so the destination must already hold that many
    // elements. This sizing is timed along with the copy.
    destination.SetNum(source.Num());
    record->Copy(destination.GetData(), source.GetData(), source.Num());
    benchmark::DoNotOptimize(destination.GetData());
    destination.Empty();
  }
}
BENCHMARK(BM_CodeRecordsCopyThroughOperations);

void BM_CodeRecordsCopyStdVector(benchmark::State& state) {
  const DynamicArray<CodeTableRecord> records = CodeRecords();
  const std::vector<CodeTableRecord> source(records.begin(), records.end());
  std::vector<CodeTableRecord> destination;
  for (auto _ : state) {
    destination = source;
    benchmark::DoNotOptimize(destination.data());
    destination = {};
  }
}
BENCHMARK(BM_CodeRecordsCopyStdVector);

// The default code table list (the fixed 41 records) copied whole, as the runtime copies a list
// member, over an emptied list.
void BM_CodeTableListCopyThroughOperations(benchmark::State& state) {
  const StructOperationsRecord* record = FindStructOperations("CodeTableList");
  // Default construction alone supplies the records; nothing is added to them here.
  const CodeTableList source;
  CodeTableList destination;
  for (auto _ : state) {
    // A count of 1 copies the list as one record, so no sizing is needed first, unlike the copy of
    // separate code records above.
    record->Copy(&destination, &source, 1);
    benchmark::DoNotOptimize(destination.Records.GetData());
    destination.Records.Empty();
  }
}
BENCHMARK(BM_CodeTableListCopyThroughOperations);

void BM_CodeTableListCopyStdVector(benchmark::State& state) {
  const CodeTableList list;
  const std::vector<CodeTableRecord> source(list.Records.begin(), list.Records.end());
  std::vector<CodeTableRecord> destination;
  for (auto _ : state) {
    destination = source;
    benchmark::DoNotOptimize(destination.data());
    destination = {};
  }
}
BENCHMARK(BM_CodeTableListCopyStdVector);

}  // namespace
