#pragma once
// The process-wide notice that a level has left its world (its actors already dropped, the level
// not yet freed), with the level and the world. What stood on that level may have lost its ground.
#include "core/EventList.h"

class Level;
class World;

EventList<Level*, World*>& LevelRemovedNotices();
