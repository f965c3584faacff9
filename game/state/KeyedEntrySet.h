#pragma once
// KeyedEntrySet: per-actor values of one track in a level: actor key -> (value name -> text).
#include "game/base/NameGroupMap.h"

using KeyedEntrySet = NameGroupMap;
