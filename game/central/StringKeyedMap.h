#pragma once
// StringKeyedMap: the save data's per-level progress, keyed by level name compared without case.
#include "game/central/KeyedMap.h"
#include "game/central/KeyedMapTraits.h"
#include "game/state/KeyedProgressEntry.h"

using StringKeyedMap = KeyedMap<WideText, KeyedProgressEntry, TextNoCaseKeyTraits>;
