// The toolkit's value types as script parameters: the geometry a widget event carries, and the
// pointer event and reply an input function bound by name receives. Only the members script
// reads are described; copies go through the C++ types, so the rest (the reply's holders, the
// event's attached holder) travel with them.
#include "core/InputReplyRecord.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/WidgetGeometry.h"
#include "runtime/ui/WidgetInputEvent.h"

GW_DESCRIBE_STRUCT(WidgetGeometry, d) {
  d.Member("Position", &WidgetGeometry::Position)
      .Member("Size", &WidgetGeometry::Size)
      .Member("Scale", &WidgetGeometry::Scale)
      .Member("Offset", &WidgetGeometry::Offset);
}

GW_DESCRIBE_STRUCT(WidgetPointerEvent, d) {
  d.Member("ScreenPosition", &WidgetPointerEvent::ScreenPosition)
      .Member("Button", &WidgetPointerEvent::Button)
      .Member("UserIndex", &WidgetPointerEvent::UserIndex)
      .Member("WheelDelta", &WidgetPointerEvent::WheelDelta);
}

GW_DESCRIBE_STRUCT(InputReplyRecord, d) { d.Member("Handled", &InputReplyRecord::Handled); }
