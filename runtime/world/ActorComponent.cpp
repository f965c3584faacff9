/*
 * Keeps a component's registration, activation, play and ticking in step with its owning actor and
 * world. RegisterComponent comes first: it runs OnRegister, then activation, then start of play if
 * the actor has already begun, and start of play is what hands componentTick to the world.
 * UnregisterComponent goes the other way, and LeaveOwner adds the exit from the actor's list and
 * root. The state flags guard these steps, so a repeated call does nothing.
 */
#include "runtime/world/ActorComponent.h"

#include <algorithm>

#include "runtime/object/Objects.h"
#include "runtime/world/Actor.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/World.h"

ActorComponent::ActorComponent() {
  componentTick.target = this;
  componentTick.isComponent = true;
  componentTick.targetActive = false;
  // The owner is read during construction. Without an actor there, GetWorld answers null and
  // RegisterComponent returns early.
  ownerActor_ = CastObject<Actor>(GetOwner());
  if (ownerActor_) ownerActor_->components_.push_back(this);
}

ActorComponent::~ActorComponent() {
  StopTicking();
  if (ownerActor_) {
    std::erase(ownerActor_->components_, this);
    if (static_cast<ActorComponent*>(ownerActor_->rootComponent_) == this) ownerActor_->rootComponent_ = nullptr;
  }
}

World* ActorComponent::GetWorld() const { return ownerActor_ ? ownerActor_->GetWorld() : nullptr; }

void ActorComponent::RegisterComponent() {
  if (registered_ || destroyed_ || !GetWorld() || (ownerActor_ && ownerActor_->IsPendingKill())) return;
  registered_ = true;
  OnRegister();
  // Activation precedes start of play, so targetActive is already set when StartTicking registers
  // the tick function.
  if (autoActivate) Activate();
  if (ownerActor_ && ownerActor_->HasBegunPlay()) DispatchStartPlay();
}

void ActorComponent::UnregisterComponent() {
  if (!registered_) return;
  // Play ends while the component still counts as registered and has its world. active_ is left
  // alone, so a component still active at its next registration gets no second OnActivated.
  DispatchEndPlay(EndPlayReason::RemovedFromWorld);
  StopTicking();
  OnUnregister();
  registered_ = false;
  // A component registered again starts play again.
  begunPlay_ = false;
  endedPlay_ = false;
}

void ActorComponent::Activate() {
  if (active_) return;
  active_ = true;
  componentTick.targetActive = true;
  SyncTick();
  OnActivated();
}

void ActorComponent::Deactivate() {
  if (!active_) return;
  active_ = false;
  componentTick.targetActive = false;
  SyncTick();
  OnDeactivated();
}

void ActorComponent::LeaveOwner() {
  if (destroyed_) return;
  UnregisterComponent();
  OnDestroyComponent();
  // Set after the hooks, which therefore still see IsBeingDestroyed() as false. ownerActor_ is
  // kept, so GetOwnerActor still answers afterwards.
  destroyed_ = true;
  if (ownerActor_) {
    std::erase(ownerActor_->components_, this);
    if (static_cast<ActorComponent*>(ownerActor_->rootComponent_) == this) ownerActor_->rootComponent_ = nullptr;
  }
}

bool ActorComponent::MoveToOwnerActor(Actor* actor) {
  if (!actor || destroyed_ || actor->IsPendingKill() || !IsObjectUsable(actor)) return false;
  if (actor == ownerActor_) return true;
  // Must run before ownerActor_ changes: the tick function is taken off the old actor's world. If
  // ReownObject then refuses, the component stays with its old actor, unregistered.
  UnregisterComponent();
  if (!ReownObject(this, actor)) return false;
  if (ownerActor_) {
    std::erase(ownerActor_->components_, this);
    if (static_cast<ActorComponent*>(ownerActor_->rootComponent_) == this) ownerActor_->rootComponent_ = nullptr;
  }
  ownerActor_ = actor;
  actor->components_.push_back(this);
  return true;
}

void ActorComponent::DestroyComponent(bool promoteChildren) {
  (void)promoteChildren;
  if (destroyed_) return;
  // Leaving first sets destroyed_, so the LeaveOwner in OnMarkedForDestruction returns at once.
  LeaveOwner();
  Destroy(this);
}

void ActorComponent::OnMarkedForDestruction() {
  Super::OnMarkedForDestruction();
  // With its actor the component stays in the actor's list: the actor goes as a whole.
  if (!ownerActor_ || !IsMarkedForDestruction(ownerActor_)) LeaveOwner();
}

void ActorComponent::DispatchStartPlay() {
  if (begunPlay_ || !registered_) return;
  // Set before the hook, so a call made from inside OnStartPlay does not start play twice.
  begunPlay_ = true;
  StartTicking();
  OnStartPlay();
}

void ActorComponent::DispatchEndPlay(EndPlayReason reason) {
  if (!begunPlay_ || endedPlay_) return;
  endedPlay_ = true;
  StopTicking();
  OnEndPlay(reason);
}

void ActorComponent::SetComponentTickEnabled(bool enabled) {
  // Both are written because StartTicking copies startEnabled over enabled; a choice made before
  // play would otherwise be lost.
  componentTick.startEnabled = enabled;
  componentTick.enabled = enabled;
  SyncTick();
}

void ActorComponent::SetComponentTickInterval(float seconds) {
  componentTick.interval = seconds;
  SyncTick();
}

void ActorComponent::SyncTick() {
  if (!componentTick.IsRegistered()) return;
  if (World* world = GetWorld()) world->SyncTickFunction(componentTick);
}

bool ActorComponent::HasTag(NameValue tag) const { return !tag.IsNone() && componentTags.Contains(tag); }

void ActorComponent::StartTicking() {
  World* world = GetWorld();
  if (!world || !componentTick.canEverTick || componentTick.IsRegistered()) return;
  componentTick.enabled = componentTick.startEnabled;
  world->RegisterTickFunction(componentTick);
}

void ActorComponent::StopTicking() {
  if (!componentTick.IsRegistered()) return;
  if (World* world = GetWorld()) world->UnregisterTickFunction(componentTick);
  // Cleared even when there is no world to unregister from.
  componentTick.listIndex = -1;
}

GW_DESCRIBE_CLASS(ActorComponent, d) {
  d.Member("ComponentTags", &ActorComponent::componentTags).Member("AutoActivate", &ActorComponent::autoActivate);
}
