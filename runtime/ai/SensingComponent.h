#pragma once
// SensingComponent: what a computer-controlled character sees and hears. It sits on the character
// and fills two name-bound lists (handlers are functions by name on their objects):
//   HeardList (actor, point, loudness), raised by ReportNoiseEvent at once, for every sensing
//     component of the world that hears: sensing on (bit 0) and hearing on (bit 3), whose sensor
//     lies within HearingRange x loudness of the point, and whose owner did not make the noise.
//     The actor is the noise's instigator and may be null.
//   SeenList (actor), raised by the sight scan: every SensingInterval seconds of world time while
//     sensing (bit 0) and sight (bit 2) are on, once for every candidate that passes CouldSeeActor
//     and HasLineOfSightTo, in spawn order. The scans of many components do not fall in one
//     frame: each starts its first interval GetScanPhase of the way in (so the first scan comes
//     within one interval of the first tick, and again within one of switching sensing back on).
// Candidates: live, not hidden actors of SensedClass (null: any) other than the owner; with bit 1
// (only players) only pawns a player controls. With a collision world they come from its
// broadphase (PhysicsScene::CollectActorsNear of the sight range), so an actor is seen through
// a shape of it that takes part in queries; without one, every actor of the world is tried.
// A noise in a collision world is heard by the sensors of the actors its broadphase names within
// the reach of the keenest registered hearer of the world (the largest HearingRange x loudness),
// in spawn order, as a walk over every actor would hear it; without one every actor is tried.
// The ranges keep the callers' order: first the sight range, then the hearing range.
#include <cstdint>

#include "runtime/math/Vector3.h"
#include "runtime/reflect/ScriptMulticastDelegate.h"
#include "runtime/world/ActorComponent.h"

class Actor;

class SensingComponent : public ActorComponent {
  GW_CLASS(SensingComponent, ActorComponent)

 public:
  // Option bits.
  static constexpr uint32_t kSensingOn = 1u << 0;
  static constexpr uint32_t kOnlyPlayers = 1u << 1;
  static constexpr uint32_t kSees = 1u << 2;
  static constexpr uint32_t kHears = 1u << 3;

  SensingComponent();

  float SightRange = 1500.0f;
  float HearingRange = 500.0f;
  // Half-angle of the view cone around the owner's forward, degrees. Ours: 60.
  float PeripheralVisionAngle = 60.0f;
  // Seconds between sight scans. Ours: 0.5.
  float SensingInterval = 0.5f;
  uint32_t OptionBits = kSensingOn | kSees | kHears;
  // Candidates for sight (null: every actor).
  ClassRecord* SensedClass = nullptr;

  ScriptMulticastDelegate HeardList;
  ScriptMulticastDelegate SeenList;

  // The switch: sensing on or off (bit 0).
  void SetSensingUpdatesEnabled(bool enabled);
  bool IsSensingEnabled() const { return (OptionBits & kSensingOn) != 0; }

  // Where the character senses from: the owner's location; subclasses put it at the eyes.
  virtual Vector3 GetSensorLocation() const;
  // Within SightRange of the sensor and inside the view cone (perception test 1).
  bool CouldSeeActor(const Actor* other) const;
  // A line trace on the sight (visibility) channel from the sensor to the actor's location meets
  // nothing that blocks before the actor (perception test 2). Without a collision world nothing
  // blocks.
  bool HasLineOfSightTo(const Actor* other) const;
  // Whether a noise of the loudness at the point reaches the sensor.
  bool CanHearNoiseAt(const Vector3& point, float loudness) const;

  // Runs one sight scan now (the tick runs them on the interval).
  void ScanForSeenActors();
  // Where in the interval this component's scans fall, in [0, 1): from its object table index, so
  // two runs that make the same objects in the same order scan in the same frames.
  float GetScanPhase() const;
  void TickComponent(float deltaSeconds) override;
  // Registered components are listed (weakly) for the noises' reach.
  void OnRegister() override;
  void OnUnregister() override;

  // Sight line test of a world: true when nothing blocks the line from start to end for the
  // viewer looking at target. The default traces the world's collision scene; null restores it.
  using SightLineTest = bool (*)(const World& world, const Vector3& start, const Vector3& end, const Actor* viewer,
                                 const Actor* target);
  static void SetSightLineTest(SightLineTest test);

 private:
  bool IsCandidate(const Actor* other) const;
  float sinceScan_ = 0.0f;
  bool phased_ = false;  // sinceScan_ has been given the phase
};

// A noise of the loudness at the location, made by the instigator (may be null), reported to the
// sensing components of the context object's world (HeardList above). Non-finite or negative
// input is ignored.
void ReportNoiseEvent(const ObjectBase* context, float loudness, const Vector3& location, Actor* instigator = nullptr);
