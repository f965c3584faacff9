#include "runtime/world/LocalPlayer.h"

#include "runtime/world/World.h"

World* LocalPlayer::GetWorld() const { return CastObject<World>(GetOwner()); }

void LocalPlayer::OnMarkedForDestruction() {
  Super::OnMarkedForDestruction();
  if (World* world = GetWorld()) world->RemoveLocalPlayer(this);
}
