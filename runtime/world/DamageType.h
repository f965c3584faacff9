#pragma once
// DamageType: the base class of the kinds of damage a hit carries (DamageEvent::damageTypeClass).
// A kind is a class; its default object holds the kind's settings.
#include "runtime/object/ObjectBase.h"

class DamageType : public ObjectBase {
  GW_CLASS(DamageType, ObjectBase)
};

// The damage event's type class walks up to cls; false when the type is not a DamageType class
// (such a type counts as none) or either is null.
bool IsDamageTypeOf(const ClassRecord* damageTypeClass, const ClassRecord* cls);
