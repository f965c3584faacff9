#pragma once
// NameGroupMap: a map from a name (an actor's key) to a NameTextMap of its named values; the
// per-track actor store of a level's keyed progress.
#include "game/base/NameTextMap.h"

using NameGroupMap = KeyedMap<NameValue, NameTextMap, NameKeyTraits>;
