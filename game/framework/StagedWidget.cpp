/*
 * Keeps a widget's stage within 0 to 3 and its time in that stage. A change is stored and the time
 * reset before the listeners are told, so a handler reading the widget sees the new stage.
 */
#include "game/framework/StagedWidget.h"

#include "game/base/NamedBindingListReflection.h"
#include "game/central/CentralAccess.h"
#include "runtime/log/Log.h"
#include "runtime/reflect/Describe.h"

void StagedWidget::SetStage(uint8_t stage) {
  if (stage >= 4) stage = 0;
  if (stage == Stage) return;
  // Only 3 to 0 ends a round. Larger values are already 0 here, so SetStage(7) from stage 3
  // counts, while 2 to 0 does not.
  if (Stage == 3 && stage == 0) {
    GW_LOG(LogUi, Verbose, "%s", kRoundMessage);  // an on-screen message with no visible effect
    AddToKeyedMeter(this, NameValue(kRoundMeter), 1.0f);
  }
  Stage = stage;
  StageTime = 0.0f;
  // The listeners get a copy, which stays the same if a handler calls SetStage again.
  uint8_t parameters = stage;
  BroadcastNamedBindings(StageHandlers, &parameters);
}

void StagedWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  GameWidgetBase::Tick(geometry, deltaSeconds);
  StageTime += deltaSeconds;
}

GW_DESCRIBE_CLASS(StagedWidget, d) {
  d.Member("Stage", &StagedWidget::Stage).Member("StageTime", &StagedWidget::StageTime);
  d.Member("StageHandlers", &StagedWidget::StageHandlers);
  d.Function("SetStage", &StagedWidget::SetStage, {"Stage"});
}
