#pragma once
// The figures of the computer-controlled creature and its controller (all ours). One name serves
// every role it is given; distances called squared are compared with squared lengths.
//
// Distances are measured between capsule centres and points on the navigation mesh, so every
// arrival radius here is larger than the creature's half height (96).
//
// The movement side of CharacterAiController (wandering, leash, reachable points, paths, patrol,
// chase) is in AiWandering.cpp; the creature's surface searches in AiControlledCharacter.cpp.
#include "runtime/math/Quaternion.h"
#include "runtime/math/Vector3.h"
#include "runtime/physics/TraceQueryParams.h"

class Actor;

namespace AiTuning {
constexpr float ShortRange = 200.0f;              // attack range
constexpr float LongRange = 350.0f;               // attack range with long reach
constexpr float StartCooldown = -10.0f;           // first attack allowed at once
constexpr float KillCooldown = 5.0f;
constexpr float SensedStart = 100.0f;             // TimeSinceSensedPlayer at construction
constexpr float SensedMemoryTime = 5.0f;          // seconds a sensed player stays actable
constexpr float TargetActDelay = 1.0f;            // seconds after the target's last pair link
constexpr float FarDistance = 40000.0f;           // squared arrival of wandering; no-target distance
constexpr float CatchDistance = 500.0f;
constexpr float NearDistance = 150.0f;
constexpr float ProbeDistance = 600.0f;
constexpr float FollowSightDistance = 300.0f;
constexpr float BaseInterval = 2.0f;              // fall-out check period; wander goal base time
constexpr float FallCheckFirstDelay = 1.0f;
constexpr float LiftHeight = 50.0f;
constexpr float DropDepth = 2000.0f;
constexpr float LeapDistanceMargin = 200.0f;
constexpr float ShortStep = 100.0f;
constexpr float LookingAtCosine = 0.5f;
constexpr float SightSweepRadius = 10.0f;
constexpr float FacingCosine = 0.5f;
constexpr float GoalRandomTime = 3.0f;
constexpr float LeashShrink = 0.5f;
constexpr float MinPointDistance = 40000.0f;      // squared
constexpr float ConeStep = 100.0f;
constexpr float ConeYawRange = 360.0f;
constexpr float LiftDistance = 100.0f;
constexpr float DestinationTargetRadius = 300.0f;
constexpr float DestinationSelfRadius = 600.0f;
constexpr float ReachDistance = 250.0f;
constexpr float WaypointReachDistance = 25000.0f; // squared
constexpr float PatrolStartDistance = 1.0e9f;
constexpr float NearGoalDistance = 22500.0f;      // squared
constexpr float UprightCosine = 0.7f;
constexpr float PathRefreshInterval = 1.0f;
constexpr float SightCacheTime = 0.5f;
constexpr float RoamSelfRadius = 800.0f;
constexpr float RoamHomeRadius = 450.0f;
// The utility scores.
constexpr float ChaseScale = 1.0f;
constexpr float ChaseOffset = 0.5f;
constexpr float ChaseCap = 0.5f;
constexpr float ChaseDistanceWeight = 1.0e-6f;
constexpr float ChaseBase = 0.25f;
constexpr float LookingAwayWeight = 0.2f;
constexpr float FacingWeight = 0.1f;
constexpr float WanderDistanceWeight = 1.0e-6f;
constexpr float WanderScale = 1.0f;
constexpr float WanderCap = 0.5f;
constexpr float NotActingBonus = 0.3f;
// The surface searches.
constexpr float DegreesToRadians = 3.14159265f / 180.0f;
constexpr float SurfaceSweepRadius = 40.0f;
constexpr int SurfaceTries = 29;
constexpr float MinLeapDistance = 150.0f;
constexpr float CeilingCosine = 0.5f;
constexpr float MinSurfaceDistance = 100.0f;
constexpr float SurfaceOffset = 50.0f;
constexpr float EscapeDistance = 800.0f;
constexpr float EscapeCone = 30.0f;
constexpr float ProbeCone = 45.0f;
constexpr float AmbushDistance = 600.0f;
constexpr float GoalCone = 30.0f;
constexpr float LandingSweepRadius = 30.0f;       // the landing sweep's capsule
constexpr float LandingSweepHalfHeight = 60.0f;
// The charge and the leaps.
constexpr float AimLowerBound = -2.0f;            // aimed: AimLowerBound <= TurnAngle <= BaseInterval
constexpr float ClimbCone = 60.0f;                // the charge probe's length; the climb searches' cone
constexpr float ChargeSpreadFactor = 0.0001f;     // the raw rand() part of the charge speed:
constexpr float ChargeSpreadOffset = 0.026f;      //   n x (BaseSpeed x factor - offset), 0..295 at 350
constexpr float LeapArcRise = 2.0f;
constexpr double LeapArcScale = 1.0;
constexpr float LeapBlendStart = 0.0f;
constexpr float LeapBlendEnd = 1.0f;
constexpr float LeapEndPause = 0.2f;              // added to the placed leap's duration
// The steering.
constexpr float SeparationRate = 6.0f;            // separation blend per second; the cap of StuckTime
constexpr double FacingThreshold = 0.7;
constexpr double LedgeUpLimit = 0.3;
constexpr float WallUpLimit = 0.3f;
constexpr float RadiansToDegrees = 57.2957795f;
constexpr float TurnInPlaceAngle = 90.0f;
constexpr float TurnRateFactorA = 4.0f;           // the yaw target is TurnAngle x A x B (degrees a second)
constexpr float TurnRateFactorB = 1.0f;
constexpr float TurnInPlaceTime = 0.5f;
constexpr float StuckDistance = 100.0f;           // squared
constexpr int LedgeWalkSteps = 60;
}  // namespace AiTuning

// The unit vector of v: one of length exactly 1 is kept, a (nearly) zero one gives zero.
Vector3 AiUnitVector(const Vector3& v);
// A random unit direction within coneRadians of the (unit) axis.
Vector3 AiRandomDirectionInCone(const Vector3& axis, float coneRadians);
// An actor's location, the zero vector for a missing actor or one without a root component.
Vector3 AiLocationOf(const Actor* actor);
// The rotation whose forward axis is forward and whose up axis is up (both unit, at right angles).
Quaternion AiFrameFromAxes(const Vector3& forward, const Vector3& up);
// The query set-up of the creature's traces: the two actors (either may be null) are ignored,
// every channel blocks.
TraceQueryParams AiQueryParams(const Actor* first, const Actor* second);
