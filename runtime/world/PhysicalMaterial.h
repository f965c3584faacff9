#pragma once
// PhysicalMaterial: what a surface is made of, as far as the game asks: its surface-kind byte
// (footstep sounds and the like pick by it; 0 is the fallback kind). Shapes point at one;
// traces that ask for it return it in the hit record.
#include <cstdint>

#include "runtime/object/ObjectBase.h"

class PhysicalMaterial : public ObjectBase {
  GW_CLASS(PhysicalMaterial, ObjectBase)

 public:
  uint8_t surfaceKind = 0;
  float friction = 0.7f;  // recorded only
};
