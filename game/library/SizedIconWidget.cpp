/*
 * Makes the icon, its offset and its size reachable by name through reflection, without adding
 * behaviour.
 */
#include "game/library/SizedIconWidget.h"

#include "runtime/reflect/Describe.h"

GW_DESCRIBE_CLASS(SizedIconWidget, d) {
  d.Member("Icon", &SizedIconWidget::Icon).Member("OffsetX", &SizedIconWidget::OffsetX);
  d.Member("OffsetY", &SizedIconWidget::OffsetY).Member("Width", &SizedIconWidget::Width);
  d.Member("Height", &SizedIconWidget::Height);
}
