/*
 * Describes ComponentA's name and used flag to the reflection system.
 */
#include "game/library/ComponentA.h"

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(ComponentA, d) { d.Member("PointName", &ComponentA::PointName).Member("Used", &ComponentA::Used); }
