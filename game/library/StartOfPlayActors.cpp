#include "game/library/StartOfPlayActors.h"

#include "game/central/CentralAccess.h"
#include "runtime/reflect/Describe.h"

void HiddenOverlapActor::OnStartPlay() {
  Super::OnStartPlay();  // binds the box's begin- and end-overlap lists to the zone's handlers
  SetHidden(true);
}

void PlayerListedActor::OnStartPlay() {
  Super::OnStartPlay();
  AddActorToFirstPlayerControl(this);
}

GW_DESCRIBE_CLASS(HiddenOverlapActor, d) { (void)d; }
GW_DESCRIBE_CLASS(PlayerListedActor, d) { (void)d; }
