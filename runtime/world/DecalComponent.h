#pragma once
// DecalComponent: a mark projected onto surfaces (nothing is drawn): its kind (a material or any
// object), its size, and a fade-out. World marks (PlaceMark) stand in actors of their own.
//
// SetFadeOut(delay, duration, destroyOwner): after delay seconds of world time the mark fades over
// duration seconds (GetFadeAlpha goes from 1 to 0); at the end the owner actor is destroyed when
// destroyOwner is set. A life span given to PlaceMark above 0 fades the mark out over its last
// kMarkFadeSeconds (ours: 1 second) and removes it then.
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"
#include "runtime/world/PlacedComponent.h"
#include "runtime/world/TimerHandle.h"

inline constexpr float kMarkFadeSeconds = 1.0f;

class DecalComponent : public PlacedComponent {
  GW_CLASS(DecalComponent, PlacedComponent)

 public:
  WeakObjectPtr<ObjectBase> kind;  // the mark's look (not owned)
  Vector3 size = Vector3(16.0f);  // ours: 16 by default

  void SetFadeOut(float delay, float duration, bool destroyOwner = true);
  // 1 before the fade starts, falling to 0 at its end (1 without a fade).
  float GetFadeAlpha() const;

 protected:
  void OnEndPlay(EndPlayReason reason) override;

 private:
  double fadeStart_ = -1.0;  // world time; < 0: no fade
  float fadeDuration_ = 0.0f;
  TimerHandle fadeTimer_;
};

class DecalActor : public Actor {
  GW_CLASS(DecalActor, Actor)

 public:
  DecalActor();
  DecalComponent* GetDecal() const { return decal_; }

 private:
  DecalComponent* decal_ = nullptr;  // owned default sub-object
};

// Places a mark in the world: a DecalActor at the location, rotated, of the kind and size. A life
// span of 0 keeps it until it is destroyed or faded. Null without a world.
DecalComponent* PlaceMark(const ObjectBase* context, ObjectBase* kind, const Vector3& size, const Vector3& location,
                          const Rotation& rotation, float lifeSpan = 0.0f);
