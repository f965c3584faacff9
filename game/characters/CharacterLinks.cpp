// The character's links: the ridden animation, the attached objects it owns, the actor it
// follows.
#include <vector>

#include "game/characters/CharacterAnimationLogic.h"
#include "game/characters/GameCharacter.h"
#include "runtime/world/AnimationAsset.h"
#include "runtime/world/AnimationLogic.h"
#include "runtime/world/SkeletalMeshComponent.h"

// Plays the ridden animation again from startName at the stored rate, unless the character is
// held.
void GameCharacter::ReenterRiddenObject(NameValue startName) {
  SkeletalMeshComponent* mesh = GetMesh();
  if (!RiddenObject || IsHeld || !mesh) return;
  if (AnimationLogic* logic = mesh->GetAnimationLogic()) logic->PlayMontage(RiddenObject.Get(), RiddenPlayRate, startName);
}

// With an object, its entries leave the list and the object itself is not destroyed. With null,
// what is still alive in the list is destroyed, from back to front.
void GameCharacter::RemoveOrClearAttachedList(ObjectBase* object) {
  if (object) {
    // Removed by identity: an entry whose object has gone is never read.
    std::erase_if(AttachedObjects, [object](const WeakObjectPtr<ObjectBase>& entry) {
      return entry.GetEvenIfDestroying() == object;
    });
    return;
  }
  if (AttachedObjects.empty()) return;
  std::vector<WeakObjectPtr<ObjectBase>> owned;
  // The list is emptied before anything is destroyed, so a change to it during a destruction
  // cannot disturb the loop.
  owned.swap(AttachedObjects);
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
    ObjectBase* live = it->Get();
    if (auto* actor = CastObject<Actor>(live)) actor->Destroy(true);
    else if (auto* component = CastObject<ActorComponent>(live)) component->DestroyComponent();
  }
}

// The animation logic keeps its own copy of whether an actor is followed; setting the field
// elsewhere would leave that copy stale.
void GameCharacter::SetFollowedActor(Actor* actor) {
  FollowedActor = actor;
  SkeletalMeshComponent* mesh = GetMesh();
  if (auto* logic = mesh ? CastObject<CharacterAnimationLogic>(mesh->GetAnimationLogic()) : nullptr)
    logic->HasFollowedActor = static_cast<bool>(FollowedActor);
}
