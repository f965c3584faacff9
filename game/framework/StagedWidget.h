#pragma once
// StagedWidget: a widget that steps through four stages; stages 4 and above count as 0. Coming
// round from the last stage to the first adds a point to a meter. Every change restarts the
// stage time and tells the stage listeners. Game thread only.
#include <cstdint>

#include "game/base/NamedBindingList.h"
#include "game/framework/GameWidgetBase.h"

class StagedWidget : public GameWidgetBase {
  GW_CLASS(StagedWidget, GameWidgetBase)

 public:
  // Our choices: the meter a full round counts into and the round's diagnostic (27 characters).
  static inline const char* const kRoundMeter = "StagedRounds";
  static inline const char* const kRoundMessage = "Staged widget: round ended";

  void SetStage(uint8_t stage);
  // The stage time counts the seconds spent in the stage.
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;

  uint8_t Stage = 0;
  float StageTime = 0.0f;
  NamedBindingList StageHandlers;
};
