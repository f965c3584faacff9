#pragma once
// OptionEntryRecord: one entry of the program options' per-index entry tables: a one-byte entry
// key, the three class bytes the entry belongs to and how many of it there are.
#include <cstdint>

struct OptionEntryRecord {
  uint8_t Key = 0;
  uint8_t ClassBytes[3] = {0, 0, 0};
  int32_t Count = 0;

  bool HasClass(uint8_t filter) const {
    return ClassBytes[0] == filter || ClassBytes[1] == filter || ClassBytes[2] == filter;
  }
};
