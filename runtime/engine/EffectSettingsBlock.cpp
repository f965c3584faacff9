/*
 * Keeps the weighted object list as a plain vector searched from the front by object identity.
 * Setting updates a match in place or appends, so an object passed in while alive has one entry.
 */
#include "runtime/engine/EffectSettingsBlock.h"

#include <algorithm>

#include "runtime/engine/ParameterDevice.h"
#include "runtime/engine/ViewportObject.h"

void EffectSettingsBlock::SetWeightedObject(const ObjectBase* object, float weight) {
  for (WeightedObject& entry : WeightedObjects) {
    if (entry.object.Get() == object) {
      entry.weight = weight;
      return;
    }
  }
  WeightedObjects.push_back({WeakObjectRef(object), weight});
}

bool EffectSettingsBlock::RemoveWeightedObject(const ObjectBase* object) {
  const auto it = std::find_if(WeightedObjects.begin(), WeightedObjects.end(),
                               [&](const WeightedObject& entry) { return entry.object.Get() == object; });
  if (it == WeightedObjects.end()) return false;
  WeightedObjects.erase(it);
  return true;
}

// The result points into the vector, so adding or removing an entry can leave it dangling.
const EffectSettingsBlock::WeightedObject* EffectSettingsBlock::FindWeightedObject(const ObjectBase* object) const {
  for (const WeightedObject& entry : WeightedObjects)
    if (entry.object.Get() == object) return &entry;
  return nullptr;
}
