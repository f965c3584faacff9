#pragma once
// AreaRegistrationRecord: what an area actor registers about itself with its world's area service.
#include <cstdint>

#include "runtime/object/WeakObjectPtr.h"

class BoxVolume;
class WorldAreaService;

struct AreaSettingsBlock {
  uint8_t Bytes[32] = {};
};

struct AreaRegistrationRecord {
  WorldAreaService* Service = nullptr;  // the world owns it and the records it keeps
  int32_t ObjectIndex = -1;
  int32_t WorldIndex = -1;
  float FixedValue = 0.0f;
  uint32_t Flags = 1;
  uint8_t AreaByte = 0;
  uint64_t AreaReference = 0;
  float AreaValueA = 1.0f;
  float AreaValueB = 1.0f;
  AreaSettingsBlock Settings;
  int32_t AreaCount = 0;
  WeakObjectPtr<BoxVolume> RootBody;  // null when the root is no box shape
};
