#pragma once
// PlainObjectF: six whole numbers kept for script (the third starts at 1). No code of the game
// reads them.
#include <cstdint>

#include "runtime/object/ObjectBase.h"

class PlainObjectF : public ObjectBase {
  GW_CLASS(PlainObjectF, ObjectBase)

 public:
  int32_t ValueA = 0;
  int32_t ValueB = 0;
  int32_t ValueC = 1;
  int32_t ValueD = 0;
  int32_t ValueE = 0;
  int32_t ValueF = 0;
};
