#pragma once
// BoxFadeFollower: each frame the Follower's part copies the Source character's movement
// transform, taken relative to FollowAnchor and AnchorRotation, and FadeMaterial's FadeParameter
// fades from 1 inside the box [BoxMin, BoxMax] to 0 at FadeDistance from it (0 without a Source,
// and 0 for a FadeDistance of 0 outside the box rather than a division by zero).
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"

class MaterialVariant;

class BoxFadeFollower : public Actor {
  GW_CLASS(BoxFadeFollower, Actor)

 public:
  BoxFadeFollower();

  WeakObjectPtr<Actor> Source;
  WeakObjectPtr<Actor> Follower;
  float FadeDistance = 0.0f;
  WeakObjectPtr<MaterialVariant> FadeMaterial;
  NameValue FadeParameter;
  Vector3 BoxMin;
  Vector3 BoxMax;
  Vector3 FollowOffset;
  Vector3 FollowAnchor;
  Rotation AnchorRotation;

  void Tick(float deltaSeconds) override;
  // 1 inside the box, falling to 0 at FadeDistance from it.
  float FadeAt(const Vector3& point) const;
  // The distance from the point to the box, 0 inside (boundaries included).
  static float DistanceToBox(const Vector3& point, const Vector3& min, const Vector3& max);
};
