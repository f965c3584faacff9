#pragma once
// NameTextMap: a map from a name to a text; the inner level of a KeyedEntrySet.
#include "game/central/KeyedMap.h"
#include "game/central/KeyedMapTraits.h"

using NameTextMap = KeyedMap<NameValue, WideText, NameKeyTraits>;
