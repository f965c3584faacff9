#pragma once
// MenuCameraPoint: a place in the front-end scene that the menu camera glides to when a menu of
// its class (or of a subclass) comes up, or when a move names its key. The screen manager keeps
// the points it finds (CollectTrackedEntries) and moves its view object between them.
#include "runtime/math/Transform.h"
#include "runtime/object/NameValue.h"
#include "runtime/world/Actor.h"

struct ClassRecord;

class MenuCameraPoint : public Actor {
  GW_CLASS(MenuCameraPoint, Actor)

 public:
  MenuCameraPoint();

  ClassRecord* MenuClass = nullptr;  // a GameWidgetBaseTwo class
  // The factor ShowCameraStep applies to progress values below the end value.
  float MoveSpeed = 5.0f;
  NameValue Key;
  // The camera's transform when the current move to this point began.
  Transform StartTransform;
};

// The camera's blend of two transforms at the progress: a itself at or below a small progress, b
// at or above one near the end; between them translation and scale linearly and the rotation by
// the normalised weighted sum of the quaternions, the shorter way round.
Transform BlendCameraTransforms(const Transform& a, const Transform& b, float progress);
