#pragma once
// RunStation: a station of a run, the start trigger or the return portal, a game actor used
// through its state component. Its controlled part
// (the root, with what hangs on it) is shown only while the station is in its controlled mode;
// entering the mode keeps the part's place as the home place. Its event tells the handlers bound
// to it (by name) of the character that used the station.
#include <cstdint>

#include "game/base/NamedBindingList.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"
#include "game/framework/GameActorBase.h"
#include "runtime/object/WeakObjectPtr.h"

class RunStation : public GameActorBase {
  GW_CLASS(RunStation, GameActorBase)

 public:
  Vector3 HomePlace;
  Rotation StoredRotation;  // the controlled part's rotation at every home move
  uint8_t InControlledMode = 0;
  uint8_t StateValue = 0;  // the state component: 3 in the controlled mode
  float UseRadius = 0.0f;  // how near a character must come to use it
  float TurnRate = 45.0f;  // degrees a second the start trigger's part turns (our choice)
  NamedBindingList StationEvent;
  WeakObjectPtr<ObjectBase> LastUser;  // the instigator of the activation under way

  void EnterControlledMode();
  void LeaveControlledMode();
  bool IsInControlledMode() const { return InControlledMode != 0; }
  // The location of the controlled part's root; the zero vector without one.
  Vector3 GetViewPlace() const;
  // The place becomes the home place and the controlled part moves there, turned to its
  // stored rotation (angles in the range of a half turn either way).
  void SetHomePlace(const Vector3& place);
  // A character uses the station: every handler bound to its event is called with it.
  void RaiseStationEvent(ObjectBase* character);
  // A character activates the station through its state component: the station event follows.
  void ActivateWithDelay(ObjectBase* instigator) override;
  void FinishActivation() override;

 protected:
  void OnStartPlay() override;
};

// The station's own operations; nothing for an object that is no station (a world without
// stations has none in the controlled mode).
bool IsStationInControlledMode(ObjectBase* station);
void EnterStationControlledMode(ObjectBase* station);
void LeaveStationControlledMode(ObjectBase* station);
