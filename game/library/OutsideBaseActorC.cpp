/*
 * Configures a character that may tick and is set up for automatic AI possession.
 */
#include "game/library/OutsideBaseActorC.h"

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"

OutsideBaseActorC::OutsideBaseActorC() {
  primaryTick.canEverTick = true;
  autoPossessAi = 3;  // placed and spawned alike
}

GW_DESCRIBE_CLASS(OutsideBaseActorC, d) { (void)d; }
