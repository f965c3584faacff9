#pragma once
// One entry of the engine's world-context list: a world and the viewport that shows it.
#include "runtime/object/WeakObjectRef.h"

class EngineViewport;

struct WorldContext {
  WeakObjectRef world;
  EngineViewport* viewport = nullptr;  // not owned; null for a world without a viewport
};
