/*
 * Broadcasts one named-binding list with a null parameter block, as the event carries no values,
 * and keeps per-frame updates off.
 */
#include "game/library/BoundEventActor.h"

#include "runtime/reflect/Describe.h"

BoundEventActor::BoundEventActor() { primaryTick.canEverTick = false; }

void BoundEventActor::RaiseBoundEvent() { BroadcastNamedBindings(BoundEvent, nullptr); }

void BoundEventActor::TickBaseOnly(float deltaSeconds) { Actor::Tick(deltaSeconds); }

GW_DESCRIBE_CLASS(BoundEventActor, d) {
  d.Function("RaiseBoundEvent", &BoundEventActor::RaiseBoundEvent, {});
}
