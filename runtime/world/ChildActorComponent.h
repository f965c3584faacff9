#pragma once
// ChildActorComponent: a placed component that owns an actor of a chosen class. Registering the
// component spawns the child actor in the same world (owner: the component's actor) and snaps its
// root onto the component; unregistering or destroying the component destroys the child actor.
// Changing the class while registered replaces the child actor.
#include "runtime/world/PlacedComponent.h"

class ChildActorComponent : public PlacedComponent {
  GW_CLASS(ChildActorComponent, PlacedComponent)

 public:
  // The class of the child actor; set it before registration, or through SetChildActorClass,
  // which replaces a child actor already there.
  ClassRecord* childActorClass = nullptr;
  void SetChildActorClass(ClassRecord* cls);
  Actor* GetChildActor() const { return childActor_.GetAs<Actor>(); }

  // Spawns the child actor now (the old one is destroyed first); null without a class or world.
  Actor* CreateChildActor();
  void DestroyChildActor();

 protected:
  void OnRegister() override;
  void OnUnregister() override;

 private:
  WeakObjectRef childActor_;
};
