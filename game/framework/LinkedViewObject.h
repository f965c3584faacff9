#pragma once
// LinkedViewObject: the view a local player control may be linked to besides its own camera (a
// second screen's view, a scripted look). Its one byte says whether that view is active; while
// a control holds an active one, the map display follows the view's rules instead of the
// character's. Game thread only.
#include <cstdint>

#include "runtime/object/ObjectBase.h"

class LinkedViewObject : public ObjectBase {
  GW_CLASS(LinkedViewObject, ObjectBase)

 public:
  uint8_t Active = 0;
};
