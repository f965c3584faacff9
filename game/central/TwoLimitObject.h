#pragma once
// TwoLimitObject: a component that listens to its actor's location reports (bound at the start of
// play). When a report comes from a character that overlaps a sphere at the location, it alerts
// every NPC controller whose character is within NearLimit of the component's actor, or within
// FarLimit with a clear line of sight (trace channel 33).
//
// The character a report must come from is the runtime's character class with a player
// control (our choice of the controlled-character and controller classes).
#include <vector>

#include "runtime/math/Vector3.h"
#include "runtime/world/ActorComponent.h"

class Actor;
class Character;
class Controller;

class TwoLimitObject : public ActorComponent {
  GW_CLASS(TwoLimitObject, ActorComponent)

 public:
  // The radius of the overlap sphere at a reported location (our choice) and the channels.
  static constexpr float OverlapRadius = 100.0f;
  static constexpr int32_t OverlapChannel = 2;
  static constexpr int32_t SightChannel = 33;

  TwoLimitObject();

  float NearLimit = 2000.0f;   // below it a controller is always alerted
  float FarLimit = 25000.0f;   // below it a controller is alerted when the line is clear

  // The reflected handler bound to the actor's location reports (the location, a value it does not use).
  // Only the first such character at the location counts; later overlaps are not looked at.
  void AlertControllersNear(Vector3 location, float value);
  // The first actor overlapping the sphere at the location (the owner excluded) that is a
  // character with a player control; null when none.
  Character* FindReportingCharacter(const Vector3& location) const;
  // Whether nothing blocks the line from the source's root to the target's (zero without a root);
  // false when either is null.
  bool HasClearLine(const Actor* target, const Actor* source) const;
  // The alert rule for a controller's character at a distance.
  bool ShouldAlert(float distance, bool clearLine) const {
    return distance < NearLimit || (distance < FarLimit && clearLine);
  }

 protected:
  void OnStartPlay() override;

  // The controllers a report may alert and how one is alerted: every NpcControllerBase of the
  // world whose pawn is a GameCharacter (those spawned during the walk after the others), each
  // alerted through its reflected NoticeActor(actor). Each controller's character is its pawn.
  virtual void CollectNpcControllers(std::vector<Controller*>& out) const;
  virtual void NoticeActor(Controller& controller, Actor& noticed);
};
