/*
 * Blends a float belonging to an actor when it enters or leaves the volume. The constructor binds
 * both overlap lists, and the two handlers differ only in the direction they pass to BlendTo.
 */
#include "game/library/OutsideBaseActorB.h"

#include "game/central/CentralAccess.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/ShapeComponent.h"

OutsideBaseActorB::OutsideBaseActorB() {
  primaryTick.canEverTick = false;
  if (BoxVolume* box = GetVolumeBox()) {
    AddWeakMember(box->onBeginOverlap, this, &OutsideBaseActorB::OnEnter);
    AddWeakMember(box->onEndOverlap, this, &OutsideBaseActorB::OnLeave);
  }
}

void OutsideBaseActorB::BlendTo(Actor* other, bool entering) {
  float offset = 0.0f;
  float* value = GetCharacterZoneBlendValue(other, offset);
  // An actor that yields no blend value is ignored.
  if (!value) return;
  // With ZoneValue 120 and an offset of 20 the target is 100, or 120 when Absolute is set; leaving
  // ignores both and targets 0.
  const float target = entering ? (Absolute ? ZoneValue : ZoneValue - offset) : 0.0f;
  if (!TryAddContextFloatEntry(this, other, value, *value, target, BlendTime, kBlendMode, 1)) *value = target;
}

void OutsideBaseActorB::OnEnter(ShapeComponent*, Actor* other, ShapeComponent*) { BlendTo(other, true); }

void OutsideBaseActorB::OnLeave(ShapeComponent*, Actor* other, ShapeComponent*) { BlendTo(other, false); }

GW_DESCRIBE_CLASS(OutsideBaseActorB, d) {
  d.Member("ZoneValue", &OutsideBaseActorB::ZoneValue)
      .Member("Absolute", &OutsideBaseActorB::Absolute)
      .Member("BlendTime", &OutsideBaseActorB::BlendTime);
}
