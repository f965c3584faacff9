#pragma once
// The runtime's event lists, broadcast by the start-up, the frame loop and the shutdown:
//   StartUp             the process entry's main body begins
//   ConfigurationReady  logging and configuration are up (pre-initialisation)
//   EngineInitialised   the engine object's Init has run (two lists, broadcast in order)
//   EngineInitialisedLate
//   EngineStarted       the engine object has started
//   StartOfFrame / EndOfFrame   every frame
//   PreExit / PreExitLate       the two pre-exit broadcasts of the shutdown (a run that ends in
//                               pre-initialisation broadcasts them twice: handlers must allow it)
// Each is an EventList (core/EventList.h): handlers run on the game thread, the last added
// first. The lists are made on first use, so static initialisers may add handlers.
#include "core/EventList.h"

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

using RuntimeEventHandle = BindingHandle;

EventList<>& GetRuntimeEventList(RuntimeEvent event);
inline EventList<>& GetStartupEventList() { return GetRuntimeEventList(RuntimeEvent::StartUp); }

// A plain function as a handler; the handle removes it again.
RuntimeEventHandle AddRuntimeEventHandler(RuntimeEvent event, void (*handler)());
void RemoveRuntimeEventHandler(RuntimeEvent event, RuntimeEventHandle handle);
void BroadcastRuntimeEvent(RuntimeEvent event);
