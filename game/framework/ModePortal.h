#pragma once
// ModePortal: a portal of the hub or of a level piece, a game actor used through its state
// component. Its link names the station it belongs to
// (the start trigger for kind 1, the return portal for kind 0); using it calls the handler bound
// to its used event with the portal and its name, whose keywords say what the use means.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/base/NamedBindingList.h"
#include "runtime/math/Rotation.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/WeakObjectPtr.h"
#include "game/framework/GameActorBase.h"

class ModePortal : public GameActorBase {
  GW_CLASS(ModePortal, GameActorBase)

 public:
  WeakObjectPtr<ObjectBase> LinkedStation;  // the station it leads to; a freed one reads null
  uint8_t KindFlag = 0;
  uint8_t UsedFlag = 0;
  Vector3 Offset;           // the exit place, from the place of the portal's level
  Rotation PortalRotation;
  Vector3 ViewPlace;
  NamedBindingList UsedEvent;
  DynamicArray<WeakObjectPtr<Actor>> LinkedParts;

  // The place of the portal's level (its level script object's transform location; zero in a
  // level without one) plus Offset, into out.
  void GetAnchoredLocation(Vector3& out) const;
  // GetAnchoredLocation as a value: where a run restarts after this portal.
  Vector3 GetExitPlace() const;
  // The portal can be used again; its linked parts are sent back a step along their facing.
  void Reset();
  // The portal is used: the used flag is set and the bound handler gets (portal, name).
  bool Use();
  // A character activates the portal through its state component: the portal is used.
  void FinishActivation() override { Use(); }

 protected:
  // A portal that appears with a level piece registers with the world's rules, and every
  // portal leaves them when it goes.
  void OnStartPlay() override;
  void OnEndPlay(EndPlayReason reason) override;
};
