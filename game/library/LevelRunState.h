#pragma once
// LevelRunState: the small run record of a timed level piece that scripts keep: its length, a
// stop byte, a counter, a step and a running byte. ResetObjectState and IsLevelRunning
// (GameScriptLibrary) act on it.
#include <cstdint>

#include "runtime/object/ObjectBase.h"

class LevelRunState : public ObjectBase {
  GW_CLASS(LevelRunState, ObjectBase)

 public:
  float Length = 0.0f;
  uint8_t Stopped = 0;
  int32_t Counter = 0;
  int32_t Step = 0;
  uint8_t Running = 0;
};
