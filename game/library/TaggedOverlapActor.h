#pragma once
// TaggedOverlapActor: a box that removes what touches it: when a shape carrying kRemoveTag is
// among the box's child shapes or the shapes it overlaps, that shape's owner and this actor are
// destroyed. And SelfDestroyIfFlagged: the actor removes itself once its flag is set.
#include <cstdint>

#include "runtime/world/Actor.h"

class BoxVolume;
class ShapeComponent;

class TaggedOverlapActor : public Actor {
  GW_CLASS(TaggedOverlapActor, Actor)

 public:
  // Ours: the tag that marks a shape for removal, and the box's half size.
  static constexpr char kRemoveTag[] = "RemoveOnTouch";
  static constexpr float kBoxHalfSize = 100.0f;

  TaggedOverlapActor();

  BoxVolume* Box = nullptr;  // owned sub-object, the root
  uint32_t RemoveFlag = 0;   // SelfDestroyIfFlagged's flag

  // The overlap handler (touching: the shape whose overlap begins, or null); true in every case.
  bool TaggedOverlapDestroy(ShapeComponent* touching);
  void SelfDestroyIfFlagged();

 protected:
  void OnStartPlay() override;

 private:
  void OnBoxBeginOverlap(ShapeComponent* self, Actor* other, ShapeComponent* otherPart);
};
