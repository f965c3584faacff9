/*
 * Registers the widget's object list and single reference with reflection.
 */
#include "game/screens/WidgetVariantM.h"

#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(WidgetVariantM, d) { d.Member("Items", &WidgetVariantM::Items).Member("Source", &WidgetVariantM::Source); }
