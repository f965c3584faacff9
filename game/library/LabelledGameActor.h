#pragma once
// LabelledGameActor: a labelled part of a level that counts towards its counter display; the
// rules collect these as the level's counter targets.
#include <cstdint>

#include "core/WideText.h"
#include "runtime/object/NameValue.h"
#include "runtime/world/Actor.h"

class LabelledGameActor : public Actor {
  GW_CLASS(LabelledGameActor, Actor)

 public:
  NameValue Tag;
  WideText MessageText{u"Part found"};  // our choice of the ten-character default message
  uint8_t ValueByte = 1;
  bool ComponentSwitchAtStart = true;
  float SwitchValue = -1.0f;  // 5.0 once the switch has run at the start of play
};
