#pragma once
// A map member. Its children are the key descriptor and then the value descriptor; the element
// access is generated for the map's C++ type (the 8-byte-keyed map here; other map types add
// a MapOperationsFor of their own).
#include "core/EightByteKeyMap.h"
#include "runtime/reflect/ValueKindDescriptor.h"

struct MapOperations {
  void (*construct)(void* map);  // an empty map
  int32_t (*num)(const void* map);
  // Calls visit(context, key, value) for every pair in slot order.
  void (*forEach)(const void* map, void (*visit)(void* context, const void* key, const void* value), void* context);
  void (*empty)(void* map);
  // Adds the key with a default value (replacing what it held) and answers the value's address.
  void* (*add)(void* map, const void* key);
  void (*destroy)(void* map);
  void (*assign)(void* map, const void* source);
};

template <class Map>
struct MapOperationsFor;

template <class K, class V>
struct MapOperationsFor<EightByteKeyMap<K, V>> {
  using Map = EightByteKeyMap<K, V>;
  static const MapOperations* Get() {
    static const MapOperations operations = {
        [](void* m) { ::new (m) Map(); },
        [](const void* m) { return static_cast<const Map*>(m)->Num(); },
        [](const void* m, void (*visit)(void*, const void*, const void*), void* context) {
          auto& elements = const_cast<SlotArray<typename Map::Element>&>(static_cast<const Map*>(m)->GetElements());
          for (auto& element : elements) visit(context, &element.key, &element.value);
        },
        [](void* m) { static_cast<Map*>(m)->Empty(); },
        [](void* m, const void* key) -> void* {
          Map& map = *static_cast<Map*>(m);
          const int32_t index = map.Add(*static_cast<const K*>(key), V());
          return &map[index].value;
        },
        [](void* m) { static_cast<Map*>(m)->~Map(); },
        [](void* m, const void* s) { *static_cast<Map*>(m) = *static_cast<const Map*>(s); },
    };
    return &operations;
  }
};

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
