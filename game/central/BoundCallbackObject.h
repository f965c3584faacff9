#pragma once
// BoundCallbackObject: the hub's link object to the platform user service, made whenever the hub
// links the local user; it keeps which local user the platform's answers are for.
#include <cstdint>

#include "runtime/object/ObjectBase.h"

class BoundCallbackObject : public ObjectBase {
  GW_CLASS(BoundCallbackObject, ObjectBase)

 public:
  // The platform user number of the hub's local user; -1 while unset.
  int32_t PlatformResultSource = -1;
};
