// One update of the player's tween list with 1,000 float tweens and 100 transform tweens, against
// a plain loop easing the same values in a std::vector (the ratio is the list's overhead: the
// weak-reference checks, the walk from the back and moving the actors). The durations are long
// enough that no tween ends while the benchmark runs.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/characters/PerObjectEntryList.h"
#include "runtime/object/Objects.h"
#include "runtime/world/Actor.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/World.h"

namespace {

constexpr int kFloatTweens = 1000;
constexpr int kTransformTweens = 100;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLongDuration = 1.0e9f;

class TweenBenchActor : public Actor {
  GW_CLASS(TweenBenchActor, Actor)
 public:
  TweenBenchActor() { AssignRootComponent(CreateDefaultSubobject<PlacedComponent>(NameValue("Root"))); }
  std::vector<float> values = std::vector<float>(kFloatTweens, 0.0f);
};

struct TweenBenchWorld {
  TweenBenchWorld() {
    world = CreateObject<World>(GetTemporaryPackage());
    holder = world->CreateActor<TweenBenchActor>();
    list = holder->CreateComponent<PerObjectEntryList>();
    for (int i = 0; i < kFloatTweens; ++i)
      SetObjectEntry(list, holder, &holder->values[i], 0.0f, 1.0f, kLongDuration, PerObjectEntryList::kCurveEaseInOut, 0);
    for (int i = 0; i < kTransformTweens; ++i) {
      Actor* moved = world->CreateActor<TweenBenchActor>();
      AddObjectEntryAtPlace(list, moved, Transform(Vector3(100.0f, float(i), 0.0f)), Vector3(), kLongDuration,
                            PerObjectEntryList::kCurveEaseInOut, 0, 0, 0, 0);
    }
  }
  ~TweenBenchWorld() {
    DestroyWorld(world);
    CollectDestroyedObjects();
  }
  World* world = nullptr;
  TweenBenchActor* holder = nullptr;
  PerObjectEntryList* list = nullptr;
};

void BM_TweenList_1000Floats100Transforms(benchmark::State& state) {
  TweenBenchWorld bench;
  for (auto _ : state) bench.list->Update(kFrame);
  benchmark::DoNotOptimize(bench.holder->values.data());
}
BENCHMARK(BM_TweenList_1000Floats100Transforms)->Unit(benchmark::kMicrosecond);

// The same easing in a plain loop: elapsed time, progress, the ease-in-out curve and the write.
void BM_PlainLoop_1000Floats100Transforms(benchmark::State& state) {
  struct Plain {
    float from = 0.0f, to = 1.0f, duration = kLongDuration, elapsed = 0.0f;
  };
  std::vector<Plain> tweens(kFloatTweens + kTransformTweens);
  std::vector<float> values(kFloatTweens + kTransformTweens * 3, 0.0f);
  for (auto _ : state) {
    for (size_t i = 0; i < tweens.size(); ++i) {
      Plain& t = tweens[i];
      t.elapsed += kFrame;
      const float f = 2.0f * (t.elapsed / t.duration);
      const float v = f < 1.0f ? t.from + (t.to - t.from) * 0.5f * f * f
                               : t.from - (t.to - t.from) * 0.5f * ((f - 1.0f) * (f - 3.0f) - 1.0f);
      if (i < kFloatTweens) {
        values[i] = v;
      } else {
        const size_t at = kFloatTweens + (i - kFloatTweens) * 3;
        values[at] = 100.0f * v;
        values[at + 1] = float(i) * v;
        values[at + 2] = 0.0f;
      }
    }
    benchmark::DoNotOptimize(values.data());
  }
}
BENCHMARK(BM_PlainLoop_1000Floats100Transforms)->Unit(benchmark::kMicrosecond);

}  // namespace
