#pragma once
// SmallScriptObject: the hub's small service object; its notice operation closes the screen
// manager's notice screen. It carries the hub service interface (nothing to tick).
#include "game/base/HubServiceInterface.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectRef.h"

class SmallScriptObject : public ObjectBase, public HubServiceInterface {
  GW_CLASS(SmallScriptObject, ObjectBase)

 public:
  // Closes the notice screen of the owner's screen manager (when there is one); answers true.
  bool CloseNotice();

  void TickService(float) override {}
  void DetachService() override { ownerRef_.Reset(); }
  ObjectBase* AttachService(WorldHub* hub) override;
  WorldHub* GetOwner() const;

 private:
  WeakObjectRef ownerRef_;
};
