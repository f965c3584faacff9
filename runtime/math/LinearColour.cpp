/*
 * Describes the four LinearColour channels under the names R, G, B, A.
 */
#include "runtime/math/LinearColour.h"

#include "runtime/reflect/Describe.h"

GW_DESCRIBE_STRUCT(LinearColour, d) {
  d.Member("R", &LinearColour::R).Member("G", &LinearColour::G).Member("B", &LinearColour::B).Member("A", &LinearColour::A);
}
