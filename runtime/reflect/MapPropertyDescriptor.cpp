/*
 * Compares, tags and stores map values through two sets of helpers: MapOperations walks and fills
 * the map, while the key and value descriptors handle what each pair holds. A stored map is its
 * pair count followed by each key and its value. Both child descriptors must be attached before a
 * map is compared, tagged or serialized, since Construct does not add them and Key() and Value()
 * are null until then.
 */
#include "runtime/reflect/MapPropertyDescriptor.h"

#include <vector>

#include "runtime/reflect/TaggedSerializer.h"

namespace {

// A value of a kind built in aligned scratch memory and destroyed with it (keys on load).
class ScratchValue {
 public:
  // Dividing by 16 and adding one always leaves enough room: 8 bytes take one block, 20 take two,
  // and 32 take three.
  explicit ScratchValue(const PropertyDescriptor& kind) : kind_(kind), storage_(static_cast<size_t>(kind.elementSize) / 16 + 1) {
    kind_.InitializeValue(storage_.data());
  }
  ~ScratchValue() { kind_.DestroyValue(storage_.data()); }
  void* Get() { return storage_.data(); }

 private:
  struct alignas(16) Block { unsigned char bytes[16]; };
  const PropertyDescriptor& kind_;
  std::vector<Block> storage_;
};

}  // namespace

MapPropertyDescriptor* MapPropertyDescriptor::Construct(const DescriptorAllocation& memory, int32_t memberOffset,
                                                        uint64_t memberFlags, int32_t mapSize,
                                                        const MapOperations* operations) {
  return Build<MapPropertyDescriptor>(memory, memberOffset, memberFlags, mapSize, operations);
}
bool MapPropertyDescriptor::Identical(const void* value, const void* other) const {
  const int32_t n = operations->num(value);
  if (!other) return n == 0;
  if (operations->num(other) != n) return false;
  struct Pair {
    const void* key;
    const void* value;
  };
  std::vector<Pair> mine, theirs;
  auto collect = [](void* context, const void* key, const void* v) { static_cast<std::vector<Pair>*>(context)->push_back({key, v}); };
  operations->forEach(value, collect, &mine);
  operations->forEach(other, collect, &theirs);
  // Pairs are matched by key, not by position, because equal maps may hold their pairs in
  // different slots. The cost grows with the square of the count.
  for (const Pair& a : mine) {
    bool matched = false;
    for (const Pair& b : theirs) {
      if (Key()->Identical(a.key, b.key)) {
        // The first identical key settles the pair: {1: 5} against {1: 6} ends here with matched
        // false.
        matched = Value()->Identical(a.value, b.value);
        break;
      }
    }
    if (!matched) return false;
  }
  return true;
}
void MapPropertyDescriptor::FillTag(PropertyTag& tag) const {
  tag.innerType = Key()->StoredType();
  OperationsKindDescriptor::FillTag(tag);
}
bool MapPropertyDescriptor::MatchesTag(const PropertyTag& tag) const {
  return tag.innerType == Key()->StoredType() && OperationsKindDescriptor::MatchesTag(tag);
}
bool MapPropertyDescriptor::SerializeValue(Archive& archive, void* value) const {
  const PropertyDescriptor* key = Key();
  const PropertyDescriptor* mapped = Value();
  int32_t count = archive.IsSaving() ? operations->num(value) : 0;
  if (!archive.SerializeCount(count, key->MinimumStoredSize() + mapped->MinimumStoredSize())) return false;
  if (archive.IsSaving()) {
    struct Context {
      Archive& archive;
      const PropertyDescriptor* key;
      const PropertyDescriptor* value;
    } context{archive, key, mapped};
    operations->forEach(value, [](void* c, const void* k, const void* v) {
      auto* ctx = static_cast<Context*>(c);
      ctx->key->SerializeValue(ctx->archive, const_cast<void*>(k));
      ctx->value->SerializeValue(ctx->archive, const_cast<void*>(v));
    }, &context);
    return !archive.HasError();
  }
  // The old pairs go only once the count has been read; a failure after this point leaves the map
  // partly loaded.
  operations->empty(value);
  for (int32_t i = 0; i < count; ++i) {
    // A fresh key for each pair keeps anything from the previous key out of this one.
    ScratchValue scratch(*key);
    if (!key->SerializeValue(archive, scratch.Get())) return false;
    // The value loads straight into its place in the map, so the address is used before the next
    // add. A repeated key keeps the last value read.
    if (!mapped->SerializeValue(archive, operations->add(value, scratch.Get()))) return false;
  }
  return !archive.HasError();
}
