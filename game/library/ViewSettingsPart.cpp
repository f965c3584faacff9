/*
 * Describes the angle, near, far and flag values by name for reflection; Effects is not among
 * them.
 */
#include "game/library/ViewSettingsPart.h"

#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(ViewSettingsPart, d) {
  d.Member("ViewAngle", &ViewSettingsPart::ViewAngle)
      .Member("NearValue", &ViewSettingsPart::NearValue)
      .Member("FarValue", &ViewSettingsPart::FarValue)
      .Member("ViewFlags", &ViewSettingsPart::ViewFlags);
}
