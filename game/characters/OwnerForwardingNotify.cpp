/*
 * Runs the base notification first whoever the owner is; its result is returned only when the mesh
 * is null or its owner is not a GameCharacter.
 */
#include "game/characters/OwnerForwardingNotify.h"

#include "game/characters/GameCharacter.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/SkeletalMeshComponent.h"

bool OwnerForwardingNotify::Notify(SkeletalMeshComponent* mesh, AnimationAsset* animation, int64_t extra) {
  const bool base = Super::Notify(mesh, animation, extra);
  auto* owner = mesh ? CastObject<GameCharacter>(mesh->GetOwnerActor()) : nullptr;
  return owner ? owner->ReceiveForwardedNotify(First(), Second(), Third()) : base;
}

GW_DESCRIBE_CLASS(OwnerForwardingNotify, d) { (void)d; }
