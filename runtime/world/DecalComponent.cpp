/*
 * Fades a mark by arithmetic on world time. SetFadeOut stores when the fade starts and how long it
 * lasts, and GetFadeAlpha works out the strength from these when asked; a timer serves only to
 * destroy the owner at the end. PlaceMark spawns an actor for the mark and turns a life span into
 * such a fade.
 */
#include "runtime/world/DecalComponent.h"

#include <algorithm>

#include "runtime/object/Objects.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

void DecalComponent::SetFadeOut(float delay, float duration, bool destroyOwner) {
  World* world = GetWorld();
  if (!world) return;
  TimerService& timers = world->GetTimerService();
  fadeStart_ = world->GetTimeSeconds() + std::max(0.0f, delay);
  fadeDuration_ = std::max(0.0f, duration);
  // Stopped even when destroyOwner is false, so a later call can cancel a removal that an earlier
  // one had set up.
  timers.StopTimer(fadeTimer_);
  if (!destroyOwner) return;
  const float end = std::max(0.0f, delay) + fadeDuration_;
  Actor* owner = GetOwnerActor();
  auto remove = [owner] { owner->Destroy(); };
  // A zero wait still goes through the timer (its next step), never inside this call.
  timers.StartTimer(fadeTimer_, TimerCallable(owner, remove), end > 0.0f ? end : 1e-6f);
}

float DecalComponent::GetFadeAlpha() const {
  World* world = GetWorld();
  if (fadeStart_ < 0.0 || !world) return 1.0f;
  const double into = world->GetTimeSeconds() - fadeStart_;
  if (into <= 0.0) return 1.0f;
  if (fadeDuration_ <= 0.0f) return 0.0f;
  // Half a second into a fade of 2 seconds gives 1 - 0.5 / 2 = 0.75.
  return static_cast<float>(std::clamp(1.0 - into / fadeDuration_, 0.0, 1.0));
}

void DecalComponent::OnEndPlay(EndPlayReason reason) {
  if (World* world = GetWorld()) world->GetTimerService().StopTimer(fadeTimer_);
  Super::OnEndPlay(reason);
}

DecalActor::DecalActor() {
  decal_ = CreateDefaultSubobject<DecalComponent>(NameValue("Decal"));
  AssignRootComponent(decal_);
}

DecalComponent* PlaceMark(const ObjectBase* context, ObjectBase* kind, const Vector3& size, const Vector3& location,
                          const Rotation& rotation, float lifeSpan) {
  World* world = FindWorldOfContext(context);
  if (!world) return nullptr;
  ActorSpawnParameters params;
  params.prepare = [kind, size](Actor& actor) {
    DecalComponent* decal = static_cast<DecalActor&>(actor).GetDecal();
    decal->kind = kind;
    decal->size = size;
  };
  auto* actor =
      static_cast<DecalActor*>(world->CreateActorWithTransform(DecalActor::StaticClass(), Transform(rotation, location), params));
  if (!actor) return nullptr;
  // A life span of 5 waits 4 seconds and fades for 1; one of 0.4 starts at once and fades for 0.4.
  if (lifeSpan > 0.0f)
    actor->GetDecal()->SetFadeOut(std::max(0.0f, lifeSpan - kMarkFadeSeconds), std::min(lifeSpan, kMarkFadeSeconds), true);
  return actor->GetDecal();
}
