#pragma once
// A map member. Its children are the key descriptor and then the value descriptor; the element
// access is generated for the map's C++ type (the 8-byte-keyed map here; other map types add
// a MapOperationsFor of their own).
#include "core/EightByteKeyMap.h"
#include "runtime/reflect/MapOperations.h"
#include "runtime/reflect/ValueKindDescriptor.h"

class MapPropertyDescriptor
    : public OperationsKindDescriptor<MapOperations, KindInfo{PropertyKind::Map, StoredTypeNumber::Map, 0, 4},
                                      &PropertyTag::valueType> {
 public:
  static MapPropertyDescriptor* Construct(const DescriptorAllocation& memory, int32_t memberOffset, uint64_t memberFlags,
                                          int32_t mapSize, const MapOperations* operations);

  PropertyDescriptor* Key() const { return Children().size() > 0 ? Children()[0] : nullptr; }
  PropertyDescriptor* Value() const { return Children().size() > 1 ? Children()[1] : nullptr; }

  void ClearValue(void* value) const override { operations->empty(value); }
  // Same count and, for every stored pair, the other map holds an identical value under the key.
  bool Identical(const void* value, const void* other) const override;
  void TypeName(WideText& out) const override { out = u"Map"; }
  // The key's type goes in the tag beside the value's.
  void FillTag(PropertyTag& tag) const override;
  bool MatchesTag(const PropertyTag& tag) const override;
  bool SerializeValue(Archive& archive, void* value) const override;

 private:
  const PropertyDescriptor* ElementKind() const override { return Value(); }
};
