/*
 * Gives the actor a plain root component, so that it has a transform to be placed by, and
 * describes three of its number fields.
 */
#include "game/library/BlankPartsActor.h"

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/PlacedComponent.h"

BlankPartsActor::BlankPartsActor() {
  primaryTick.canEverTick = true;
  AssignRootComponent(CreateDefaultSubobject<PlacedComponent>(NameValue("BlankRoot")));
}

GW_DESCRIBE_CLASS(BlankPartsActor, d) {
  d.Member("Reach", &BlankPartsActor::Reach).Member("CountA", &BlankPartsActor::CountA).Member("CountB", &BlankPartsActor::CountB);
}
