#pragma once
// OutsideBaseActorS: a marker actor. A pursuer drops them as its trail (each knows the one before
// it); a steered figure follows the ones tagged with its key, and a marker's next link, when
// set, names the one to go to after it. No behaviour and no per-frame update of its own.
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"

class OutsideBaseActorS : public Actor {
  GW_CLASS(OutsideBaseActorS, Actor)
 public:
  OutsideBaseActorS();

  PlacedComponent* Root = nullptr;  // owned
  WeakObjectPtr<OutsideBaseActorS> PreviousMarker;
  WeakObjectPtr<Actor> NextLink;
  NameValue Key;  // what a figure gathers its markers by
};
