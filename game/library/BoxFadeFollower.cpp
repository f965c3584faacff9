/*
 * Mirrors a character's movement onto a follower actor and turns the character's distance from a
 * box into a material scalar. Tick does both from one reading of the moved component's location,
 * and the fade is worked out from the gap on each axis. Without a Follower neither happens, and
 * the material keeps its last value.
 */
#include "game/library/BoxFadeFollower.h"

#include <algorithm>
#include <cmath>

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/world/Character.h"
#include "runtime/world/CharacterMovementComponent.h"
#include "runtime/world/PlacedComponent.h"

namespace {

float AxisDistance(float p, float low, float high) {
  if (p < low) return low - p;
  if (p > high) return p - high;
  return 0.0f;
}

}  // namespace

BoxFadeFollower::BoxFadeFollower() { primaryTick.canEverTick = true; }

float BoxFadeFollower::DistanceToBox(const Vector3& p, const Vector3& min, const Vector3& max) {
  const float dx = AxisDistance(p.x, min.x, max.x);
  const float dy = AxisDistance(p.y, min.y, max.y);
  const float dz = AxisDistance(p.z, min.z, max.z);
  // A point 3 units past the box in x, 4 in y and level with it in z is 5 away.
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float BoxFadeFollower::FadeAt(const Vector3& point) const {
  const float distance = DistanceToBox(point, BoxMin, BoxMax);
  // Tested before FadeDistance, so a point inside gives 1 even when FadeDistance is 0.
  if (distance <= 0.0f) return 1.0f;
  if (FadeDistance <= 0.0f) return 0.0f;
  // With a FadeDistance of 200, a point 50 away gives 0.75.
  return std::clamp(1.0f - distance * (1.0f / FadeDistance), 0.0f, 1.0f);
}

void BoxFadeFollower::Tick(float deltaSeconds) {
  if (Actor* follower = Follower.Get()) {
    float fade = 0.0f;
    const auto* source = CastObject<Character>(Source.Get());
    const CharacterMovementComponent* motion = source ? source->GetCharacterMovement() : nullptr;
    const PlacedComponent* moved = motion ? motion->GetUpdatedComponent() : nullptr;
    if (moved) {
      const Vector3 at = moved->GetWorldLocation();
      const Rotation turned = moved->GetWorldRotation() - AnchorRotation;
      if (PlacedComponent* part = follower->GetRootComponent()) {
        part->SetWorldRotation(turned.Normalized());
        // The anchor's rotation is undone on the offset first; FollowOffset is added afterwards
        // and so is not turned.
        part->SetWorldLocation(AnchorRotation.UnrotateVector(at - FollowAnchor) + FollowOffset);
      }
      fade = FadeAt(at);
    }
    if (MaterialVariant* material = FadeMaterial.Get()) material->SetNamedScalar(FadeParameter, fade);
  }
  Actor::Tick(deltaSeconds);
}

GW_DESCRIBE_CLASS(BoxFadeFollower, d) {
  d.Member("FadeDistance", &BoxFadeFollower::FadeDistance)
      .Member("FadeParameter", &BoxFadeFollower::FadeParameter)
      .Member("BoxMin", &BoxFadeFollower::BoxMin)
      .Member("BoxMax", &BoxFadeFollower::BoxMax)
      .Member("FollowOffset", &BoxFadeFollower::FollowOffset)
      .Member("FollowAnchor", &BoxFadeFollower::FollowAnchor)
      .Member("AnchorRotation", &BoxFadeFollower::AnchorRotation);
}
