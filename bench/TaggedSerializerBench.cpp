// Tagged serialisation of an object of 200 reflected members (50 each of int32, float, text and
// bool), saved into and loaded from a byte array.
#include <vector>

#include <benchmark/benchmark.h>

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/TaggedSerializer.h"
#include "runtime/save/ByteArrayReaderArchive.h"
#include "runtime/save/ByteArrayWriterArchive.h"

// Times one object's trip into a byte array and back through the same SerializeTaggedObject call,
// where the archive passed in decides the direction. The macros generate the member names, and the
// same four lists both declare the members and describe them, so the two stay in step. A member
// added by hand would need both.
#define GW_BENCH_TEN(X, prefix) \
  X(prefix##0) X(prefix##1) X(prefix##2) X(prefix##3) X(prefix##4) X(prefix##5) X(prefix##6) X(prefix##7) X(prefix##8) X(prefix##9)
#define GW_BENCH_FIFTY(X, prefix) GW_BENCH_TEN(X, prefix##0) GW_BENCH_TEN(X, prefix##1) GW_BENCH_TEN(X, prefix##2) \
  GW_BENCH_TEN(X, prefix##3) GW_BENCH_TEN(X, prefix##4)

namespace {

class Bench200 : public ObjectBase {
  GW_CLASS(Bench200, ObjectBase)
 public:
#define GW_INT(n) int32_t n = 7;
#define GW_FLOAT(n) float n = 0.5f;
#define GW_TEXT(n) WideText n = u"member text";
#define GW_BOOL(n) bool n = true;
  GW_BENCH_FIFTY(GW_INT, I)
  GW_BENCH_FIFTY(GW_FLOAT, F)
  GW_BENCH_FIFTY(GW_TEXT, T)
  GW_BENCH_FIFTY(GW_BOOL, B)
};

}  // namespace

GW_DESCRIBE_CLASS(Bench200, d) {
// The name is turned into a string as well, so I00 is registered as "I00" with a pointer to that
// member.
#define GW_DESCRIBE(n) d.Member(#n, &Bench200::n);
  GW_BENCH_FIFTY(GW_DESCRIBE, I)
  GW_BENCH_FIFTY(GW_DESCRIBE, F)
  GW_BENCH_FIFTY(GW_DESCRIBE, T)
  GW_BENCH_FIFTY(GW_DESCRIBE, B)
}

static void BM_TaggedSave200Members(benchmark::State& state) {
  auto* object = CreateObject<Bench200>();
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    // Each pass starts from an empty array, so the final size is that of one save. The object does
    // not change between passes, so multiplying that size by the iterations gives the total.
    bytes.clear();
    ByteArrayWriterArchive writer(bytes);
    SerializeTaggedObject(writer, object);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
  state.counters["bytes"] = static_cast<double>(bytes.size());
  Destroy(object);
  CollectDestroyedObjects();
}
BENCHMARK(BM_TaggedSave200Members);

static void BM_TaggedLoad200Members(benchmark::State& state) {
  auto* object = CreateObject<Bench200>();
  std::vector<uint8_t> bytes;
  ByteArrayWriterArchive writer(bytes);
  SerializeTaggedObject(writer, object);
  // A second object receives the loads, leaving the one that was saved untouched.
  auto* target = CreateObject<Bench200>();
  for (auto _ : state) {
    // A new reader for each pass starts again at the beginning of the bytes.
    ByteArrayReaderArchive reader(bytes);
    benchmark::DoNotOptimize(SerializeTaggedObject(reader, target));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
  Destroy(object);
  Destroy(target);
  CollectDestroyedObjects();
}
BENCHMARK(BM_TaggedLoad200Members);
