#pragma once
// The runtime's event lists, broadcast by the start-up, the frame loop and the shutdown:
//   StartUp             the process entry's main body begins
//   ConfigurationReady  logging and configuration are up (pre-initialisation)
//   EngineInitialised   the engine object's Init has run (two lists, broadcast in order)
//   EngineInitialisedLate
//   EngineStarted       the engine object has started
//   StartOfFrame / EndOfFrame   every frame
//   PreExit / PreExitLate       the two pre-exit broadcasts of the shutdown
// Handlers run on the game thread, the last added first; a handler added during a broadcast
// runs from the next one on.
#include <cstdint>
#include <functional>

enum class RuntimeEvent : int {
  StartUp,
  ConfigurationReady,
  EngineInitialised,
  EngineInitialisedLate,
  EngineStarted,
  StartOfFrame,
  EndOfFrame,
  PreExit,
  PreExitLate,
  Count
};

using RuntimeEventHandle = uint64_t;

RuntimeEventHandle AddRuntimeEventHandler(RuntimeEvent event, std::function<void()> handler);
// A removed handler no longer runs, also when its removal happens during the broadcast.
void RemoveRuntimeEventHandler(RuntimeEventHandle handle);
void BroadcastRuntimeEvent(RuntimeEvent event);
