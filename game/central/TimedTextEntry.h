#pragma once
// TimedTextEntry: a text the player's overlay draws at a fixed screen position for its owner; an
// entry that is done is drawn one last time and then removed.
#include "runtime/math/Vector2.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/DisplayText.h"
#include "runtime/ui/WidgetGeometry.h"


struct TimedTextEntry {
  WeakObjectPtr<ObjectBase> Owner;  // held weakly: an entry outlives no owner
  Vector2 ScreenPosition;
  DisplayText Text;
  LinearColour Colour;
  float Scale = 1.0f;
  bool Done = false;
};
