/*
 * Places and tests a character's capsule in the world with vector maths and physics sweeps. The
 * sweeps share one set of query parameters and take their capsule from one helper that scales
 * radius and half height alike. The search for a clear point sweeps along the unit direction from
 * target to character, then turns that direction step by step about the vertical. No state is kept
 * between calls.
 */
#include "game/characters/CharacterGeometry.h"

#include <algorithm>
#include <cmath>

#include "core/TextEncoding.h"
#include "runtime/log/Log.h"
#include "runtime/math/MathConstants.h"
#include "runtime/math/Quaternion.h"
#include "runtime/math/Rotation.h"
#include "runtime/world/CollisionShape.h"
#include "runtime/physics/PhysicsScene.h"
#include "runtime/physics/TraceQueryParams.h"
#include "runtime/world/Character.h"
#include "runtime/world/RoundVolume.h"

namespace {

struct ScaledCapsule {
  float radius = 0.0f;
  float halfHeight = 0.0f;
};

// The capsule's sizes scaled by the smallest absolute axis of its world scale.
ScaledCapsule ScaledCapsuleOf(const Character* character) {
  const RoundVolume* capsule = character ? character->GetCapsuleComponent() : nullptr;
  if (!capsule) return {};
  const float k = SmallestAbsoluteScale(*capsule);
  return {capsule->capsuleRadius * k, capsule->capsuleHalfHeight * k};
}

}  // namespace

Vector3 SafeUnitVector(const Vector3& v, float tolerance) {
  const float square = v.LengthSquared();
  if (square == 1.0f) return v;
  // The tolerance is compared with the squared length, so the default 1e-8 cuts off at a length of
  // 0.0001.
  if (square < tolerance) return Vector3::Zero();
  return v * (1.0f / std::sqrt(square));
}

float SmallestAbsoluteScale(const PlacedComponent& component) {
  const Vector3 s = component.GetWorldScale();
  return std::min({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

TraceQueryParams CharacterQueryParams(const Actor* character) {
  TraceQueryParams params = TraceQueryParams::Construct(NameValue(), character);
  params.responses = CollisionResponseSet::All(CollisionResponse::Block);
  return params;
}

void RotateVectorAboutAxis(const Vector3& v, Vector3& out, float angleDegrees, const Vector3& a) {
  float theta = angleDegrees * (kPi / 180.0f);
  // Whole turns are taken off to keep the angle between -pi and pi: 270 degrees is 0.75 turns,
  // which rounds to 1 and leaves -90 degrees.
  theta -= 2.0f * kPi * std::nearbyint(theta / (2.0f * kPi));
  const float s = std::sin(theta);
  const float c = std::cos(theta);
  const float t = 1.0f - c;
  // Into a local first: out may be v itself.
  const Vector3 turned((a.x * a.x * t + c) * v.x + (a.x * a.y * t - a.z * s) * v.y + (a.x * a.z * t + a.y * s) * v.z,
                       (a.y * a.y * t + c) * v.y + (a.x * a.y * t + a.z * s) * v.x + (a.y * a.z * t - a.x * s) * v.z,
                       (a.z * a.z * t + c) * v.z + (a.x * a.z * t - a.y * s) * v.x + (a.y * a.z * t + a.x * s) * v.y);
  out = turned;
}

float GetSignedAngleToDirection(const Actor* character, const Vector2& d) {
  const Quaternion rotation = character ? character->GetQuaternion() : Quaternion::Identity();
  const Vector3 forward = rotation.GetForwardVector();
  const Vector3 right = rotation.GetRightVector();
  // The dot is the cosine of the angle only when d has unit length. The clamp keeps rounding from
  // pushing acos outside its domain, which would give NaN.
  const float e = std::clamp(forward.x * d.x + forward.y * d.y, -1.0f, 1.0f);
  const float angle = std::acos(e) * (180.0f / kPi);
  // Facing +x with right at +y, d = (0, -1) gives 90 and then -90. A direction exactly behind has
  // no right part and answers +180.
  return right.x * d.x + right.y * d.y >= 0.0f ? angle : -angle;
}

bool FindClearPointNearTarget(const Character* character, Vector3& out, const Vector3& target, float distance,
                              const Actor* extra, const Actor* chargeSlotObject) {
  using namespace CharacterGeometry;
  const Vector3 own = character ? character->GetLocation() : Vector3::Zero();
  out = own;
  const PhysicsScene* scene = character ? PhysicsScene::Find(character->GetWorld()) : nullptr;
  if (!scene) return true;

  const ScaledCapsule size = ScaledCapsuleOf(character);
  // The reach is measured to the capsule's centre: distance 240 with radius 40 gives 200.
  const float x = distance - size.radius;
  Vector3 dir = SafeUnitVector(own - target);

  TraceQueryParams params = CharacterQueryParams(character);
  params.ExcludeActor(extra);
  params.ExcludeActor(chargeSlotObject);
  const CollisionShape shape =
      CollisionShape::MakeCapsule(size.radius * kClearPointShapeFactor, size.halfHeight * kClearPointShapeFactor);
  const Quaternion orientation = Rotation::FromDirection(dir).ToQuaternion();
  auto blocked = [&](const Vector3& end) {
    HitResult hit;
    scene->SweepSingle(hit, target, end, orientation, CollisionChannel_Visibility, shape, params);
    return hit.blockingHit;
  };

  if (!blocked(target + dir * x)) return true;

  float reach = x;
  for (int ring = 0; ring < kClearPointMaxRings; ++ring) {
    for (int attempt = 0; attempt < kClearPointTriesPerRing; ++attempt) {
      // The turns add up: 40 times 9 degrees comes back to the start, so the next ring begins from
      // about the same direction.
      RotateVectorAboutAxis(dir, dir, kClearPointStepDegrees, Vector3::Up());
      const Vector3 point = target + dir * reach;
      if (!blocked(point)) {
        out = point;
        return true;
      }
    }
    // With x = 200 the rings lie at 200, 150, 100 and 50, and the search ends there because 50 is
    // not above 50. The negated comparison also ends it for a NaN reach.
    if (!(reach > x * kClearPointLowerFraction)) break;
    reach -= x * kClearPointStepFraction;
  }
  GW_LOG(LogCharacter, Warning, "no clear point near the target for %s; it stays where it is",
         Utf16ToUtf8(character->GetName().ToString()).c_str());
  return false;
}

HitResult& SweepScaledCapsule(const Character* character, HitResult& out, float scale) {
  // Cleared first, so a reused result does not show an old hit when there is no character or
  // scene.
  out = HitResult();
  const PhysicsScene* scene = character ? PhysicsScene::Find(character->GetWorld()) : nullptr;
  if (!scene) return out;
  const ScaledCapsule size = ScaledCapsuleOf(character);
  const Vector3 start = character->GetLocation();
  const CollisionShape shape = CollisionShape::MakeCapsule(size.radius * scale, size.halfHeight * scale);
  scene->SweepSingle(out, start, start + character->GetForwardVector(), character->GetQuaternion(),
                     CollisionChannel_Dynamic, shape, CharacterQueryParams(character));
  return out;
}
