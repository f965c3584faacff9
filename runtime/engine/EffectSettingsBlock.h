#pragma once
// EffectSettingsBlock: the viewport object's per-effect values with their override flag words
// and a weighted list of effect objects. Values only: nothing renders.
#include <cstdint>
#include <vector>

#include "runtime/object/WeakObjectRef.h"

struct EffectSettingsBlock {
  // Flag words 1 to 3 (index 0 to 2) and the bits the user options override.
  uint32_t FlagWords[3] = {0, 0, 0};
  float FirstEffectValue = 1.0f;     // override: word 2, bit 24
  float SecondEffectValue = 1.0f;    // override: word 3, bit 16
  float ThirdEffectValues[2] = {1.0f, 1.0f};  // override: word 2, bits 25 and 26
  float FourthEffectValue = 1.0f;    // override: word 1, bit 10

  struct WeightedObject {
    WeakObjectRef object;
    float weight = 0.0f;
  };
  std::vector<WeightedObject> WeightedObjects;

  // Adds the object with the weight, or updates the weight of an object already listed.
  void SetWeightedObject(const ObjectBase* object, float weight);
  // Removes the object; answers whether it was listed.
  bool RemoveWeightedObject(const ObjectBase* object);
  const WeightedObject* FindWeightedObject(const ObjectBase* object) const;
};
