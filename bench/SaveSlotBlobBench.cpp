// SaveObjectToSlot and LoadObjectFromSlot of a save data with 100 level entries (each with
// records, counters and actor stores), in a temporary save folder. A save includes the platform
// save system's two syncs to disk, so its figure is mostly the file system's; the load reads the
// file and rebuilds the object.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "game/state/SaveFlagTable.h"
#include "game/state/SaveSlotBlob.h"
#include "game/state/GameSaveData.h"
#include "runtime/object/Objects.h"
#include "runtime/save/SaveSystemHolder.h"
#include "tests/support/TempDir.h"

namespace {

struct BenchFolder {
  BenchFolder() {
    previous = GetSaveDirectory();
    SetSaveDirectory(path);
  }
  ~BenchFolder() {
    SetSaveDirectory(previous);
  }
  TempDir temp{"gw-slot-bench"};
  const std::filesystem::path& path = temp.Path();
  std::filesystem::path previous;
};

// The size of the slot file the benchmark wrote (the user the slot functions use without a world).
double SlotBytes(const BenchFolder& folder) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(
      folder.path / ("BenchSlot." + std::to_string(GetSaveUserIndex(nullptr)) + ".sav"), ec);
  return ec ? 0.0 : static_cast<double>(size);
}

GameSaveData* MakePopulated() {
  GameSaveData* data = CreateObject<GameSaveData>();
  for (int level = 0; level < 100; ++level) {
    KeyedProgressEntry& e = FindOrAddKeyedProgress(*data, WideText::FromUtf8("Level_" + std::to_string(level)));
    for (int r = 0; r < 4; ++r) {
      AppendTwoTextEntry(e.Records, {WideText::FromUtf8("Object" + std::to_string(r)), u"collected", 0,
                                     NameValue(u"Ref", r), int8_t(r + 13)});
    }
    e.Counter5 = float(level) * 1.5f;
    e.Counter7 = level;
    AddToKeyedEntrySet(e, NameValue(u"Actor", level), NameValue("State"), u"open", 0);
    AddToKeyedEntrySet(e, NameValue(u"Actor", level), NameValue("Colour"), u"red", 1);
    AddUniqueToKeyedEntryList(e, NameValue(u"Seen", level));
  }
  for (int i = 0; i < 20; ++i) AddSaveFlagValue(data->Options.Flags, uint8_t(i), i % 2 == 0);
  return data;
}

void BM_SaveObjectToSlot100Levels(benchmark::State& state) {
  BenchFolder folder;
  GameSaveData* data = MakePopulated();
  for (auto _ : state) {
    if (!SaveObjectToSlot(nullptr, data, u"BenchSlot", 0, data->FormatValue)) {
      state.SkipWithError("save failed");
      break;
    }
  }
  state.counters["slot_bytes"] = SlotBytes(folder);
  Destroy(data);
  CollectDestroyedObjects();
}
BENCHMARK(BM_SaveObjectToSlot100Levels)->Unit(benchmark::kMicrosecond);

void BM_LoadObjectFromSlot100Levels(benchmark::State& state) {
  BenchFolder folder;
  GameSaveData* data = MakePopulated();
  SaveObjectToSlot(nullptr, data, u"BenchSlot", 0, data->FormatValue);
  int64_t loads = 0;
  for (auto _ : state) {
    GameSaveData* loaded = LoadObjectFromSlot(nullptr, u"BenchSlot", 0, CurrentSaveFormatValue);
    if (!loaded) {
      state.SkipWithError("load failed");
      break;
    }
    Destroy(loaded);
    if (++loads % 64 == 0) CollectDestroyedObjects();
  }
  Destroy(data);
  CollectDestroyedObjects();
}
BENCHMARK(BM_LoadObjectFromSlot100Levels)->Unit(benchmark::kMicrosecond);

}  // namespace
