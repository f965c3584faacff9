/*
 * Builds an actor that is just a place in the world: one named root component and no ticking.
 */
#include "game/characters/SimpleRootActor.h"

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/PlacedComponent.h"

SimpleRootActor::SimpleRootActor() {
  AssignRootComponent(CreateDefaultSubobject<PlacedComponent>(NameValue(RootName)));
  primaryTick.canEverTick = false;
}

GW_DESCRIBE_CLASS(SimpleRootActor, d) { (void)d; }
