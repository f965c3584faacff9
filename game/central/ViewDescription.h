#pragma once
// ViewDescription: the local player control's description of its view, kept for the view code.
#include <cstdint>

#include "runtime/engine/EffectSettingsBlock.h"

struct ViewDescription {
  float FieldOfView = 90.0f;
  float DetailDistance = 512.0f;
  float NearValue = 0.0f;
  float FarValue = 2097152.0f;
  float AspectRatio = 4.0f / 3.0f;
  uint32_t Flags = 1u << 1;  // bit 0 clear, bit 1 set
  uint8_t Byte = 0;
  float Extra = 0.0f;
  EffectSettingsBlock Effects;
};
