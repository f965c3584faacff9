#pragma once
// SpreadPartsActor: moves each of its parts out along the part's own forward direction by the
// spread times the spread scale (0 puts every part at its parent's origin), keeping each part's
// rotation with its angles brought into (-180, 180].
#include "core/DynamicArray.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"
#include "runtime/world/PlacedComponent.h"

class SpreadPartsActor : public Actor {
  GW_CLASS(SpreadPartsActor, Actor)

 public:
  SpreadPartsActor();

  float CurrentSpread = 0.0f;
  float SpreadScale = 1.0f;  // ours
  DynamicArray<WeakObjectPtr<PlacedComponent>> Parts;

  void SetSpread(float spread);
};
