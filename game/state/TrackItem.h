#pragma once
// TrackItem: a place on a progress track, the name of a catalogue group and an entry number.
#include "runtime/object/NameValue.h"

#include <cstdint>

struct TrackItem {
  NameValue Name;
  int32_t Number = 0;
  // A second number the debug command's items carry (3); saved after the first two, so a slot
  // written before it had the field loads it as 0. Not part of an item's identity.
  int32_t SecondNumber = 0;

  // Two items are the same item when their name and number are.
  bool operator==(const TrackItem& other) const { return Name == other.Name && Number == other.Number; }
};
