#pragma once
// NameMap: a map from one NameValue to another on the shared hash-table design: one bucket below
// 4 elements, else the smallest power of two not below n / 2 + 8, keyed by the sum of the key's
// two 32-bit halves; it never shrinks as pairs are added.
#include "core/EightByteKeyMap.h"
#include "runtime/object/NameValue.h"

struct NamePair {
  NameValue key;
  NameValue value;
};

class NameMap {
 public:
  // Adds the pair; an existing pair of an equal key takes the new value. Answers the element's
  // index; existed tells whether the key was there.
  int32_t FindOrAdd(const NamePair& pair, bool* existed = nullptr) { return map_.Add(pair.key, pair.value, existed); }
  const NameValue* Find(NameValue key) const { return map_.Find(key); }
  int32_t Num() const { return map_.Num(); }
  int32_t GetBucketCount() const { return map_.GetBucketCount(); }

 private:
  EightByteKeyMap<NameValue, NameValue> map_;
};
