/*
 * Sizes a mesh part and hangs it on its owner character's mesh at a named socket, all at the
 * moment the part registers.
 */
#include "game/state/SocketMeshComponent.h"

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/Actor.h"
#include "runtime/world/AttachmentRules.h"
#include "runtime/world/Character.h"

void SocketMeshComponent::OnRegister() {
  Super::OnRegister();
  SetRelativeScale(Vector3(UniformScale));
  if (SocketName.IsNone()) return;
  auto* character = CastObject<Character>(GetOwnerActor());
  SkeletalMeshComponent* mesh = character ? character->GetMesh() : nullptr;
  // An owner that is no character also ends here with a null mesh, and a part that is itself the
  // character's mesh must not attach to itself.
  if (!mesh || mesh == this) return;
  // Snap onto the socket, but keep the uniform scale just applied.
  AttachTo(mesh, AttachmentRules(AttachmentRule::SnapToTarget, AttachmentRule::SnapToTarget, AttachmentRule::KeepRelative),
           SocketName);
}

GW_DESCRIBE_CLASS(SocketMeshComponent, d) {
  d.Member("SocketName", &SocketMeshComponent::SocketName);
  d.Member("UniformScale", &SocketMeshComponent::UniformScale);
}
