/*
 * Runs each base engine step first and logs once it has returned.
 */
#include "runtime/engine/GameEngine.h"

#include "runtime/log/Log.h"

void GameEngine::Init(FrameLoopTiming* loop) {
  Super::Init(loop);
  GW_LOG(LogEngine, Log, "engine initialised");
}

void GameEngine::Start() {
  Super::Start();
  GW_LOG(LogEngine, Log, "engine started");
}

void GameEngine::Exit() {
  // Read before the base call, so a repeated exit is not logged again.
  const bool first = !HasExited();
  Super::Exit();
  if (first) GW_LOG(LogEngine, Log, "engine exited");
}
