#pragma once
// ObjectSearchSerial changes whenever the set of objects a search by path could find may have
// changed (every load that makes objects changes it); a lazy reference searches again only
// after it changed. While ObjectSearchRetryFlag is set, a search that finds nothing is not
// recorded, so the next resolve searches again. Game thread only.
#include <cstdint>

extern int32_t ObjectSearchSerial;
extern bool ObjectSearchRetryFlag;

// Moves the serial on (skipping 0, the value of a reference that never searched).
void ChangeObjectSearchSerial();
