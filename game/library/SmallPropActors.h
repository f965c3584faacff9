#pragma once
// Small prop classes of the levels:
//   GameActorRootChildA  a progress-tracking actor with a flag byte and two links, ticking; the
//                        script library sets its flag and tells its script (SetFlagAndNotify);
//   GameActorSmallA      a game actor with a display part on its state component that hands
//                        itself to the run's rules as their item at its start of play;
//   (the trail marker OutsideBaseActorS is in game/state/OutsideBaseActorS.h);
//   OutsideBaseActorD    an outside actor that, while its flag byte is set, lists itself with
//                        every player control of its world at its start of play.
#include <cstdint>

#include "game/framework/GameActorBase.h"
#include "game/state/OutsideBaseActorS.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/Actor.h"

class PlacedComponent;

class GameActorRootChildA : public GameActorRoot {
  GW_CLASS(GameActorRootChildA, GameActorRoot)

 public:
  static inline const ScriptEvent<void()> OnFlagSet{"OnFlagSet"};

  GameActorRootChildA();

  uint8_t StateByte = 0;
  WeakObjectPtr<ObjectBase> FirstLink;
  WeakObjectPtr<ObjectBase> SecondLink;
};

class GameActorSmallA : public GameActorBase {
  GW_CLASS(GameActorSmallA, GameActorBase)

 public:
  GameActorSmallA();

  PlacedComponent* Display = nullptr;  // owned sub-object
  WeakObjectPtr<ObjectBase> FirstLink;
  WeakObjectPtr<ObjectBase> SecondLink;

 protected:
  void OnStartPlay() override;
};

class OutsideBaseActorD : public Actor {
  GW_CLASS(OutsideBaseActorD, Actor)

 public:
  OutsideBaseActorD();

  uint8_t ListWithControls = 1;

 protected:
  void OnStartPlay() override;
};
