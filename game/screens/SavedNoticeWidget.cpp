/*
 * Adds up the tick times and takes the widget off its parent once they reach ShowSeconds.
 */
#include "game/screens/SavedNoticeWidget.h"

#include "runtime/reflect/Describe.h"

void SavedNoticeWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  GameWidgetBase::Tick(geometry, deltaSeconds);
  ShownFor += deltaSeconds;
  // With ticks of 0.5 seconds and the default 2.0, the fourth tick removes it.
  if (ShownFor >= ShowSeconds) RemoveWidgetFromParent();
}

GW_DESCRIBE_CLASS(SavedNoticeWidget, d) {
  d.Member("ShowSeconds", &SavedNoticeWidget::ShowSeconds).Member("ShownFor", &SavedNoticeWidget::ShownFor);
}
