/*
 * Registers the class with reflection and describes no members, leaving active_ out.
 */
#include "runtime/world/ViewEffectComponent.h"

#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(ViewEffectComponent, d) { (void)d; }
