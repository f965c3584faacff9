#pragma once
// One interface a class implements (16 bytes): the interface's class, the byte offset of the
// interface part inside objects of the implementing class, and whether script implements it.
#include <cstdint>

struct ClassRecord;

struct ImplementedInterfaceEntry {
  ClassRecord* interfaceClass = nullptr;
  int32_t offset = 0;
  uint8_t implementedInScript = 0;
};

static_assert(sizeof(ImplementedInterfaceEntry) == 16);

// Sets the entry's three fields from the arguments in that order and answers it.
ImplementedInterfaceEntry* MakeImplementedInterfaceEntry(ImplementedInterfaceEntry* entry, ClassRecord* interfaceClass,
                                                         int32_t offset, bool implementedInScript);
