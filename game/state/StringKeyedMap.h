#pragma once
// StringKeyedMap: the save data's per-level progress, keyed by level name compared without case.
#include "core/KeyedMap.h"
#include "game/base/KeyedMapTraits.h"
#include "game/state/KeyedProgressEntry.h"

using StringKeyedMap = KeyedMap<WideText, KeyedProgressEntry, TextNoCaseKeyTraits>;
