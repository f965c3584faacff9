// The tagged archive reader fed with 100,000 mutated blobs: it must never read outside the
// bytes, crash or hand out an object from a malformed blob that fails (run under the asan
// preset). The mutator is deterministic, so a failure reproduces.
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/object/Objects.h"
#include "runtime/reflect/TaggedSerializer.h"
#include "runtime/save/ByteArrayReaderArchive.h"
#include "runtime/save/ByteArrayWriterArchive.h"
#include "tests/runtime/reflect/ReflectTestTypes.h"

namespace {

// 100,000 blobs in all, in shards that ctest runs side by side.
constexpr int kShards = 5;
constexpr int kMutatedBlobs = 100000 / kShards;

std::vector<uint8_t> SeedBlob() {
  auto* o = CreateObject<TestEverything>();
  o->Text = u"seed";
  o->Numbers = {1, 2, 3};
  o->Texts = {WideText(u"x"), WideText(u"yz")};
  o->Meters.Add(NameValue("M"), 1.0f);
  o->Records.Add(NameValue("R"), TestInner{});
  o->Nest.Items.Add(TestInner{});
  o->Ref = GetTemporaryPackage();
  o->Class = TestEverything::StaticClass();
  std::vector<uint8_t> bytes;
  ByteArrayWriterArchive writer(bytes);
  WriteObjectWithClass(writer, o);
  Destroy(o);
  return bytes;
}

void Mutate(std::vector<uint8_t>& blob, std::mt19937& random) {
  static const uint8_t kInteresting[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0xFE};
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int e = 0; e < edits && !blob.empty(); ++e) {
    const size_t at = random() % blob.size();
    switch (random() % 6) {
      case 0: blob[at] ^= static_cast<uint8_t>(1u << (random() % 8)); break;
      case 1: blob[at] = kInteresting[random() % sizeof(kInteresting)]; break;
      case 2: blob[at] = static_cast<uint8_t>(random()); break;
      case 3: blob.resize(at); break;
      case 4: blob.insert(blob.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(random())); break;
      case 5: {  // a stored count or size made huge or negative
        for (size_t i = 0; i < 4 && at + i < blob.size(); ++i) blob[at + i] = (random() & 1) ? 0xFF : 0x7F;
        break;
      }
    }
  }
}

}  // namespace

class TaggedArchiveFuzzTest : public testing::TestWithParam<int> {};

TEST_P(TaggedArchiveFuzzTest, MutatedBlobsNeverCrashTheReader) {
  const std::vector<uint8_t> seed = SeedBlob();
  std::mt19937 random(20240611u + static_cast<uint32_t>(GetParam()));
  // Most blobs are read into one reused object (the member reader is what is under test); every
  // 64th goes through the whole path that makes and drops objects by stored class name.
  auto* target = CreateObject<TestEverything>();
  int loaded = 0;
  for (int i = 0; i < kMutatedBlobs; ++i) {
    std::vector<uint8_t> blob = seed;
    Mutate(blob, random);
    ByteArrayReaderArchive reader(blob);
    if (i % 64 == 0) {
      if (ObjectBase* object = ReadObjectWithClass(reader, TestEverything::StaticClass())) {
        EXPECT_FALSE(reader.HasError());
        Destroy(object);
      }
      continue;
    }
    WideText className;
    reader.SerializeWideText(className);
    if (SerializeTaggedObject(reader, target)) ++loaded;
  }
  Destroy(target);
  CollectDestroyedObjects();
  // Some mutations only change values; those blobs still load.
  EXPECT_GT(loaded, 0);
  EXPECT_LT(loaded, kMutatedBlobs);
}

INSTANTIATE_TEST_SUITE_P(Shards, TaggedArchiveFuzzTest, testing::Range(0, kShards));
