#pragma once
// TwoPartTunedActor: scatters surface decals at random points of its area while active. Each
// burst traces down at a random point of the area and places one of its materials, of random
// size, on what it hits; the decals fade and remove themselves. A player-controlled character
// entering the root volume restarts the cycle and leaving stops it (with StartOnOverlap);
// script starts and stops it too. The materials are held weakly (a gone one is skipped).
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"
#include "runtime/world/HitResult.h"

class BoxVolume;
class ShapeComponent;

class TwoPartTunedActor : public Actor {
  GW_CLASS(TwoPartTunedActor, Actor)
 public:
  TwoPartTunedActor();

  // Ours: the root's and the area's half sizes, the decal depth, the surface offset and the roll.
  static constexpr float kRootExtent = 200.0f;
  static constexpr float kAreaExtent = 500.0f;
  static constexpr float kBoxHeight = 250.0f;
  static constexpr float kDecalDepth = 8.0f;
  static constexpr float kSurfaceOffset = 1.0f;
  static constexpr float kRoll = 0.0f;

  static inline const ScriptEvent<void(bool)> OnActiveChanged{"OnActiveChanged", {"Active"}};
  static inline const ScriptEvent<void(Vector3, float)> OnDecalPlaced{"OnDecalPlaced", {"Location", "Size"}};

  BoxVolume* RootPart = nullptr;  // owned
  BoxVolume* AreaPart = nullptr;  // owned
  DynamicArray<WeakObjectPtr<ObjectBase>> DecalMaterials;
  uint8_t Active = 0;
  uint8_t StartOnOverlap = 0;
  int32_t DecalsPerBurst = 1;
  float MinimumDelay = 0.1f;
  float MaximumDelay = 3.0f;
  float MinimumSize = 10.0f;
  float MaximumSize = 40.0f;
  float FadeStartDelay = 3.0f;
  float FadeDuration = 8.0f;

  void StartScatter();
  void StopScatter();
  void PlaceDecal();
  // A delay drawn uniformly between the two bounds.
  float RandomDelay() const;

 protected:
  void OnStartPlay() override;

 private:
  void OnRootBeginOverlap(ShapeComponent* self, Actor* other, ShapeComponent* otherComponent);
  void OnRootEndOverlap(ShapeComponent* self, Actor* other, ShapeComponent* otherComponent);
  // A one-shot timer of this actor (a fresh handle each: all of them are cleared together).
  void StartOneShot(void (TwoPartTunedActor::*method)(), float delay);
};
