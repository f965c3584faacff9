#pragma once
// FrontEndScene: what the front-end level does for its menus when play starts. It lets the
// screen manager collect the level's camera points, makes the actor tagged MenuCamera the
// manager's view object, lists the actors tagged FlightWaypoint as the travel flight's waypoints
// (in the order of their names: the flight takes the last first), and sends the camera to the
// point of the menu that is up.
#include "runtime/world/Actor.h"

class FrontEndScene : public Actor {
  GW_CLASS(FrontEndScene, Actor)

 public:
  static constexpr const char* kCameraTag = "MenuCamera";
  static constexpr const char* kWaypointTag = "FlightWaypoint";

  void OnStartPlay() override;
  // The set-up above; nothing without a world or a screen manager.
  void PrepareMenus();
};
