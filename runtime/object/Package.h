#pragma once
// Package: a top-level object that owns other objects (no owner of its own). The temporary
// package owns what is made without an owner; loaded data gets packages named by its path.
#include "runtime/object/ObjectBase.h"

class Package : public ObjectBase {
  GW_CLASS(Package, ObjectBase)
};
