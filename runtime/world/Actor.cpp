/*
 * Carries an actor through play and destruction and passes its transform, attachment and hidden
 * state to its root component. DispatchStartPlay and DispatchEndPlay each let their hook run once,
 * guarded by begunPlay_ and endedPlay_, and the base hooks hand the call on to the components.
 * Destruction comes in through Destroy or through the object layer's mark, and destroying_ keeps
 * the mark from tearing down an actor already on its way out. The life span is a world timer that
 * ends in Destroy. Component queries walk components_ in order, and without a root the transform
 * getters answer neutral values.
 */
#include "runtime/world/Actor.h"

#include <algorithm>

#include "runtime/log/Checks.h"
#include "runtime/object/Objects.h"
#include "runtime/world/ActorComponent.h"
#include "runtime/world/HitResult.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/reflect/Describe.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/world/World.h"

Actor::Actor() {
  primaryTick.target = this;
  primaryTick.isComponent = false;
}

Actor::~Actor() {
  // The tick function is a member of this actor, so the world must let go of it before the memory
  // goes.
  if (primaryTick.IsRegistered() && world_) world_->UnregisterTickFunction(primaryTick);
}

void Actor::DispatchStartPlay() {
  if (begunPlay_ || IsPendingKill() || !world_) return;
  // Set before the hook runs: a nested call returns at once, and SetLifeSpan inside OnStartPlay
  // starts a timer instead of only storing the value.
  begunPlay_ = true;
  // The actor's tick enters its group before its components', so it runs first.
  if (primaryTick.canEverTick && !primaryTick.IsRegistered()) {
    // Registration takes the starting state. SetTickEnabled writes both flags, so a choice made
    // before play survives this line.
    primaryTick.enabled = primaryTick.startEnabled;
    world_->RegisterTickFunction(primaryTick);
  }
  OnStartPlay();
}

void Actor::OnStartPlay() {
  // A copy, because a component's start of play may add or remove components and would otherwise
  // upset the loop.
  const std::vector<ActorComponent*> components = components_;
  for (ActorComponent* component : components)
    if (component->IsRegistered() && !component->IsBeingDestroyed()) component->DispatchStartPlay();
  // A life span timer already running by now, set by a component's start of play for example, is
  // kept rather than replaced by the initial value.
  if (initialLifeSpan > 0.0f && !lifeSpanTimer_.IsValid()) SetLifeSpan(initialLifeSpan);
}

void Actor::DispatchEndPlay(EndPlayReason reason) {
  // An actor that never began play gets no end of play either.
  if (!begunPlay_ || endedPlay_) return;
  endedPlay_ = true;
  // Ticking stops before the hook, so the actor's tick is no longer registered while its play is
  // being ended.
  if (primaryTick.IsRegistered() && world_) world_->UnregisterTickFunction(primaryTick);
  OnEndPlay(reason);
}

void Actor::OnEndPlay(EndPlayReason reason) {
  const std::vector<ActorComponent*> components = components_;
  for (ActorComponent* component : components) component->DispatchEndPlay(reason);
  // Without this the timer could still call Destroy after play has ended.
  if (world_) world_->GetTimerService().StopTimer(lifeSpanTimer_);
}

bool Actor::Destroy(bool forced, bool modifyLevel) {
  (void)forced;
  if (IsPendingKill()) return true;
  // In a world, the world decides the outcome and its answer is passed on. Only an actor without a
  // world goes straight to the object layer.
  if (world_) return world_->RemoveActor(this, modifyLevel);
  destroying_ = true;
  ::Destroy(this);
  return true;
}

void Actor::Destroy(ObjectBase* object) { ::Destroy(object); }

void Actor::OnMarkedForDestruction() {
  Super::OnMarkedForDestruction();
  // Reached when the object layer marks the actor directly. If destroying_ is already set, the
  // tear-down is skipped so it does not run a second time.
  if (!destroying_ && world_) world_->TearDownActor(this);
  destroying_ = true;
}

bool Actor::IsPendingKill() const { return destroying_ || !IsUsable(); }

void Actor::SetLifeSpan(float seconds) {
  // No timer can run yet, so the value waits in initialLifeSpan for OnStartPlay. A stored 0 or
  // negative value starts nothing there.
  if (!world_ || !begunPlay_) {
    initialLifeSpan = seconds;
    return;
  }
  TimerService& timers = world_->GetTimerService();
  if (seconds <= 0.0f) {
    timers.StopTimer(lifeSpanTimer_);
    return;
  }
  timers.StartTimer(lifeSpanTimer_, TimerCallable(this, [this] { Destroy(); }), seconds);
}

float Actor::GetLifeSpan() const {
  if (!world_) return 0.0f;
  const float remaining = world_->GetTimerService().GetTimerRemaining(lifeSpanTimer_);
  // A negative remaining time is reported as 0, the same answer as for no life span.
  return remaining < 0.0f ? 0.0f : remaining;
}

void Actor::AssignRootComponent(PlacedComponent* component) {
  // A component of another actor is refused and the old root stays. Null is accepted and clears
  // the root.
  if (component && component->GetOwnerActor() != this) return;
  rootComponent_ = component;
}

ActorComponent* Actor::CreateComponent(ClassRecord* cls, NameValue name) {
  if (!cls || IsPendingKill()) return nullptr;
  // A class that is not a component class is reported and answered with null before anything is
  // created.
  GW_ENSURE(ClassDerivesFrom(cls, ActorComponent::StaticClass()), nullptr, "%s is no component class",
            cls->name.ToNarrowString().c_str());
  return CastObject<ActorComponent>(CreateObject(cls, this, name));
}

void Actor::RegisterAllComponents() {
  // The root's world transform is brought up to date first, so components do not register with a
  // stale one.
  if (rootComponent_) rootComponent_->UpdateWorldTransform(true);
  const std::vector<ActorComponent*> components = components_;
  for (ActorComponent* component : components) component->RegisterComponent();
}

void Actor::UnregisterAllComponents() {
  const std::vector<ActorComponent*> components = components_;
  for (ActorComponent* component : components) component->UnregisterComponent();
}

void Actor::StopAllTicking() {
  if (primaryTick.IsRegistered() && world_) world_->UnregisterTickFunction(primaryTick);
  // This walks the live list, not a copy, so StopTicking must not add or remove components.
  for (ActorComponent* component : components_) component->StopTicking();
}

ActorComponent* Actor::FirstComponentOfClass(const ClassRecord* cls) const {
  for (ActorComponent* component : components_)
    if (!cls || ClassChainTest(component, cls)) return component;
  return nullptr;
}

// Matches are appended and out is not cleared, so a caller reusing a vector must empty it first.
void Actor::CollectComponentsOfClass(const ClassRecord* cls, std::vector<ActorComponent*>& out) const {
  for (ActorComponent* component : components_)
    if (!cls || ClassChainTest(component, cls)) out.push_back(component);
}

ActorComponent* Actor::FindComponentWithTag(const ClassRecord* cls, NameValue tag) const {
  for (ActorComponent* component : components_)
    if ((!cls || ClassChainTest(component, cls)) && component->HasTag(tag)) return component;
  return nullptr;
}

void Actor::GetComponentsByClassAndTag(const ClassRecord* cls, NameValue tag, std::vector<ActorComponent*>& out) const {
  for (ActorComponent* component : components_)
    if ((!cls || ClassChainTest(component, cls)) && component->HasTag(tag)) out.push_back(component);
}

bool Actor::HasTag(NameValue tag) const { return !tag.IsNone() && tags.Contains(tag); }

void Actor::SetHidden(bool hidden) {
  // Kept even without a root, since WasRecentlyRendered reads this flag as well as the root's
  // state.
  hidden_ = hidden;
  if (rootComponent_) rootComponent_->SetHiddenInGame(hidden, true);
}

Box Actor::GetComponentsBoundingBox(bool onlyColliding) const {
  Box box;
  for (ActorComponent* component : components_) {
    auto* placed = CastObject<PlacedComponent>(component);
    // Components that are not placed or not registered add nothing to the box. If none is left,
    // the box stays not valid, which GetBounds checks.
    if (!placed || !placed->IsRegistered() || (onlyColliding && !placed->collisionEnabled)) continue;
    box += placed->GetWorldBounds();
  }
  return box;
}

void Actor::GetBounds(bool onlyColliding, Vector3& origin, Vector3& extent) const {
  const Box box = GetComponentsBoundingBox(onlyColliding);
  origin = box.valid ? box.GetCenter() : Vector3::Zero();
  extent = box.valid ? box.GetExtent() : Vector3::Zero();
}

Transform Actor::GetTransform() const { return rootComponent_ ? rootComponent_->GetWorldTransform() : Transform(); }
Vector3 Actor::GetLocation() const { return rootComponent_ ? rootComponent_->GetWorldLocation() : Vector3::Zero(); }
Rotation Actor::GetRotation() const { return rootComponent_ ? rootComponent_->GetWorldRotation() : Rotation::Zero(); }
Quaternion Actor::GetQuaternion() const {
  return rootComponent_ ? rootComponent_->GetWorldQuaternion() : Quaternion::Identity();
}
Vector3 Actor::GetScale() const { return rootComponent_ ? rootComponent_->GetWorldScale() : Vector3::One(); }
Vector3 Actor::GetForwardVector() const { return rootComponent_ ? rootComponent_->GetForwardVector() : Vector3::Forward(); }
Vector3 Actor::GetRightVector() const { return rootComponent_ ? rootComponent_->GetRightVector() : Vector3::Right(); }
Vector3 Actor::GetUpVector() const { return rootComponent_ ? rootComponent_->GetUpVector() : Vector3::Up(); }

bool Actor::SetLocation(const Vector3& location, bool sweep, HitResult* hit, bool teleport) {
  if (!rootComponent_) return false;
  return rootComponent_->SetWorldLocation(location, sweep, hit, teleport);
}

bool Actor::SetRotation(const Rotation& rotation) { return SetRotation(rotation.ToQuaternion()); }

bool Actor::SetRotation(const Quaternion& rotation) {
  if (!rootComponent_) return false;
  rootComponent_->SetWorldRotation(rotation);
  return true;
}

// The move comes first, so a sweep runs with the old rotation. The new rotation is applied even
// when the sweep stops short, and the answer speaks for the move alone.
bool Actor::PlaceAt(const Vector3& location, const Rotation& rotation, bool sweep, HitResult* hit) {
  if (!rootComponent_) return false;
  const bool moved = rootComponent_->SetWorldLocation(location, sweep, hit);
  rootComponent_->SetWorldRotation(rotation.Normalized());
  return moved;
}

bool Actor::SetTransform(const Transform& transform, bool sweep, HitResult* hit, bool teleport) {
  if (!rootComponent_) return false;
  // Unlike PlaceAt, rotation and scale are set before the move, so a sweep starts with both in
  // place. They stay applied even if the move is stopped.
  rootComponent_->SetWorldRotation(transform.rotation);
  rootComponent_->SetWorldScale(transform.scale);
  return rootComponent_->SetWorldLocation(transform.translation, sweep, hit, teleport);
}

bool Actor::AddOffset(const Vector3& delta, bool sweep, HitResult* hit, bool teleport) {
  return SetLocation(GetLocation() + delta, sweep, hit, teleport);
}

bool Actor::AddRotation(const Rotation& delta) { return SetRotation((GetRotation() + delta).Normalized()); }

void Actor::SetScale(const Vector3& scale) {
  if (rootComponent_) rootComponent_->SetWorldScale(scale);
}

// A null actor gives 0, which a caller cannot tell from two actors at the same spot.
float Actor::DistanceTo(const Actor* other) const {
  return other ? Vector3::Distance(GetLocation(), other->GetLocation()) : 0.0f;
}

bool Actor::AttachToComponent(PlacedComponent* parent, const AttachmentRules& rules, NameValue socket) {
  return rootComponent_ && rootComponent_->AttachTo(parent, rules, socket);
}

bool Actor::AttachToActor(Actor* parent, const AttachmentRules& rules, NameValue socket) {
  return parent && AttachToComponent(parent->GetRootComponent(), rules, socket);
}

void Actor::DetachFromActor(const DetachmentRules& rules) {
  if (rootComponent_) rootComponent_->DetachFromParent(rules);
}

Actor* Actor::GetAttachParentActor() const {
  PlacedComponent* parent = rootComponent_ ? rootComponent_->GetAttachParent() : nullptr;
  return parent ? parent->GetOwnerActor() : nullptr;
}

void Actor::CollectAttachedActors(std::vector<Actor*>& out) const {
  for (ActorComponent* component : components_)
    if (auto* placed = CastObject<PlacedComponent>(component)) placed->CollectAttachedActors(out);
}

bool Actor::ContainsComponentPoint(const PlacedComponent* component) const {
  // Only the component's location is tested, not its extent, so a large component that overlaps
  // the box may still count as outside.
  return component && GetComponentsBoundingBox(true).IsInside(component->GetWorldLocation());
}

float Actor::TakeDamage(float amount, const DamageEvent& event, Actor* instigatorController, Actor* causer) {
  (void)event;
  (void)instigatorController;
  (void)causer;
  // Written as a negated comparison so that NaN is refused too: 25 answers 25, while 0, -5 and NaN
  // answer 0. No health is changed here.
  if (!canBeDamaged || IsPendingKill() || !(amount > 0.0f)) return 0.0f;
  return amount;
}

float ApplyDamageToActor(Actor* target, float damage, Actor* instigatorController, Actor* causer, ClassRecord* damageType) {
  if (!target) return 0.0f;
  DamageEvent event;
  event.damageTypeClass = damageType;
  return target->TakeDamage(damage, event, instigatorController, causer);
}

bool Actor::WasRecentlyRendered(float tolerance) const {
  (void)tolerance;
  if (hidden_ || IsPendingKill()) return false;
  return !rootComponent_ || (rootComponent_->IsVisible() && !rootComponent_->IsHiddenInGame());
}

void Actor::SetTickEnabled(bool enabled) {
  // Both flags are written: startEnabled is what DispatchStartPlay reads later, enabled is what
  // counts now.
  primaryTick.startEnabled = enabled;
  primaryTick.enabled = enabled;
  // A registered tick function has to be synced with the world after a change. An unregistered one
  // carries its values into registration.
  if (primaryTick.IsRegistered() && world_) world_->SyncTickFunction(primaryTick);
}

void Actor::SetTickInterval(float seconds) {
  primaryTick.interval = seconds;
  if (primaryTick.IsRegistered() && world_) world_->SyncTickFunction(primaryTick);
}

namespace {
// One object serves both the raise in ReceiveFloatEvent and the class description below, so the
// event's name and parameter cannot drift apart.
const ScriptEvent<void(float)> kFloatEvent{"FloatEvent", {"Value"}};
}  // namespace

void Actor::ReceiveFloatEvent(float value) { kFloatEvent.Raise(this, value); }

GW_DESCRIBE_CLASS(Actor, d) {
  d.Member("Tags", &Actor::tags).Member("InitialLifeSpan", &Actor::initialLifeSpan).Member("CanBeDamaged", &Actor::canBeDamaged);
  d.Event(kFloatEvent);
}
