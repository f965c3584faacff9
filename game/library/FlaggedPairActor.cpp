/*
 * Builds a placed actor with a bare root component and no tick, and registers it without members
 * or functions.
 */
#include "game/library/FlaggedPairActor.h"

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/PlacedComponent.h"

FlaggedPairActor::FlaggedPairActor() {
  AssignRootComponent(CreateDefaultSubobject<PlacedComponent>(NameValue("PairRoot")));
  primaryTick.canEverTick = false;
}

GW_DESCRIBE_CLASS(FlaggedPairActor, d) { (void)d; }
