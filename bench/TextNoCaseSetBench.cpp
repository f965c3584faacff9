// Case-insensitive lookups: TextNoCaseSet against the standard library's usual stand-in, an
// unordered_set of lower-cased keys whose queries are lower-cased before each lookup.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "core/TextNoCaseSet.h"

namespace {

constexpr int kKeys = 1000;

// The multiplier scatters the numbers without repeating one: 100003 is prime, so i from 0 to 1999
// gives 2000 different keys, and i = 13 gives 102947 % 100003 = 2944. Keeping hits and misses
// apart relies on this.
std::u16string MakeKey(int i) {
  const std::string narrow = "Option.Section_" + std::to_string(i * 7919 % 100003) + "_Value";
  return std::u16string(narrow.begin(), narrow.end());
}

// Changes ASCII letters only, 'A' (65) to 'a' (97), which covers every letter MakeKey produces.
std::u16string Lower(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
  }
  return out;
}

std::u16string Upper(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = FoldWideTextUnit(c);
  return out;
}

struct Fixture {
  std::vector<std::u16string> hits;    // the stored keys in other letter case
  std::vector<std::u16string> misses;  // keys that are not stored
  TextNoCaseSet set;
  std::unordered_set<std::u16string> lowered;

  Fixture() {
    for (int i = 0; i < kKeys; ++i) {
      const std::u16string key = MakeKey(i);
      set.Add(WideText(std::u16string_view(key)));
      lowered.insert(Lower(key));
      hits.push_back(Upper(key));
      // Indexes 1000 to 1999, past the stored range but in the same form, so a miss differs from
      // the stored keys only in its digits.
      misses.push_back(MakeKey(i + kKeys));
    }
  }
};

// Built on the first call, which the benchmark functions make before the timed loop starts, so
// filling the containers is not measured.
const Fixture& Data() {
  static const Fixture fixture;
  return fixture;
}

void RunNoCaseSet(benchmark::State& state, const std::vector<std::u16string>& queries) {
  const TextNoCaseSet& set = Data().set;
  for (auto _ : state) {
    int found = 0;
    // Find answers -1 for an absent key. Handing the sum to DoNotOptimize keeps the compiler from
    // dropping the lookups.
    for (const std::u16string& q : queries) found += set.Find(q.c_str()) != -1;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(queries.size()));
}

void RunLoweredStdSet(benchmark::State& state, const std::vector<std::u16string>& queries) {
  const std::unordered_set<std::u16string>& set = Data().lowered;
  for (auto _ : state) {
    int found = 0;
    // Lower builds a new string for each query inside the timed loop, so its cost counts towards
    // this side's result.
    for (const std::u16string& q : queries) found += set.count(Lower(q)) != 0;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(queries.size()));
}

void BM_NoCaseSet_Hit(benchmark::State& state) { RunNoCaseSet(state, Data().hits); }
void BM_NoCaseSet_Miss(benchmark::State& state) { RunNoCaseSet(state, Data().misses); }
void BM_NoCaseStdLowered_Hit(benchmark::State& state) { RunLoweredStdSet(state, Data().hits); }
void BM_NoCaseStdLowered_Miss(benchmark::State& state) {
  RunLoweredStdSet(state, Data().misses);
}

BENCHMARK(BM_NoCaseSet_Hit);
BENCHMARK(BM_NoCaseSet_Miss);
BENCHMARK(BM_NoCaseStdLowered_Hit);
BENCHMARK(BM_NoCaseStdLowered_Miss);

}  // namespace

