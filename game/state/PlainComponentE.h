#pragma once
// PlainComponentE: an outline on its owner's mesh that follows the saved options and the player's
// character. Mode 0, 1 and 2 choose which characters and option flags turn it on; the stencil
// level is its own when 0 or above, else the mode's. It switches off for good when its owner
// character dies.
#include <cstdint>

#include "core/DynamicArray.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/ActorComponent.h"
#include "runtime/world/SkeletalMeshComponent.h"

class PlainComponentE : public ActorComponent {
  GW_CLASS(PlainComponentE, ActorComponent)

 public:
  PlainComponentE();

  uint8_t Mode = 0;
  int32_t StencilLevel = -1;  // below 0: by mode
  WeakObjectPtr<SkeletalMeshComponent> TargetMesh;
  uint8_t Finished = 0;
  DynamicArray<WeakObjectPtr<SkeletalMeshComponent>> ExtraMeshes;

  // The owner's mesh (found once): a character's own mesh, else its first mesh part. A
  // PlayerCharacterAlt's other mesh parts are outlined as well.
  SkeletalMeshComponent* GetTargetMesh();
  int32_t GetLevel() const;
  void Apply(bool on);
  // Turns the outline on or off for the local player's character and the option flags.
  void Evaluate();
  void OnControlledCharacterChanged(ObjectBase* character);

  void OnStartPlay() override;
  void TickComponent(float deltaSeconds) override;
};
