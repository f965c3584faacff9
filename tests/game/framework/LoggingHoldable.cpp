/*
 * Registers the logging holdable's class description, which adds no functions or fields.
 */
#include "tests/game/framework/LoggingHoldable.h"

#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(LoggingHoldable, d) { (void)d; }
