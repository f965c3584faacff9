#pragma once
// The game's damage types. A hit's type is "of" a class when its class chain reaches it
// (IsDamageTypeOf); only LethalDamageType is also tested for the exact class.
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/world/DamageType.h"

// Gives the player view feedback and raises the damage overlay; the settings live on the
// class's default object.
class FeedbackDamageType : public DamageType {
  GW_CLASS_FLAGS(FeedbackDamageType, DamageType, 0x10000001u)
 public:
  WeakObjectPtr<ObjectBase> FeedbackAsset;
  float FeedbackScale = 1.0f;
};

// Ignored by every character that is not exempt.
class ImmuneClassDamageType : public DamageType {
  GW_CLASS_FLAGS(ImmuneClassDamageType, DamageType, 0x10000001u)
};

// Exactly this class deals the victim's MaxHealth; derived types are ordinary hits.
class LethalDamageType : public DamageType {
  GW_CLASS_FLAGS(LethalDamageType, DamageType, 0x10000000u)
};
