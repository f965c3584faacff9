// The object core's hot paths: the class test, weak-reference resolution, name interning of a
// known text, and an object's whole life (create, destroy, collect).
#include <benchmark/benchmark.h>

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

}  // namespace
