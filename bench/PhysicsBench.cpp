// The collision world's hot paths: line traces through our query layer against the same traces
// made directly on Bullet's btCollisionWorld (their ratio is the layer's overhead), and many
// characters walking in fixed steps, and loading a level of many boxes piled into one another.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "runtime/physics/PhysicsScene.h"
#include "tests/support/PhysicsTestLevel.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

// A small seeded generator so every run traces the same level.
struct Lcg {
  uint32_t state = 12345;
  float Next(float low, float high) {
    state = state * 214013u + 2531011u;
    return low + (high - low) * static_cast<float>((state >> 16) & 0x7FFF) / 32767.0f;
  }
};

constexpr int kBoxes = 2000;
constexpr int kTraces = 10000;

struct TraceLevel {
  PhysicsTestLevel level;
  std::vector<std::pair<Vector3, Vector3>> segments;

  TraceLevel() {
    Lcg random;
    for (int i = 0; i < kBoxes; ++i) {
      const Vector3 centre(random.Next(-5000, 5000), random.Next(-5000, 5000), random.Next(0, 1000));
      const Vector3 extent(random.Next(10, 100), random.Next(10, 100), random.Next(10, 100));
      level.AddBox(centre, extent);
    }
    for (int i = 0; i < kTraces; ++i) {
      const Vector3 start(random.Next(-5000, 5000), random.Next(-5000, 5000), random.Next(0, 1000));
      const Vector3 end = start + Vector3(random.Next(-2000, 2000), random.Next(-2000, 2000), random.Next(-500, 500));
      segments.emplace_back(start, end);
    }
    HitResult warm;
    level.scene().LineTraceSingle(warm, {0, 0, 0}, {1, 1, 1}, CollisionChannel_Visibility);  // builds the trees
  }
};

TraceLevel& SharedTraceLevel() {
  static TraceLevel* level = new TraceLevel();  // kept for the whole run
  return *level;
}

void BM_LineTraces_OurLayer(benchmark::State& state) {
  TraceLevel& level = SharedTraceLevel();
  const PhysicsScene& scene = level.level.scene();
  int hits = 0;
  for (auto _ : state) {
    for (const auto& [start, end] : level.segments) {
      HitResult hit;
      hits += scene.LineTraceSingle(hit, start, end, CollisionChannel_Visibility) ? 1 : 0;
      benchmark::DoNotOptimize(hit);
    }
  }
  state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kTraces);
}
BENCHMARK(BM_LineTraces_OurLayer)->Unit(benchmark::kMillisecond);

void BM_LineTraces_BulletDirect(benchmark::State& state) {
  TraceLevel& level = SharedTraceLevel();
  const btCollisionWorld& bullet = level.level.scene().GetBulletWorld();
  int hits = 0;
  for (auto _ : state) {
    for (const auto& [start, end] : level.segments) {
      const btVector3 from(start.x, start.y, start.z);
      const btVector3 to(end.x, end.y, end.z);
      btCollisionWorld::ClosestRayResultCallback callback(from, to);
      bullet.rayTest(from, to, callback);
      hits += callback.hasHit() ? 1 : 0;
      benchmark::DoNotOptimize(callback.m_hitPointWorld);
    }
  }
  state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kTraces);
}
BENCHMARK(BM_LineTraces_BulletDirect)->Unit(benchmark::kMillisecond);

// 100 characters on a floor with a few obstacles, each steered along its own curve, 600 frames
// of 1/60 s.
void BM_CharactersWalk600Steps(benchmark::State& state) {
  constexpr int kCharacters = 100;
  constexpr int kFrames = 600;
  for (auto _ : state) {
    state.PauseTiming();
    auto level = std::make_unique<PhysicsTestLevel>();
    level->AddFloor(0.0f);
    for (int i = 0; i < 20; ++i)
      level->AddBox({-1800.0f + i * 180.0f, (i % 2) ? 600.0f : -600.0f, 50.0f}, {40, 40, 50});
    level->BeginPlay();
    std::vector<TestCharacter*> characters;
    for (int i = 0; i < kCharacters; ++i)
      characters.push_back(level->Spawn<TestCharacter>(
          Transform(Vector3(-1500.0f + (i % 10) * 300.0f, -1500.0f + (i / 10) * 300.0f, 96.2f))));
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) {
      for (int i = 0; i < kCharacters; ++i) {
        const float angle = frame * 0.01f + static_cast<float>(i);
        characters[i]->AddMovementInput({std::cos(angle), std::sin(angle), 0});
      }
      level->Tick(1.0f / 60.0f);
    }
    state.PauseTiming();
    level.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCharacters * kFrames);
}
BENCHMARK(BM_CharactersWalk600Steps)->Unit(benchmark::kMillisecond)->Iterations(3);

// A level file of n blocking boxes of 80 units each, piled in columns 7 units apart and half a unit
// higher per hundred (every box overlaps hundreds of others; spaced ones 100 apart, none touches), loaded into a world
// with its collision scene. The pair tests of the overlap updates are a counter.
void LoadBoxes(benchmark::State& state, bool spaced) {
  const int count = static_cast<int>(state.range(0));
  std::string text = R"({ "actors": [)";
  for (int i = 0; i < count; ++i) {
    const float step = spaced ? 100.0f : 7.0f;
    const std::string at = std::to_string(i % 10 * step) + ", " + std::to_string(i / 10 % 10 * step) + ", " +
                           std::to_string(i / 100 * (spaced ? 100.0f : 0.5f) + 100);
    text += std::string(i ? ",\n" : "\n") + R"({ "class": "Actor", "name": "Box)" + std::to_string(i) +
            R"(", "location": [)" + at + R"(], "components": [ { "name": "Shape", "class": "BoxVolume",
               "members": { "BoxExtent": { "X": 40, "Y": 40, "Z": 40 }, "CollisionProfile": "BlockAll" } } ] })";
  }
  text += "\n] }";
  ScopedDataFolder data;
  data.Write("levels/Pile.json", text);
  size_t pairTests = 0;
  for (auto _ : state) {
    TestWorld test(u"Pile");
    if (test.loadedActors != count) state.SkipWithError("the level did not load");
    if (const PhysicsScene* scene = PhysicsScene::Find(&test.world())) pairTests = scene->GetOverlapPairTestCount();
  }
  state.counters["pair_tests"] = static_cast<double>(pairTests);
  state.SetItemsProcessed(state.iterations() * count);
}
void BM_LoadOverlappingBoxes(benchmark::State& state) { LoadBoxes(state, false); }
void BM_LoadSpacedBoxes(benchmark::State& state) { LoadBoxes(state, true); }
BENCHMARK(BM_LoadOverlappingBoxes)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadSpacedBoxes)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
