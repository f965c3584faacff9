/*
 * Describes the marker actor's links and key, and builds it as a bare root component without
 * collision or ticking.
 */
#include "game/state/OutsideBaseActorS.h"

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/PlacedComponent.h"

GW_DESCRIBE_CLASS(OutsideBaseActorS, d) {
  d.Member("PreviousMarker", &OutsideBaseActorS::PreviousMarker)
      .Member("NextLink", &OutsideBaseActorS::NextLink)
      .Member("Key", &OutsideBaseActorS::Key);
}

OutsideBaseActorS::OutsideBaseActorS() {
  // The root must exist before it is assigned and before its collision is switched off.
  Root = CreateDefaultSubobject<PlacedComponent>(NameValue("MarkerRoot"));
  AssignRootComponent(Root);
  Root->collisionEnabled = false;
  primaryTick.canEverTick = false;
}
