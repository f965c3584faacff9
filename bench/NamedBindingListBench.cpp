// Name-bound broadcasts at 1, 4 (snapshot in place) and 16 (snapshot on the heap) handlers, and
// the catalogue's flat-index lookups over a catalogue of the shipped size and a large one.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/base/NamedBindingList.h"
#include "game/central/ProgressCatalog.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"

namespace {

// Times handlers being called by name and a catalogue position being looked up by entry name. The
// listener just adds what it receives to a running total, so a broadcast does little work beyond
// the dispatch. Objects are created and destroyed outside the timed loops.
class BenchListener : public ObjectBase {
  GW_CLASS(BenchListener, ObjectBase)
 public:
  int64_t total = 0;
  void OnValue(int32_t value) { total += value; }
};

}  // namespace

GW_DESCRIBE_CLASS(BenchListener, d) { d.Function("OnValue", &BenchListener::OnValue, {"Value"}); }

namespace {

void BM_NamedBindingBroadcast(benchmark::State& state) {
  std::vector<BenchListener*> listeners;
  NamedBindingList list;
  for (int64_t i = 0; i < state.range(0); ++i) {
    listeners.push_back(CreateObject<BenchListener>());
    // Each pass binds a new object, so no pair of object and name repeats in the list.
    AddUniqueDynamicBinding(list, listeners.back(), NameValue("OnValue"));
  }
  int32_t value = 1;
  for (auto _ : state) {
    // The argument goes in by address, so value must have the int32_t type that OnValue takes.
    BroadcastNamedBindings(list, &value);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  for (BenchListener* listener : listeners) Destroy(listener);
  CollectDestroyedObjects();
}
BENCHMARK(BM_NamedBindingBroadcast)->Arg(1)->Arg(4)->Arg(16);

void BM_CatalogueFlatIndexOfEntry(benchmark::State& state) {
  auto* catalog = CreateObject<ProgressCatalog>();
  const int64_t groups = state.range(0);
  for (int64_t g = 0; g < groups; ++g) {
    const NameValue key(WideText::FromUtf8("Group" + std::to_string(g)));
    catalog->GroupKeys.Add(key);
    // Four records share each key, numbered 0 to 3, so 64 groups give 256 records.
    for (int32_t n = 0; n < 4; ++n) {
      VariantRecord record;
      record.Key = key;
      record.Number = n;
      catalog->VariantRecords.Add(record);
    }
  }
  catalog->LoadAllGroups();
  // Groups is read after LoadAllGroups, and the name is copied before the loop to keep this access
  // untimed.
  const NameValue last = catalog->Groups.Last().Entries.Last().Id;
  for (auto _ : state) benchmark::DoNotOptimize(catalog->FlatIndexOfEntry(last));
  Destroy(catalog);
  CollectDestroyedObjects();
}
BENCHMARK(BM_CatalogueFlatIndexOfEntry)->Arg(2)->Arg(64);

}  // namespace
