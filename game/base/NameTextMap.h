#pragma once
// NameTextMap: a map from a name to a text; the inner level of a KeyedEntrySet.
#include "core/KeyedMap.h"
#include "game/base/KeyedMapTraits.h"

using NameTextMap = KeyedMap<NameValue, WideText, NameKeyTraits>;
