#pragma once
// KeyedEntrySet: per-actor values of one track in a level: actor key -> (value name -> text).
#include "game/central/NameGroupMap.h"

using KeyedEntrySet = NameGroupMap;
