// The world's per-frame cost: ticking 10,000 actors with three ticking components each (empty
// ticks) through the world, against a plain loop calling the same virtuals over std::vectors of
// the same objects (the ratio is the tick layer's overhead); and 10,000 active timers per frame
// through the timer service, against a std::priority_queue of deadlines doing the same calls.
#include <benchmark/benchmark.h>

#include <functional>
#include <queue>
#include <vector>

#include "runtime/object/Objects.h"
#include "runtime/world/Actor.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/World.h"

namespace {

constexpr int kActors = 10000;
constexpr int kTimers = 10000;
constexpr float kFrame = 1.0f / 60.0f;

class BenchTickComponent : public PlacedComponent {
  GW_CLASS(BenchTickComponent, PlacedComponent)
 public:
  BenchTickComponent() { componentTick.canEverTick = true; }
  // DoNotOptimize makes the compiler treat the argument as used, so the body costs next to
  // nothing.
  void TickComponent(float deltaSeconds) override { benchmark::DoNotOptimize(deltaSeconds); }
};

class BenchTickActor : public Actor {
  GW_CLASS(BenchTickActor, Actor)
 public:
  // The root has to be made first because the other two components attach to it.
  BenchTickActor() {
    primaryTick.canEverTick = true;
    auto* root = CreateDefaultSubobject<BenchTickComponent>(NameValue("Root"));
    AssignRootComponent(root);
    CreateDefaultSubobject<BenchTickComponent>(NameValue("Second"))->AttachInConstructor(root);
    CreateDefaultSubobject<BenchTickComponent>(NameValue("Third"))->AttachInConstructor(root);
  }
  void Tick(float deltaSeconds) override { benchmark::DoNotOptimize(deltaSeconds); }
};

struct BenchWorld {
  // All actors are created before BeginPlay, and both happen outside the timed loops.
  BenchWorld() {
    world = CreateObject<World>(GetTemporaryPackage());
    for (int i = 0; i < kActors; ++i) actors.push_back(world->CreateActor<BenchTickActor>());
    world->BeginPlay();
  }
  ~BenchWorld() {
    DestroyWorld(world);
    CollectDestroyedObjects();
  }
  World* world;
  std::vector<BenchTickActor*> actors;
};

void BM_WorldTick_10kActors3Components(benchmark::State& state) {
  BenchWorld bench;
  for (auto _ : state) bench.world->Tick(kFrame);
  // One item is one tick call: 10,000 actors times 4 (the actor and its three components) makes
  // 40,000 per frame.
  state.SetItemsProcessed(state.iterations() * kActors * 4);
}
BENCHMARK(BM_WorldTick_10kActors3Components)->Unit(benchmark::kMicrosecond);

// Builds the same world but calls the ticks directly, without World::Tick, so the two timings
// differ by what the world adds around the calls.
void BM_PlainVirtualLoop_10kActors3Components(benchmark::State& state) {
  BenchWorld bench;
  // The pointers are collected before timing and have the base types, so the loop below calls
  // through Actor and ActorComponent.
  std::vector<Actor*> actors(bench.actors.begin(), bench.actors.end());
  std::vector<ActorComponent*> components;
  for (Actor* actor : actors)
    for (ActorComponent* component : actor->GetComponents()) components.push_back(component);
  for (auto _ : state) {
    for (Actor* actor : actors) actor->Tick(kFrame);
    for (ActorComponent* component : components) component->TickComponent(kFrame);
  }
  state.SetItemsProcessed(state.iterations() * kActors * 4);
}
BENCHMARK(BM_PlainVirtualLoop_10kActors3Components)->Unit(benchmark::kMicrosecond);

// Rates spread over 1/60 s .. 1 s: on average about 660 of the 10,000 loops come due per frame.
float RateOf(int i) { return kFrame + (1.0f - kFrame) * static_cast<float>(i % 997) / 996.0f; }

void BM_TimerService_10kLoopingTimers(benchmark::State& state) {
  TimerService timers;
  std::vector<TimerHandle> handles(kTimers);
  int64_t calls = 0;
  // RateOf repeats after 997 timers: timer 0 loops every 1/60 s, timer 996 every 1 s, and timer
  // 997 every 1/60 s again. The callbacks hold calls by reference, so it must live until the last
  // Tick.
  for (int i = 0; i < kTimers; ++i) timers.StartTimer(handles[static_cast<size_t>(i)], [&calls] { ++calls; }, RateOf(i), true);
  for (auto _ : state) timers.Tick(kFrame);
  benchmark::DoNotOptimize(calls);
  // The average per frame; both timer benchmarks report it, so their amounts of work can be
  // compared.
  state.counters["calls/frame"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TimerService_10kLoopingTimers)->Unit(benchmark::kMicrosecond);

void BM_PriorityQueue_10kLoopingDeadlines(benchmark::State& state) {
  struct Deadline {
    double due;
    float rate;
    // A pointer to one shared callable, so moving entries about in the heap does not copy a
    // std::function.
    std::function<void()>* call;
    bool operator>(const Deadline& o) const { return due > o.due; }
  };
  int64_t calls = 0;
  std::function<void()> call = [&calls] { ++calls; };
  // std::greater<> uses the operator> above to put the earliest deadline on top, where the default
  // order would put the latest.
  std::priority_queue<Deadline, std::vector<Deadline>, std::greater<>> queue;
  for (int i = 0; i < kTimers; ++i) queue.push({RateOf(i), RateOf(i), &call});
  double now = 0.0;
  for (auto _ : state) {
    now += kFrame;
    // No empty check is needed, since each pop is followed by a push. The loop ends because every
    // rate is positive, so each served deadline moves on until it passes now.
    while (queue.top().due <= now) {
      Deadline next = queue.top();
      queue.pop();
      (*next.call)();
      // Steps from the old deadline, not from now, so lateness does not add up: with a rate of
      // 0.04 the frame at 0.05 serves the first deadline, and the next is 0.08, not 0.09.
      next.due += next.rate;
      queue.push(next);
    }
  }
  benchmark::DoNotOptimize(calls);
  state.counters["calls/frame"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PriorityQueue_10kLoopingDeadlines)->Unit(benchmark::kMicrosecond);

}  // namespace
