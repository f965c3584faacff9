#pragma once
// ActorComponent: a part of an actor; its object owner is the actor. Components made in the
// actor's constructor (CreateDefaultSubobject) and those made later (Actor::CreateComponent) join
// the actor's component list in creation order.
//
// Registration puts a component into the world: the actor's spawn registers its components; a
// component made later takes part (ticks, collides, starts play) only once RegisterComponent
// runs. Unregistering ends its play (RemovedFromWorld) and takes it out. Activation is a switch
// of its own (autoActivate: on at registration); an inactive component does not tick.
//
// Hooks, each with the base called first by overrides, except OnEndPlay and OnUnregister, whose
// base is called last: OnRegister, OnStartPlay (once), TickComponent, OnEndPlay (once),
// OnUnregister.
#include <vector>

#include "core/DynamicArray.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/world/EndPlayReason.h"
#include "runtime/world/TickFunction.h"

class Actor;

class ActorComponent : public ObjectBase {
  GW_CLASS(ActorComponent, ObjectBase)

 public:
  ActorComponent();
  ~ActorComponent() override;

  // The actor that owns the component, or null when its owner is not an actor.
  Actor* GetOwnerActor() const { return ownerActor_; }
  World* GetWorld() const override;

  // --- Registration and activation
  void RegisterComponent();
  void UnregisterComponent();
  bool IsRegistered() const { return registered_; }
  void Activate();
  void Deactivate();
  void SetActive(bool active) { active ? Activate() : Deactivate(); }
  bool IsActive() const { return active_; }
  bool autoActivate = true;
  // Unregisters, leaves the actor's list and marks the component for destruction. Placed
  // children stay where they are in the world (promoteChildren is the callers' and changes
  // nothing here).
  void DestroyComponent(bool promoteChildren = false);
  bool IsBeingDestroyed() const { return destroyed_; }
  // Moves the component into another actor's ownership: unregistered first when registered, it
  // leaves its old actor's list (and root) and joins the new actor's list, with the new actor as
  // its object owner; the caller registers it again. Refused (false) for a null, destroyed or
  // ending actor, and for a destroyed component; true (nothing to do) for its own actor.
  bool MoveToOwnerActor(Actor* actor);

  // --- Play
  bool HasBegunPlay() const { return begunPlay_; }
  // Called by the owning actor; each runs once.
  void DispatchStartPlay();
  void DispatchEndPlay(EndPlayReason reason);

  // --- Tick (set componentTick.canEverTick in the constructor to tick)
  TickFunction componentTick;
  void SetComponentTickEnabled(bool enabled);
  bool IsComponentTickEnabled() const { return componentTick.enabled; }
  void SetComponentTickInterval(float seconds);
  virtual void TickComponent(float deltaSeconds) { (void)deltaSeconds; }

  // --- Tags
  DynamicArray<NameValue> componentTags;
  bool HasTag(NameValue tag) const;

 protected:
  virtual void OnRegister() {}
  virtual void OnUnregister() {}
  virtual void OnStartPlay() {}
  virtual void OnEndPlay(EndPlayReason reason) { (void)reason; }
  virtual void OnActivated() {}
  virtual void OnDeactivated() {}
  // DestroyComponent, after unregistering and before the component is marked.
  virtual void OnDestroyComponent() {}
  // Marked by the object layer's Destroy without DestroyComponent: leaves the same way.
  void OnMarkedForDestruction() override;

 private:
  friend class Actor;
  void StartTicking();
  void StopTicking();
  void SyncTick();  // passes a tick setting on to the world's entry
  void LeaveOwner();

  Actor* ownerActor_ = nullptr;  // the owner (freed after its components)
  bool registered_ = false;
  bool active_ = false;
  bool begunPlay_ = false;
  bool endedPlay_ = false;
  bool destroyed_ = false;
};
