/*
 * Describes the six integers of PlainObjectF to the reflection system, pairing each member's name
 * with its member pointer.
 */
#include "game/state/PlainObjectF.h"

#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(PlainObjectF, d) {
  d.Member("ValueA", &PlainObjectF::ValueA)
      .Member("ValueB", &PlainObjectF::ValueB)
      .Member("ValueC", &PlainObjectF::ValueC)
      .Member("ValueD", &PlainObjectF::ValueD)
      .Member("ValueE", &PlainObjectF::ValueE)
      .Member("ValueF", &PlainObjectF::ValueF);
}
