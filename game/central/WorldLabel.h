#pragma once
// WorldLabel: a text the player's overlay draws over an anchor object (its projected point plus
// the offset) or, without an anchor, at a fixed screen position.
#include <cstdint>

#include "core/WideText.h"
#include "runtime/math/Vector2.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/ui/WidgetGeometry.h"


struct WorldLabel {
  uintptr_t Reserved = 0;
  WeakObjectPtr<ObjectBase> Anchor;  // held weakly: a gone anchor draws nothing
  Vector2 ScreenOffset;
  Vector2 FixedPosition;
  WideText Text;
  LinearColour Colour;
  bool Remove = false;
};
