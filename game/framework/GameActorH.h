#pragma once
// GameActorH: a mode gate of the hub. It stands until its mode reaches its stage: 0 when the mode
// is seen, 1 when it is unlocked, 2 when it is completed and the gate's counter is negative.
#include <cstdint>

#include "game/framework/GameActorBase.h"

class GameActorH : public GameActorBase {
  GW_CLASS(GameActorH, GameActorBase)

 public:
  uint8_t ModeByte = 0;
  uint8_t StageByte = 0;
  int32_t Counter = 0;
};
