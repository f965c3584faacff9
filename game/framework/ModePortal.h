#pragma once
// ModePortal: a portal of the hub or of a level piece. Its link names the station it belongs to
// (the start trigger for kind 1, the return portal for kind 0); using it calls the handler bound
// to its used event with the portal and its name, whose keywords say what the use means.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/base/NamedBindingList.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"

class ModePortal : public Actor {
  GW_CLASS(ModePortal, Actor)

 public:
  WeakObjectPtr<ObjectBase> LinkedStation;  // the station it leads to; a freed one reads null
  uint8_t KindFlag = 0;
  uint8_t UsedFlag = 0;
  // The state component's flag (set on the portals not chosen, and on all at a run's end).
  uint8_t ComponentFlag = 0;
  int32_t FlagChanges = 0;  // how often the flag-changed event was raised
  Vector3 Offset;           // the exit place, from the place of the portal's level
  Rotation PortalRotation;
  Vector3 ViewPlace;
  NamedBindingList UsedEvent;
  DynamicArray<Actor*> LinkedParts;

  // Offset + the place of the portal's level (its script object's transform); the offset alone
  // in a level without one.
  Vector3 GetExitPlace() const;
  // The portal can be used again; its linked parts are sent back a step along their facing.
  void Reset();
  // The portal is used: the used flag is set and the bound handler gets (portal, name).
  bool Use();

 protected:
  // A portal that appears with a level piece registers with the world's rules, and every
  // portal leaves them when it goes.
  void OnStartPlay() override;
  void OnEndPlay(EndPlayReason reason) override;
};

// Sets the flag of the actor's state component and raises its flag-changed event (portals and
// item holders).
void SetActorComponentFlag(ObjectBase* actor, bool on);
