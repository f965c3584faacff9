/*
 * Gives the zone a box as its root component, answering each collision channel with an overlap
 * instead of a block.
 */
#include "runtime/world/TriggerZone.h"

#include "runtime/object/Objects.h"
#include "runtime/world/BoxVolume.h"
#include "runtime/world/CollisionChannel.h"

TriggerZone::TriggerZone() {
  box_ = CreateDefaultSubobject<BoxVolume>(NameValue("ZoneBox"));
  box_->SetResponseToAllChannels(CollisionResponse::Overlap);
  AssignRootComponent(box_);
}
