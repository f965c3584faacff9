#pragma once
// Geometry operations of the characters: turning a vector about an axis, the signed angle from a
// character's facing to a direction, a clear point near a target from which the character fits,
// and a sweep of the character's scaled capsule.
#include "runtime/math/Vector2.h"
#include "runtime/math/Vector3.h"
#include "runtime/physics/TraceQueryParams.h"
#include "runtime/world/HitResult.h"

class Actor;
class Character;
class PlacedComponent;

// The characters' unit vector: a vector whose squared length is exactly 1 is kept as it is, one
// whose squared length is below the tolerance becomes zero, any other is divided by its length.
Vector3 SafeUnitVector(const Vector3& v, float tolerance = 1e-8f);
// The smallest absolute axis of the component's world scale (what scales a capsule's sizes).
float SmallestAbsoluteScale(const PlacedComponent& component);
// The characters' world query set-up: the character excluded, every response Block.
TraceQueryParams CharacterQueryParams(const Actor* character);

namespace CharacterGeometry {
// Ours: the tuning of FindClearPointNearTarget. 40 tries of 9 degrees make one full ring; each
// further ring is a quarter of the distance closer, down to a quarter of it.
inline constexpr float kClearPointShapeFactor = 1.0f;
inline constexpr float kClearPointStepDegrees = 9.0f;
inline constexpr float kClearPointLowerFraction = 0.25f;
inline constexpr float kClearPointStepFraction = 0.25f;
inline constexpr int kClearPointTriesPerRing = 40;
// Ours: a hard cap on the rings, so that no input (a huge or non-finite distance) keeps the
// search going; the fractions above need at most 3.
inline constexpr int kClearPointMaxRings = 8;
}  // namespace CharacterGeometry

// out = v turned by angleDegrees about the unit axis (Rodrigues' formula, single precision).
void RotateVectorAboutAxis(const Vector3& v, Vector3& out, float angleDegrees, const Vector3& axis);

// The angle in degrees from the character's facing to the planar direction d: positive toward
// its right, negative toward its left (0..180 either way).
float GetSignedAngleToDirection(const Actor* character, const Vector2& d);

// A point at about distance from target, toward the character, where the character's capsule
// fits (swept from the target). The character's own location when the straight line is free.
// chargeSlotObject is the object the character holds in its charge slot (ignored by the sweeps).
// Answers false, with out = the character's own location and a warning, when no tried point is
// clear: the character is then left where it is rather than sent into geometry.
bool FindClearPointNearTarget(const Character* character, Vector3& out, const Vector3& target, float distance,
                              const Actor* extra, const Actor* chargeSlotObject = nullptr);

// Sweeps the character's capsule, scaled by scale, one unit along its forward axis on channel 2.
HitResult& SweepScaledCapsule(const Character* character, HitResult& out, float scale);
