#pragma once
// The program's engine class (named in data/config/engine.ini). It logs its start and stop; the
// game's per-frame work runs inside its Tick through the worlds it holds.
#include "runtime/engine/EngineObject.h"

class GameEngine : public EngineObject {
  GW_CLASS(GameEngine, EngineObject)

 public:
  void Init(FrameLoopTiming* loop) override;
  void Start() override;
  void Exit() override;
};
