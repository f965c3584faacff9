#pragma once
// NameFloatMap: a map from a name to a float; the save data's meter values.
#include "core/KeyedMap.h"
#include "game/base/KeyedMapTraits.h"

using NameFloatMap = KeyedMap<NameValue, float, NameKeyTraits>;
