/*
 * Sets up an actor that ticks but adds no behaviour of its own.
 */
#include "game/library/PlainActorSubclass.h"

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"

PlainActorSubclass::PlainActorSubclass() { primaryTick.canEverTick = true; }

GW_DESCRIBE_CLASS(PlainActorSubclass, d) { (void)d; }
