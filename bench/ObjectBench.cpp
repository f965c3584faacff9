// The object core's hot paths: the class test, weak-reference resolution, the liveness check of a
// plain pointer, name interning of a known text, an object's whole life (create, destroy,
// collect), and many objects sharing one sub-object name.
#include <benchmark/benchmark.h>

#include <vector>

#include "runtime/object/Objects.h"
#include "runtime/object/WeakObjectRef.h"

namespace {

class BenchA : public ObjectBase {
  GW_CLASS(BenchA, ObjectBase)
};
class BenchB : public BenchA {
  GW_CLASS(BenchB, BenchA)
};
class BenchC : public BenchB {
  GW_CLASS(BenchC, BenchB)
};
// An actor-like object with a named default sub-object, as every actor has its root.
class BenchActor : public ObjectBase {
  GW_CLASS(BenchActor, ObjectBase)
 public:
  BenchActor() { CreateDefaultSubobject<BenchA>(NameValue(u"Root")); }
};

void BM_ClassChainTest(benchmark::State& state) {
  ObjectBase* object = CreateObject<BenchC>();
  ClassRecord* tested = BenchA::StaticClass();
  for (auto _ : state) {
    benchmark::DoNotOptimize(object);
    benchmark::DoNotOptimize(ClassChainTest(object, tested));
  }
  Destroy(object);
  CollectDestroyedObjects();
}
BENCHMARK(BM_ClassChainTest);

void BM_WeakObjectRefGet(benchmark::State& state) {
  ObjectBase* object = CreateObject<BenchC>();
  WeakObjectRef ref(object);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ref);
    benchmark::DoNotOptimize(ref.Get());
  }
  Destroy(object);
  CollectDestroyedObjects();
}
BENCHMARK(BM_WeakObjectRefGet);

// The liveness check of a plain pointer valid in the current call, over a spread of objects
// (not one hot one), as a frame checks what it was handed.
void BM_IsObjectUsable(benchmark::State& state) {
  std::vector<ObjectBase*> objects;
  for (int i = 0; i < 4096; ++i) objects.push_back(CreateObject<BenchC>());
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(IsObjectUsable(objects[next]));
    next = (next + 1) & (objects.size() - 1);
  }
  for (ObjectBase* object : objects) Destroy(object);
  CollectDestroyedObjects();
}
BENCHMARK(BM_IsObjectUsable);

void BM_NameValueFindOrAddKnown(benchmark::State& state) {
  const NameValue made(u"BenchKnownName_12");
  for (auto _ : state) benchmark::DoNotOptimize(NameValue(u"benchknownname_12"));
}
BENCHMARK(BM_NameValueFindOrAddKnown);

void BM_ObjectLife(benchmark::State& state) {
  for (auto _ : state) {
    ObjectBase* object = CreateObject<BenchC>();
    Destroy(object);
    CollectDestroyedObjects();
  }
}
BENCHMARK(BM_ObjectLife);

// Creates state.range(0) objects that each own a sub-object named "Root", then destroys and
// collects them all: each create looks its names up and each free leaves the name indexes.
void BM_CreateAndCollectNamedSubobjects(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  std::vector<ObjectBase*> made;
  made.reserve(count);
  for (auto _ : state) {
    for (size_t i = 0; i < count; ++i) made.push_back(CreateObject<BenchActor>());
    for (ObjectBase* object : made) Destroy(object);
    benchmark::DoNotOptimize(CollectDestroyedObjects());
    made.clear();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CreateAndCollectNamedSubobjects)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
