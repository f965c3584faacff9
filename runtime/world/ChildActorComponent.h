#pragma once
// ChildActorComponent: a placed component that owns an actor of a chosen class. Registering the
// component spawns the child actor in the same world (owner: the component's actor) and snaps its
// root onto the component; unregistering or destroying the component destroys the child actor.
// Changing the class while registered replaces the child actor.
#include "runtime/world/PlacedComponent.h"

class ChildActorComponent : public PlacedComponent {
  GW_CLASS(ChildActorComponent, PlacedComponent)

 public:
  void SetChildActorClass(ClassRecord* cls);
  ClassRecord* GetChildActorClass() const { return childActorClass_; }
  Actor* GetChildActor() const { return childActor_.GetAs<Actor>(); }

  // Spawns the child actor now (the old one is destroyed first); null without a class or world.
  Actor* CreateChildActor();
  void DestroyChildActor();

 protected:
  void OnRegister() override;
  void OnUnregister() override;

 private:
  ClassRecord* childActorClass_ = nullptr;
  WeakObjectRef childActor_;
};
