/*
 * Spawns effects and sees to their removal. An auto-released effect at a location gets its time
 * limit from its actor's life span, while an attached one gets a timer that deactivates it, since
 * its actor must live on. Deactivating an auto-released effect ends in OnDeactivated, which picks
 * what to destroy.
 */
#include "runtime/world/EffectComponent.h"

#include "runtime/object/Objects.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

void EffectComponent::OnDeactivated() {
  Super::OnDeactivated();
  if (!autoRelease) return;
  Actor* owner = GetOwnerActor();
  // An EffectActor stands only for its effect, so it goes as a whole. On another actor just this
  // component is removed and the actor stays.
  if (owner && owner->GetRootComponent() == this && owner->IsA<EffectActor>()) owner->Destroy();
  else DestroyComponent();
}

EffectActor::EffectActor() {
  effect_ = CreateDefaultSubobject<EffectComponent>(NameValue("Effect"));
  AssignRootComponent(effect_);
}

EffectComponent* SpawnEffectAtLocation(const ObjectBase* context, ObjectBase* effect, const Vector3& location,
                                       const Rotation& rotation, bool autoRelease) {
  World* world = FindWorldOfContext(context);
  if (!world) return nullptr;
  ActorSpawnParameters params;
  params.prepare = [effect, autoRelease](Actor& actor) {
    EffectComponent* component = static_cast<EffectActor&>(actor).GetEffect();
    component->effectAsset = effect;
    component->autoRelease = autoRelease;
    if (autoRelease) actor.initialLifeSpan = kEffectAutoReleaseSeconds;
  };
  auto* actor = static_cast<EffectActor*>(
      world->CreateActorWithTransform(EffectActor::StaticClass(), Transform(rotation, location), params));
  if (!actor) return nullptr;
  // Outside play the life span waits for the start of play; a playing world starts it at the spawn.
  return actor->GetEffect();
}

EffectComponent* SpawnEffectAttached(ObjectBase* effect, PlacedComponent* attachTo, NameValue socket,
                                     const Vector3& location, const Rotation& rotation, bool autoRelease) {
  Actor* owner = attachTo ? attachTo->GetOwnerActor() : nullptr;
  if (!owner || !attachTo->IsRegistered() || owner->IsPendingKill()) return nullptr;
  auto* component = owner->CreateComponent<EffectComponent>();
  if (!component) return nullptr;
  component->effectAsset = effect;
  component->autoRelease = autoRelease;
  // Attached and placed before it is registered, so the component is already in its spot when
  // registration runs.
  component->AttachInConstructor(attachTo, socket);
  component->PlaceAt(location, rotation);
  component->RegisterComponent();
  if (autoRelease && owner->GetWorld()) {
    // The handle is not kept, as nothing here stops this timer. It calls Deactivate and not
    // DestroyComponent, so a timed end takes the same way out as one by hand.
    TimerHandle ignored;
    owner->GetWorld()->GetTimerService().StartTimer(ignored, TimerCallable(component, [component] { component->Deactivate(); }),
                                                    kEffectAutoReleaseSeconds);
  }
  return component;
}

// Overwriting a match keeps one entry per name, which lets GetVectorParameter stop at the first it
// finds.
void EffectComponent::SetVectorParameter(NameValue name, const Vector3& value) {
  for (auto& [key, stored] : vectorParameters_)
    if (key == name) {
      stored = value;
      return;
    }
  vectorParameters_.emplace_back(name, value);
}

bool EffectComponent::GetVectorParameter(NameValue name, Vector3& out) const {
  for (const auto& [key, stored] : vectorParameters_)
    if (key == name) {
      out = stored;
      return true;
    }
  return false;
}
