#pragma once
// What a hit carries into Actor::TakeDamage: the damage type's class, a value, and the kind of hit.
#include <cstdint>

#include "runtime/math/Vector3.h"

struct ClassRecord;

enum class DamageEventKind : int32_t { Point = 0, Radial = 5 };

struct DamageEvent {
  ClassRecord* damageTypeClass = nullptr;  // null: the default damage type
  float value = 0.0f;                      // the caller's own number (kept, not read here)
  DamageEventKind kind = DamageEventKind::Point;
  Vector3 hitLocation;                     // point hits: where; radial hits: the origin
};
