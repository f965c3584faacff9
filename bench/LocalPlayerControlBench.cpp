// The player control's costs: sorting hit records by the distance of their actor to the
// character (against std::sort on the same records), and one frame of the control with 1,000
// actors under its nearest-actors query.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "game/central/LocalPlayerControl.h"
#include "game/characters/GameCharacter.h"
#include "game/characters/SimpleRootActor.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/HitResult.h"
#include "runtime/world/SphereComponent.h"
#include "tests/support/LocalControlWorld.h"
#include "tests/support/PhysicsTestLevel.h"

namespace {

// A world with a controlled character and count hit records of actors at shuffled distances.
struct SortFixture {
  explicit SortFixture(int count) {
    auto* hero = world.test.Spawn<GameCharacter>(Transform(Vector3(0.0f, 0.0f, 100.0f)));
    world.control->Possess(hero);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-5000.0f, 5000.0f);
    for (int i = 0; i < count; ++i) {
      HitResult hit;
      hit.actor.Set(world.test.Spawn<SimpleRootActor>(Transform(Vector3(spread(random), spread(random), 100.0f))));
      records.push_back(hit);
    }
  }
  LocalControlWorldIn<PhysicsTestLevel> world;
  std::vector<HitResult> records;
};

void BM_SortHitsByDistance(benchmark::State& state) {
  SortFixture fixture(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<HitResult> hits = fixture.records;
    state.ResumeTiming();
    LocalPlayerControl::SortHitsByDistance(hits.data(), static_cast<int32_t>(hits.size()), fixture.world.control);
    benchmark::DoNotOptimize(hits.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortHitsByDistance)->Arg(16)->Arg(256)->Arg(4096)->Unit(benchmark::kMicrosecond);

// The same records with std::sort, the distance resolved in each comparison.
void BM_StdSortHitsByDistance(benchmark::State& state) {
  SortFixture fixture(static_cast<int>(state.range(0)));
  const Actor* character = fixture.world.control->GetControlledCharacter();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<HitResult> hits = fixture.records;
    state.ResumeTiming();
    std::sort(hits.begin(), hits.end(), [character](const HitResult& a, const HitResult& b) {
      return static_cast<Actor*>(a.actor.Get())->DistanceTo(character) <
             static_cast<Actor*>(b.actor.Get())->DistanceTo(character);
    });
    benchmark::DoNotOptimize(hits.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StdSortHitsByDistance)->Arg(16)->Arg(256)->Arg(4096)->Unit(benchmark::kMicrosecond);

// An actor with one query shape that the nearest-actors box covers.
class BenchNearbyActor : public Actor {
  GW_CLASS(BenchNearbyActor, Actor)
 public:
  BenchNearbyActor() {
    auto* sphere = CreateDefaultSubobject<SphereComponent>(NameValue("Shape"));
    sphere->SetSphereRadius(20.0f);
    sphere->SetCollisionProfileName(NameValue("OverlapAll"));
    AssignRootComponent(sphere);
  }
};

// One control frame with 1,000 actors in the box around the character: with the query
// (argument 1) and between queries (0).
void BM_ControlFrameWith1000ActorsInTheQuery(benchmark::State& state) {
  const bool query = state.range(0) != 0;
  LocalControlWorldIn<PhysicsTestLevel> world;
  auto* hero = world.test.Spawn<GameCharacter>(Transform(Vector3(0.0f, 0.0f, 100.0f)));
  world.control->Possess(hero);
  for (int i = 0; i < 1000; ++i)
    world.test.Spawn<BenchNearbyActor>(Transform(Vector3(-4000.0f + (i % 40) * 200.0f, -2500.0f + (i / 40) * 200.0f, 100.0f)));
  world.test.BeginPlay();
  for (auto _ : state) {
    LocalPlayerControl::Timers().NearestActorsTimer = query ? LocalPlayerControl::kNearestActorsInterval : 0.0f;
    world.control->Tick(1.0f / 60.0f);
  }
  benchmark::DoNotOptimize(world.control->NearestActors.Num());
  LocalPlayerControl::ResetFrameTimers();
}
BENCHMARK(BM_ControlFrameWith1000ActorsInTheQuery)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

GW_DESCRIBE_CLASS(BenchNearbyActor, d) { (void)d; }
