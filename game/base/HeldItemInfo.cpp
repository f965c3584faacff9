/*
 * Cross-casts at run time, because HeldItemInfo is no ObjectBase subclass.
 */
#include "game/base/HeldItemInfo.h"

#include "runtime/object/ObjectBase.h"

HeldItemInfo* AsHeldItem(ObjectBase* object) { return dynamic_cast<HeldItemInfo*>(object); }
