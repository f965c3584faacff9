/*
 * Describes the text line class to the reflection system without publishing members.
 */
#include "game/screens/EngineWidgetSubclassD.h"

#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(EngineWidgetSubclassD, d) { (void)d; }
