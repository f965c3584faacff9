#pragma once
// ClassListOverlapActor: remembers the first player-controlled player character that overlaps it
// whose class is one of its accepted classes (tested in list order; an entry that is no player
// character class counts as none). Forget lets it go again.
#include "core/DynamicArray.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"

class BoxVolume;
class ShapeComponent;

class ClassListOverlapActor : public Actor {
  GW_CLASS(ClassListOverlapActor, Actor)

 public:
  ClassListOverlapActor();

  WeakObjectPtr<Actor> RememberedCharacter;
  float SinceRemembered = 0.0f;  // reset when a character is remembered
  DynamicArray<ClassRecord*> AcceptedClasses;

  BoxVolume* Area = nullptr;  // owned sub-object, the root, whose overlaps it watches

  void OnStartPlay() override;
  void OnOverlapBegin(Actor* other);
  void Forget(Actor* actor);

 private:
  void OnAreaBeginOverlap(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);
};
