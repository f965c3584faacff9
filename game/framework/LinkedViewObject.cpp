/*
 * Registers the view's state byte with the reflection system.
 */
#include "game/framework/LinkedViewObject.h"

#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(LinkedViewObject, d) { d.Member("Active", &LinkedViewObject::Active); }
