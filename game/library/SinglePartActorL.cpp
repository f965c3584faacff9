/*
 * Creates a plain root in the constructor, turns ticking on and describes no members to
 * reflection.
 */
#include "game/library/SinglePartActorL.h"

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/PlainRoot.h"

SinglePartActorL::SinglePartActorL() {
  primaryTick.canEverTick = true;
  Root = CreateDefaultSubobject<PlainRoot>(NameValue("Root"));
  AssignRootComponent(Root);
}

GW_DESCRIBE_CLASS(SinglePartActorL, d) { (void)d; }
