#pragma once
// Reflection of KeyedMap members: a map descriptor whose element access works on KeyedMap, so
// the saved progress maps take part in tagged serialisation like the runtime's own maps.
// Include it in every source file whose Describe block names a KeyedMap member.
#include <new>

#include "core/KeyedMap.h"
#include "runtime/reflect/Describe.h"

template <class K, class V, class T>
struct MapOperationsFor<KeyedMap<K, V, T>> {
  using Map = KeyedMap<K, V, T>;
  static const MapOperations* Get() {
    static const MapOperations operations = {
        [](void* m) { ::new (m) Map(); },
        [](const void* m) { return static_cast<const Map*>(m)->Num(); },
        [](const void* m, void (*visit)(void*, const void*, const void*), void* context) {
          static_cast<const Map*>(m)->ForEach(
              [&](const typename Map::Element& element) { visit(context, &element.key, &element.value); });
        },
        [](void* m) { static_cast<Map*>(m)->Empty(); },
        [](void* m, const void* key) -> void* {
          Map& map = *static_cast<Map*>(m);
          return &map[map.Add(*static_cast<const K*>(key), V())].value;
        },
        [](void* m) { static_cast<Map*>(m)->~Map(); },
        [](void* m, const void* s) { *static_cast<Map*>(m) = *static_cast<const Map*>(s); },
    };
    return &operations;
  }
};

template <class K, class V, class T>
struct ValueDescriber<KeyedMap<K, V, T>> {
  static PropertyDescriptor* Make(PropertyOwner* owner, const char* name, int32_t offset, uint64_t flags) {
    using Map = KeyedMap<K, V, T>;
    auto* map = MapPropertyDescriptor::Construct(AllocateDescriptor<MapPropertyDescriptor>(owner, name), offset, flags,
                                                 sizeof(Map), MapOperationsFor<Map>::Get());
    ValueDescriber<K>::Make(map, "Key", 0, 0);
    ValueDescriber<V>::Make(map, "Value", 0, 0);
    return map;
  }
};
