#pragma once
// How the reflection layer works on a map value without knowing its C++ type: generated for the
// map's type (MapOperationsFor; the 8-byte-keyed map here, other map types add their own), kept
// apart from the map descriptor so that the light describer (ValueDescriber.h) can name it.
#include <cstdint>
#include <new>

#include "core/EightByteKeyMap.h"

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
