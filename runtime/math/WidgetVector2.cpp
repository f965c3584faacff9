/*
 * Describes X and Y by name to the reflection system.
 */
#include "runtime/math/WidgetVector2.h"

#include "runtime/reflect/Describe.h"

GW_DESCRIBE_STRUCT(WidgetVector2, d) { d.Member("X", &WidgetVector2::X).Member("Y", &WidgetVector2::Y); }
