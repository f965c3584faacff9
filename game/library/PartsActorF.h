#pragma once
// PartsActorF: a box prop (extent (a, a, 100)) with a loose part beside it, and a shared look
// loaded once per process by a fixed path that every instance keeps.
#include <cstdint>

#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"

class BoxVolume;
class PlacedComponent;

class PartsActorF : public Actor {
  GW_CLASS(PartsActorF, Actor)

 public:
  static constexpr const char16_t* SharedAssetPath = u"/Data/materials/PartsActorShared.PartsActorShared";
  static constexpr float kBoxHeight = 100.0f;

  PartsActorF();

  float Reach = 50.0f;
  float Range = 500.0f;
  float Drop = -250.0f;
  uint8_t Reserved[32] = {};
  NameValue PartName;
  WeakObjectPtr<ObjectBase> SharedAsset;

  BoxVolume* Body = nullptr;     // owned sub-object, the root
  PlacedComponent* Loose = nullptr;  // owned sub-object, not attached
};
