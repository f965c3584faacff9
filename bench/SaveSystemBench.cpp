// A 64 KiB slot saved and loaded through the platform save system, in a temporary folder. A save
// includes both syncs to disk, so its figure is mostly the file system's.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/save/PlatformSaveSystem.h"
#include "tests/support/TempDir.h"

namespace {

// Times saving and loading one slot of fixed content, each benchmark with its own temporary
// folder, created before the system that uses its path. Both stop at the first failure and report
// the system's error text. Throughput is worked out from the iteration count and this size, so the
// constant must remain the real length of the data.
constexpr std::size_t kSlotBytes = 64 * 1024;

std::vector<std::uint8_t> SlotBytes() {
  std::vector<std::uint8_t> bytes(kSlotBytes);
  // The cast keeps the low eight bits: indexes 0, 1, 8 and 9 give 7, 38, 255 and 30. The pattern
  // repeats every 256 bytes.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
  return bytes;
}

void BM_SaveSlot64KiB(benchmark::State& state) {
  TempDir folder{"gw-save-bench"};
  PlatformSaveSystem system(folder.Path());
  const auto bytes = SlotBytes();
  for (auto _ : state) {
    const auto result = system.Save(u"BenchSlot", 0, bytes);
    if (!result) {
      state.SkipWithError(result.errorText.c_str());
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSlotBytes));
}
BENCHMARK(BM_SaveSlot64KiB)->Unit(benchmark::kMicrosecond);

void BM_LoadSlot64KiB(benchmark::State& state) {
  TempDir folder{"gw-save-bench"};
  PlatformSaveSystem system(folder.Path());
  // Returning here keeps the loop from timing loads of a slot that was not written.
  if (!system.Save(u"BenchSlot", 0, SlotBytes())) {
    state.SkipWithError("setup save failed");
    return;
  }
  std::vector<std::uint8_t> loaded;
  for (auto _ : state) {
    const auto result = system.Load(u"BenchSlot", 0, loaded);
    if (!result) {
      state.SkipWithError(result.errorText.c_str());
      break;
    }
    benchmark::DoNotOptimize(loaded.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSlotBytes));
}
BENCHMARK(BM_LoadSlot64KiB)->Unit(benchmark::kMicrosecond);

}  // namespace
