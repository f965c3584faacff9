#pragma once
// HoldableLinkComponent: the holder component a holdable actor carries; once registered it knows
// its owner as a HoldableActor (null on any other owner).
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/ActorComponent.h"

class HoldableActor;

class HoldableLinkComponent : public ActorComponent {
  GW_CLASS(HoldableLinkComponent, ActorComponent)

 public:
  WeakObjectPtr<HoldableActor> OwnerHoldable;

 protected:
  void OnRegister() override;
};
