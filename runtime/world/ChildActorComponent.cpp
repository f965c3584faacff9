#include "runtime/world/ChildActorComponent.h"

#include "runtime/world/Actor.h"
#include "runtime/world/World.h"

void ChildActorComponent::SetChildActorClass(ClassRecord* cls) {
  if (cls == childActorClass_) return;
  childActorClass_ = cls;
  if (IsRegistered()) CreateChildActor();
}

Actor* ChildActorComponent::CreateChildActor() {
  DestroyChildActor();
  World* world = GetWorld();
  if (!world || !childActorClass_) return nullptr;
  ActorSpawnParameters params;
  params.owner = GetOwnerActor();
  params.level = GetOwnerActor() ? GetOwnerActor()->GetLevel() : nullptr;
  Actor* child = world->CreateActorWithTransform(childActorClass_, GetWorldTransform(), params);
  if (!child) return nullptr;
  child->AttachToComponent(this, AttachmentRules::SnapToTarget());
  childActor_.Set(child);
  return child;
}

void ChildActorComponent::DestroyChildActor() {
  if (Actor* child = GetChildActor()) child->Destroy();
  childActor_.Reset();
}

void ChildActorComponent::OnRegister() {
  Super::OnRegister();
  CreateChildActor();
}

void ChildActorComponent::OnUnregister() {
  DestroyChildActor();
  Super::OnUnregister();
}
