#pragma once
// One entry of the engine's world-context list: a world and the viewport that shows it, and the
// making of a world into that list. The world leaves the list in DestroyWorld (World.h), through
// the hook this file's source sets.
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectRef.h"

class EngineObject;
class EngineViewport;
class World;

struct WorldContext {
  WeakObjectRef world;
  EngineViewport* viewport = nullptr;  // not owned; null for a world without a viewport
};

// Makes a world owned by the engine, with its persistent level, and adds it to the engine's world
// contexts. Play has not begun.
World* CreateWorldInEngine(EngineObject* engine, NameValue name = NameValue());
