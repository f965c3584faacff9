#pragma once
// NameFloatMap: a map from a name to a float; the save data's meter values.
#include "game/central/KeyedMap.h"
#include "game/central/KeyedMapTraits.h"

using NameFloatMap = KeyedMap<NameValue, float, NameKeyTraits>;
