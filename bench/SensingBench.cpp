// Sight at scale: n characters on a floor at a fixed spacing (so each has about as many others in
// its sight range whatever n is), each with a sensing component watching the others, for 10 sensing
// intervals of fixed 1/60 s frames. Each benchmark iteration is one frame; the counters give the
// median and the worst frame and the median's cost per character. A frame holds the characters'
// own ticks as well as the scans that fall in it. Frames are timed in the thread's CPU time: on a
// shared machine another process taking the core is not a slow frame of ours.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <memory>
#include <vector>

#include "runtime/ai/SensingComponent.h"
#include "runtime/platform/Random.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

constexpr float kSpacing = 600.0f;  // about 20 others in each sight range away from the edges
constexpr float kStep = 1.0f / 60.0f;
constexpr int kMeasuredFrames = 300;  // ten intervals of 0.5 s

double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void BM_SensingCharacters(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  PlatformSrand(1);
  SeedRuntimeRandom(1);
  auto level = std::make_unique<PhysicsTestLevel>();
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  const float half = side * kSpacing * 0.5f;
  level->AddBox(Vector3(0.0f, 0.0f, -50.0f), Vector3(half + 500.0f, half + 500.0f, 50.0f));
  level->BeginPlay();
  for (int i = 0; i < count; ++i) {
    const Vector3 at(-half + (i % side) * kSpacing, -half + (i / side) * kSpacing, 100.0f);
    auto* character = level->SpawnAt<TestCharacter>(at, Rotation(0.0f, static_cast<float>((i * 47) % 360), 0.0f));
    auto* sensing = character->CreateComponent<SensingComponent>(NameValue("Sensing"));
    sensing->SensedClass = Character::StaticClass();
    sensing->RegisterComponent();
  }
  level->Tick(kStep, 60);  // settled on the floor, every scan phase passed once

  std::vector<double> frames;
  frames.reserve(kMeasuredFrames);
  for (auto _ : state) {
    const double start = ThreadMilliseconds();
    level->Tick(kStep);
    frames.push_back(ThreadMilliseconds() - start);
  }
  std::sort(frames.begin(), frames.end());
  const double median = frames[frames.size() / 2];
  state.counters["median_ms"] = median;
  state.counters["worst_ms"] = frames.back();
  state.counters["worst_to_median"] = frames.back() / median;
  state.counters["us_per_character"] = median * 1000.0 / count;
  level.reset();
}
BENCHMARK(BM_SensingCharacters)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

}  // namespace
