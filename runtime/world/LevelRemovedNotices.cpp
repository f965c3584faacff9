/*
 * Holds the one shared list, made on the first call.
 */
#include "runtime/world/LevelRemovedNotices.h"

EventList<Level*, World*>& LevelRemovedNotices() {
  static EventList<Level*, World*> notices;
  return notices;
}
