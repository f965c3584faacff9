/*
 * Turns ticking off and registers the class without described members.
 */
#include "game/library/SimpleActorB.h"

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"

SimpleActorB::SimpleActorB() { primaryTick.canEverTick = false; }

GW_DESCRIBE_CLASS(SimpleActorB, d) { (void)d; }
