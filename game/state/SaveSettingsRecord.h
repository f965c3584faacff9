#pragma once
// SaveSettingsRecord: settings values kept in the save data. Their meanings belong to the code
// that reads them; the names carry each member's place and kind.
#include "core/WideText.h"

#include <cstdint>

// The fixed two-character text of a fresh record (our choice: a language code).
extern const char16_t* const DefaultSettingsText;

struct SaveSettingsRecord {
  uint8_t Byte01 = 0;
  int32_t Int02 = 1;
  int32_t Int03 = 1;
  int32_t Int04 = 1;
  int32_t Int05 = 0;
  int32_t Int06 = 0;
  int32_t Int07 = 0;
  int32_t Int08 = 0;
  uint8_t Byte09 = 1;
  WideText Text10{DefaultSettingsText};
  float Float11 = 0.5f;
  uint8_t Byte12 = 1;
  uint8_t Byte13 = 1;
  uint8_t Byte14 = 1;
  float Float15 = 0.8f;
  float Float16 = 0.8f;
  float Float17 = 0.8f;
  float Float18 = 0.5f;
  float Float19 = 0.0f;
  uint8_t Byte20 = 1;
  uint8_t Byte21 = 0;
  uint8_t Byte22 = 1;
  uint8_t Byte23 = 1;
  int32_t Int24 = 3;
  int32_t Int25 = 3;
  int32_t Int26 = 3;
  int32_t Int27 = 3;
  int32_t Int28 = 1;
  int32_t Int29 = 1;
  float Float30 = 0.5f;
  uint8_t Byte31 = 0;

  bool operator==(const SaveSettingsRecord&) const = default;
};
