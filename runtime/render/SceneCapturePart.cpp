/*
 * Describes the part's settable state to the reflection layer under member names; the counters,
 * reset values and shown actors are not among them.
 */
#include "runtime/render/SceneCapturePart.h"

#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(SceneCapturePart, d) {
  d.Member("Target", &SceneCapturePart::Target).Member("CaptureSwitch", &SceneCapturePart::CaptureSwitch);
  d.Member("FlagWord", &SceneCapturePart::FlagWord).Member("CaptureBytes", &SceneCapturePart::CaptureBytes);
  d.Member("Continuous", &SceneCapturePart::Continuous).Member("ViewAngle", &SceneCapturePart::ViewAngle);
  d.Member("Projection", &SceneCapturePart::Projection);
}
