/*
 * Describes the class without adding any members to the description.
 */
#include "game/framework/StyledTextWidget.h"

#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(StyledTextWidget, d) { (void)d; }
