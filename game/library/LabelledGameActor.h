#pragma once
// LabelledGameActor: a labelled part of a level that counts towards its counter display; the
// rules collect these as the level's counter targets. A character that uses it collects it.
#include <cstdint>

#include "core/WideText.h"
#include "game/framework/GameActorBase.h"
#include "runtime/object/NameValue.h"

class LabelledGameActor : public GameActorBase {
  GW_CLASS(LabelledGameActor, GameActorBase)

 public:
  NameValue Tag;
  WideText MessageText{u"Part found"};  // our choice of the ten-character default message
  uint8_t ValueByte = 1;
  bool ComponentSwitchAtStart = true;
  float SwitchValue = -1.0f;  // 5.0 once the switch has run at the start of play

  // The base activation, then the state component's owning character collects the actor with
  // the message and the value; the actor's first effect part goes.
  void ActivateWithDelay(ObjectBase* instigator) override;

 protected:
  void OnStartPlay() override;
};
