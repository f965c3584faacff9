/*
 * Ties the life of a spawned actor to the registration of a component. Registration and a class
 * change while registered both go through CreateChildActor, which destroys the tracked child
 * before it spawns another, so the component tracks at most one at a time.
 */
#include "runtime/world/ChildActorComponent.h"

#include "runtime/reflect/Describe.h"
#include "runtime/world/Actor.h"
#include "runtime/world/World.h"

void ChildActorComponent::SetChildActorClass(ClassRecord* cls) {
  if (cls == childActorClass) return;
  childActorClass = cls;
  if (IsRegistered()) CreateChildActor();
}

Actor* ChildActorComponent::CreateChildActor() {
  // Comes before the world and class checks, so setting a null class on a registered component
  // removes the old child and spawns nothing.
  DestroyChildActor();
  World* world = GetWorld();
  if (!world || !childActorClass) return nullptr;
  ActorSpawnParameters params;
  params.owner = GetOwnerActor();
  params.level = GetOwnerActor() ? GetOwnerActor()->GetLevel() : nullptr;
  Actor* child = world->CreateActorWithTransform(childActorClass, GetWorldTransform(), params);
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

GW_DESCRIBE_CLASS(ChildActorComponent, d) { d.Member("ChildActorClass", &ChildActorComponent::childActorClass); }
