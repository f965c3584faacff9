#include "game/state/OutsideBaseActorS.h"

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/PlacedComponent.h"

GW_DESCRIBE_CLASS(OutsideBaseActorS, d) { (void)d; }

OutsideBaseActorS::OutsideBaseActorS() {
  Root = CreateDefaultSubobject<PlacedComponent>(NameValue("MarkerRoot"));
  AssignRootComponent(Root);
  primaryTick.canEverTick = false;
}
