#pragma once
// TrackItem: a place on a progress track, the name of a catalogue group and an entry number.
#include "runtime/object/NameValue.h"

#include <cstdint>

struct TrackItem {
  NameValue Name;
  int32_t Number = 0;

  bool operator==(const TrackItem&) const = default;
};
