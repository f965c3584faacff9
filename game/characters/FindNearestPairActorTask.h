#pragma once
// FindNearestPairActorTask: a logic step of the NPC controllers. Among the world's
// FlaggedPairActors whose line to the controlled pawn is blocked, it takes the one nearest the
// first player's character, strictly within the controller's pair search radius, and writes its
// location under the pair-point key of the controller's memory.
#include "runtime/ai/LogicComponent.h"

class FindNearestPairActorTask : public LogicTask {
  GW_CLASS(FindNearestPairActorTask, LogicTask)

 public:
  // The channel of the line to the pawn (the common visibility channel, our choice).
  static constexpr int TraceChannel = 4;

  int32_t Execute(LogicComponent& owner, uint8_t* nodeMemory) override;
};
