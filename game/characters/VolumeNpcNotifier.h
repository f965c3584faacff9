#pragma once
// VolumeNpcNotifier: a placed volume that tells the controllers of a fixed list of characters
// when one of them enters or leaves it (NpcControllerBase::OnEnteredVolume / OnLeftVolume).
// Characters not on the list, and characters whose controller is not an NPC controller, are
// ignored. The list comes from the level's data and is never changed by the volume.
#include "core/DynamicArray.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"

class BoxVolume;
class Character;
class ShapeComponent;

class VolumeNpcNotifier : public Actor {
  GW_CLASS(VolumeNpcNotifier, Actor)

 public:
  VolumeNpcNotifier();

  DynamicArray<WeakObjectPtr<Character>> WatchedCharacters;

  BoxVolume* GetVolume() const { return volume_; }

  void OnCharacterEntered(ShapeComponent* overlapped, Actor* other, ShapeComponent* otherComponent);
  void OnCharacterLeft(ShapeComponent* overlapped, Actor* other, ShapeComponent* otherComponent);

 private:
  BoxVolume* volume_ = nullptr;  // owned sub-object
};
