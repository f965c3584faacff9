#pragma once
// The manager interface of the hub's service objects (game state manager, meter store, small
// script object; the screen manager carries the attach operation): the hub ticks them every
// frame, detaches them when it shuts down, and attaches each right after making it, keeping the
// object the attach operation answers.
class ObjectBase;
class WorldHub;

class HubServiceInterface {
 public:
  virtual void TickService(float deltaSeconds) = 0;
  virtual void DetachService() = 0;
  // Takes the hub as the service's owner; answers the object the hub keeps.
  virtual ObjectBase* AttachService(WorldHub* hub) = 0;

 protected:
  ~HubServiceInterface() = default;
};
